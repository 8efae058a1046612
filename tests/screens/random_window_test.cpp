// SPDX-License-Identifier: GPL-3.0-or-later
// The Random Number Generator: the block glyphs, the six tiles of the sorted set, a new set on
// request, headless (on real Qt widgets: tests/screens_qt).
#include "screens/recent/random_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "support/fixtures.h"
#include "support/random_tiles.h"

namespace lotto::test {
namespace {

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

RandomNumbers RecordedSet(const RecordingCanvas& picture) {
  return ShownSet([&](int slot) { return RecordedLit(picture, slot); });
}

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

}  // namespace
}  // namespace lotto::test
