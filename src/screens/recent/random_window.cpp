// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/recent/random_window.h"

#include <utility>

#include "app/command_ids.h"
#include "app/drawing.h"

namespace lotto {
namespace {

constexpr Colour kFrameColour = kMagenta;
constexpr int kTilePenWidth = 5;

struct TileColours {
  Colour frame;
  Colour digits;
};

constexpr std::array<TileColours, kRandomTiles> kTileColours{{
    {kYellow, kBlue},
    {kGreen, kOrange},
    {kCyan, kMagenta},
    {kMagenta, kYellow},
    {kRed, kGreen},
    {kBlue, kRed},
}};

// Even slots in the top row, odd slots in the bottom row, 100 pixels apart.
constexpr int kTileStep = 100;
constexpr int kBottomRowOffset = 198;
constexpr int kTileLeft = 8;
constexpr int kTileTop = 10;
constexpr int kTileWidth = 122;
constexpr int kTileHeight = 170;
constexpr int kDigitTop = 28;
constexpr int kTensX = 34;
constexpr int kUnitsX = 77;

constexpr std::array<ButtonSpec, 2> kButtons{{
    {id_GenerateRandom, "Generate New Random Numbers", 7, 386, 410, 50},
    {id_Exit, "Exit", 417, 386, 215, 50},
}};

void AddCells(std::vector<GlyphCell>& cells, bool tensDigit, int digit, int row) {
  for (int column = 0; column < kGlyphColumns; ++column) {
    if (GlyphCellLit(digit, row, column)) cells.push_back({tensDigit, row, column});
  }
}

// A lit cell is ten vertical lines of 20 pixels each.
void DrawBlock(Canvas& canvas, int left, int top, Colour colour) {
  for (int x = left; x < left + kGlyphCellWidth; ++x) {
    DrawLine(canvas, x, top, x, top + kGlyphCellHeight, PenStyle::Solid, 1, colour);
  }
}

// The filled box also wipes the digits of the previous set.
void DrawTile(Canvas& canvas, const TilePlacement& place, int number) {
  const Rect& tile = place.tile;
  DrawFilledBox(canvas, tile.left, tile.top, tile.right, tile.bottom, kTilePenWidth,
                place.frameColour);
  for (const GlyphCell& cell : NumberGlyphCells(number)) {
    const int left = (cell.tensDigit ? place.tensX : place.unitsX) + kGlyphCellWidth * cell.column;
    DrawBlock(canvas, left, place.digitTop + kGlyphRowStep * cell.row, place.digitColour);
  }
}

}  // namespace

std::vector<GlyphCell> NumberGlyphCells(int number) {
  std::vector<GlyphCell> cells;
  if (number < 1 || number > 99) return cells;
  const int tens = number / 10;
  const int units = number % 10;
  for (int row = 0; row < kGlyphRows; ++row) {
    if (tens > 0) AddCells(cells, true, tens, row);
    AddCells(cells, false, units, row);
  }
  return cells;
}

TilePlacement TileOf(int slot) {
  const int x = kTileStep * slot;
  const int yOff = slot % 2 == 0 ? 0 : kBottomRowOffset;
  const Rect tile{x + kTileLeft, yOff + kTileTop, x + kTileLeft + kTileWidth,
                  yOff + kTileTop + kTileHeight};
  const TileColours& colours = kTileColours[static_cast<std::size_t>(slot)];
  return {tile, yOff + kDigitTop, x + kTensX, x + kUnitsX, colours.frame, colours.digits};
}

void SortRandomSet(RandomNumbers& set) {
  for (std::size_t a = 0; a + 1 < set.size(); ++a) {
    for (std::size_t b = a + 1; b < set.size(); ++b) {
      if (set[a] > set[b]) std::swap(set[a], set[b]);
    }
  }
}

TRandomWindow::TRandomWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title)
    : TMainWindow(app, &owner, title) {
  Selection().ScreenState = ss_Random;
  AddButtons(kButtons);
}

AccessibleFigures TRandomWindow::Figures() const {
  RandomNumbers set = Selection().RandomSet;
  SortRandomSet(set);
  AccessibleFigures figures;
  figures.name = "Six random numbers";
  for (int slot = 0; slot < kRandomTiles; ++slot) {
    figures.Add("Random number " + std::to_string(slot + 1) +
                    " of 6: " + std::to_string(set[static_cast<std::size_t>(slot)]),
                FigureRole::Value, TileOf(slot).tile);
  }
  return figures;
}

void TRandomWindow::Paint(Canvas& canvas) {
  DrawScreenFrame(canvas, kFrameColour);
  RandomNumbers& set = Selection().RandomSet;
  SortRandomSet(set);
  for (int slot = 0; slot < kRandomTiles; ++slot) {
    DrawTile(canvas, TileOf(slot), set[static_cast<std::size_t>(slot)]);
  }
}

}  // namespace lotto
