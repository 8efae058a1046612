// The Random Number Generator: the block glyphs, the six tiles of the sorted set, a new set on
// request, headless and on real Qt widgets.
#include "screens/recent/random_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

// The glyphs as the user sees them, row by row from the top: # lit, . empty.
const std::array<std::array<std::string, 7>, 10> kGlyphPictures{{
    {"###", "#.#", "#.#", "#.#", "#.#", "#.#", "###"},
    {".#.", ".#.", ".#.", ".#.", ".#.", ".#.", ".#."},
    {"###", "#.#", "..#", ".#.", "#..", "#..", "###"},
    {"###", "#.#", "..#", ".##", "..#", "#.#", "###"},
    {"#..", "#.#", "#.#", "###", "..#", "..#", "..#"},
    {"###", "#..", "#..", "###", "..#", "#.#", "###"},
    {"###", "#.#", "#..", "#..", "###", "#.#", "###"},
    {"###", "..#", "..#", ".#.", ".#.", "#..", "#.."},
    {"###", "#.#", "###", ".#.", "###", "#.#", "###"},
    {"###", "#.#", "###", "..#", "..#", "#.#", "###"},
}};

using Grid = std::array<std::string, 7>;
using LitAt = std::function<bool(int x, int y)>;

// The 3 x 7 grid of the digit whose left edge is at x, sampled at the centre of each block.
Grid ReadGrid(const LitAt& lit, int left, int digitTop) {
  Grid grid;
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 3; ++column) {
      grid[row] += lit(left + 10 * column + 5, digitTop + 19 * row + 10) ? '#' : '.';
    }
  }
  return grid;
}

// The digit a grid shows, -1 for an empty grid, -2 for anything else.
int DigitOf(const Grid& grid) {
  if (std::all_of(grid.begin(), grid.end(), [](const std::string& r) { return r == "..."; }))
    return -1;
  for (int digit = 0; digit <= 9; ++digit) {
    if (grid == kGlyphPictures[digit]) return digit;
  }
  return -2;
}

struct ExpectedTile {
  Rect tile;
  int tensX, unitsX, digitTop;
  Colour frame, digits;
};

// The tile places and colours of slots 0 to 5.
constexpr ExpectedTile kTiles[] = {
    {{8, 10, 130, 180}, 34, 77, 28, kYellow, kBlue},
    {{108, 208, 230, 378}, 134, 177, 226, kGreen, kOrange},
    {{208, 10, 330, 180}, 234, 277, 28, kCyan, kMagenta},
    {{308, 208, 430, 378}, 334, 377, 226, kMagenta, kYellow},
    {{408, 10, 530, 180}, 434, 477, 28, kRed, kGreen},
    {{508, 208, 630, 378}, 534, 577, 226, kBlue, kRed},
};

// The number a slot shows: tens digit (if any) and units digit read back from the picture;
// -1 when the grids are not a number.
int NumberShown(const LitAt& lit, int slot) {
  const ExpectedTile& place = kTiles[slot];
  const int tens = DigitOf(ReadGrid(lit, place.tensX, place.digitTop));
  const int units = DigitOf(ReadGrid(lit, place.unitsX, place.digitTop));
  if (units < 0 || tens == -2 || tens == 0) return -1;
  return tens == -1 ? units : 10 * tens + units;
}

// A pixel of the recording is lit when a vertical line in the slot's digit colour covers it.
LitAt RecordedLit(const RecordingCanvas& picture, int slot) {
  return [&picture, slot](int x, int y) {
    for (const DrawOp& op : picture.Lines()) {
      if (op.pen.colour == kTiles[slot].digits && op.x1 == x && op.x2 == x && op.y1 <= y &&
          y < op.y2)
        return true;
    }
    return false;
  };
}

LitAt PixelLit(const QImage& image, int slot) {
  return [&image, slot](int x, int y) { return PixelAt(image, x, y) == kTiles[slot].digits; };
}

RandomNumbers ShownSet(const std::function<LitAt(int slot)>& litOf) {
  RandomNumbers shown{};
  for (int slot = 0; slot < 6; ++slot) shown[slot] = NumberShown(litOf(slot), slot);
  return shown;
}

RandomNumbers RecordedSet(const RecordingCanvas& picture) {
  return ShownSet([&](int slot) { return RecordedLit(picture, slot); });
}

RandomNumbers PixelSet(const QImage& image) {
  return ShownSet([&](int slot) { return PixelLit(image, slot); });
}

void ExpectAValidSortedSet(const RandomNumbers& set) {
  EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
  EXPECT_EQ(std::adjacent_find(set.begin(), set.end()), set.end());
  EXPECT_GE(set.front(), 1);
  EXPECT_LE(set.back(), 49);
}

constexpr RandomNumbers kExampleSet{40, 3, 17, 9, 25, 33};

TEST(RandomGlyphs, EveryDigitMatchesItsPicture) {
  for (int digit = 0; digit <= 9; ++digit) {
    SCOPED_TRACE(digit);
    Grid grid;
    for (int row = 0; row < 7; ++row) {
      for (int column = 0; column < 3; ++column) {
        grid[row] += GlyphCellLit(digit, row, column) ? '#' : '.';
      }
    }
    EXPECT_EQ(grid, kGlyphPictures[digit]);
  }
}

TEST(RandomGlyphs, NumbersUseTheGlyphsOfTheirDigits) {
  struct Row {
    int number;
    int tens;  // -1: no tens digit
    int units;
  };
  const Row rows[] = {{7, -1, 7}, {10, 1, 0}, {49, 4, 9}, {1, -1, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.number);
    Grid tens{"...", "...", "...", "...", "...", "...", "..."};
    Grid units = tens;
    for (const GlyphCell& cell : NumberGlyphCells(row.number)) {
      (cell.tensDigit ? tens : units)[cell.row][cell.column] = '#';
    }
    EXPECT_EQ(DigitOf(tens), row.tens);
    EXPECT_EQ(DigitOf(units), row.units);
  }
  EXPECT_TRUE(NumberGlyphCells(0).empty());
  EXPECT_TRUE(NumberGlyphCells(100).empty());
}

TEST(RandomFigures, TilePlacesAndColours) {
  for (int slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE(slot);
    const TilePlacement place = TileOf(slot);
    EXPECT_EQ(place.tile, kTiles[slot].tile);
    EXPECT_EQ(place.tensX, kTiles[slot].tensX);
    EXPECT_EQ(place.unitsX, kTiles[slot].unitsX);
    EXPECT_EQ(place.digitTop, kTiles[slot].digitTop);
    EXPECT_EQ(place.frameColour, kTiles[slot].frame);
    EXPECT_EQ(place.digitColour, kTiles[slot].digits);
  }
}

class RandomScreen : public ::testing::Test {
 protected:
  RandomScreen() : fixture(BuiltinHistory()) {}

  void Open(const RandomNumbers& set) {
    fixture.Selection().RandomSet = set;
    fixture.Command(id_RandomGenerator);
    ASSERT_EQ(fixture.Selection().ScreenState, ss_Random);
  }

  HeadlessApp fixture;
};

TEST_F(RandomScreen, OpensWithoutTouchingTheSelection) {
  fixture.Selection().SelectedPeriod = 3;
  fixture.Selection().TestedNumber = 17;
  Open(kExampleSet);
  const auto& screen = fixture.app->TopWindow();
  EXPECT_EQ(screen.Title(), "Random Numbers Generator");
  EXPECT_EQ(fixture.Selection().SelectedPeriod, 3);
  EXPECT_EQ(fixture.Selection().TestedNumber, 17);
  EXPECT_EQ(fixture.Selection().RandomSet, kExampleSet);
  ASSERT_EQ(screen.Buttons().size(), 2u);
  EXPECT_EQ(screen.Buttons()[0].caption, "Generate New Random Numbers");
  EXPECT_EQ(screen.Buttons()[0].rect, (Rect{7, 386, 417, 436}));
  EXPECT_EQ(screen.Buttons()[1].id, id_Exit);
  EXPECT_EQ(screen.Buttons()[1].rect, (Rect{417, 386, 632, 436}));
  EXPECT_TRUE(screen.GetMenu().HasItem(cm_HelpRandom));  // menu0
}

TEST_F(RandomScreen, ExampleSetIsSortedAndShownInItsTiles) {
  Open(kExampleSet);
  const RecordingCanvas picture = fixture.host.PaintTop();
  const RandomNumbers sorted{3, 9, 17, 25, 33, 40};
  EXPECT_EQ(fixture.Selection().RandomSet, sorted);
  EXPECT_EQ(RecordedSet(picture), sorted);

  const Pen frame{PenStyle::Solid, 3, kMagenta};
  ASSERT_FALSE(picture.Lines().empty());
  EXPECT_EQ(picture.Lines()[0].pen, frame);
  const auto tiles = picture.Rectangles();
  ASSERT_EQ(tiles.size(), 6u);
  for (int slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE(slot);
    const DrawOp& tile = tiles[slot];
    EXPECT_EQ((Rect{tile.x1, tile.y1, tile.x2, tile.y2}), kTiles[slot].tile);
    EXPECT_EQ(tile.pen, (Pen{PenStyle::Solid, 5, kTiles[slot].frame}));
    EXPECT_EQ(tile.brush, kLightGrey);
  }
  // Slot 0 shows 3 at x 77 to 106 only; every digit line is one of a 20-pixel block.
  for (const DrawOp& line : picture.Lines()) {
    if (line.pen.colour != kBlue) continue;
    EXPECT_GE(line.x1, 77);
    EXPECT_LE(line.x1, 106);
    EXPECT_EQ(line.y2 - line.y1, 20);
  }
}

TEST_F(RandomScreen, NewSetsAreShownAndARepaintKeepsThem) {
  Open(kExampleSet);
  fixture.host.PaintTop();
  fixture.Command(id_GenerateRandom);
  fixture.Command(id_GenerateRandom);
  const auto& pending = fixture.host.PendingRects(fixture.app->TopWindow());
  ASSERT_FALSE(pending.empty());
  EXPECT_EQ(pending.back(), kWorkArea);
  const RecordingCanvas picture = fixture.host.PaintTop();
  const RandomNumbers shown = fixture.Selection().RandomSet;
  ExpectAValidSortedSet(shown);
  EXPECT_EQ(RecordedSet(picture), shown);

  fixture.Command(cm_HelpRandom);
  const RecordingCanvas again = fixture.host.PaintTop();
  EXPECT_EQ(fixture.Selection().RandomSet, shown);
  EXPECT_EQ(RecordedSet(again), shown);
}

TEST(RandomOnQt, TilesShowTheSortedSetAndANewOne) {
  QtApp program(BuiltinHistory());
  program.Selection().RandomSet = kExampleSet;
  ASSERT_TRUE(program.Press(id_RandomGenerator));
  EXPECT_EQ(program.Host().FrameWidget()->windowTitle(), "Random Numbers Generator");
  const QImage image = program.Grab();
  SaveScreenshot(image, "random");
  EXPECT_EQ(PixelSet(image), (RandomNumbers{3, 9, 17, 25, 33, 40}));
  EXPECT_EQ(PixelAt(image, 1, 200), kMagenta);
  EXPECT_EQ(PixelAt(image, 8, 100), kYellow);      // slot 0's frame, five pixels about x = 8
  EXPECT_EQ(PixelAt(image, 629, 300), kBlue);      // slot 5's frame
  EXPECT_EQ(PixelAt(image, 50, 100), kLightGrey);  // no tens digit for 3
  // Glyph rows overlap by one pixel: the top row of 3 ends at 47, the second starts there.
  EXPECT_EQ(PixelAt(image, 82, 47), kBlue);
  EXPECT_EQ(PixelAt(image, 92, 47), kBlue);
  EXPECT_EQ(PixelAt(image, 92, 48), kLightGrey);

  ASSERT_TRUE(program.Press(id_GenerateRandom));
  const QImage renewed = program.Grab();
  SaveScreenshot(renewed, "random_renewed");
  ExpectAValidSortedSet(program.Selection().RandomSet);
  EXPECT_EQ(PixelSet(renewed), program.Selection().RandomSet);
}

}  // namespace
}  // namespace lotto::test
