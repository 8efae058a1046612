// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Random Number Generator: the six numbers of the random set, ascending, as six large tiles
// that alternate between a top and a bottom row. Numbers are drawn in the program's own block
// font: a digit is a grid of 3 by 7 cells, and every lit cell a solid block of 10 by 20 pixels.

#include <array>
#include <cstdint>
#include <vector>

#include "app/main_window.h"
#include "platform/colour.h"
#include "platform/geometry.h"

namespace lotto {

inline constexpr int kGlyphRows = 7;
inline constexpr int kGlyphColumns = 3;

using GlyphRow = std::array<std::uint8_t, kGlyphColumns>;

// Row pattern p is the three-bit value p + 1, highest bit at the left (1 = lit).
inline constexpr std::array<GlyphRow, 7> DigitRowPatterns{{
    {0, 0, 1},
    {0, 1, 0},
    {0, 1, 1},
    {1, 0, 0},
    {1, 0, 1},
    {1, 1, 0},
    {1, 1, 1},
}};

// For each digit, its rows from top to bottom as row pattern numbers.
inline constexpr std::array<std::array<std::uint8_t, kGlyphRows>, 10> DigitGlyphs{{
    {6, 4, 4, 4, 4, 4, 6},
    {1, 1, 1, 1, 1, 1, 1},
    {6, 4, 0, 1, 3, 3, 6},
    {6, 4, 0, 2, 0, 4, 6},
    {3, 4, 4, 6, 0, 0, 0},
    {6, 3, 3, 6, 0, 4, 6},
    {6, 4, 3, 3, 6, 4, 6},
    {6, 0, 0, 1, 1, 3, 3},
    {6, 4, 6, 1, 6, 4, 6},
    {6, 4, 6, 0, 0, 4, 6},
}};

// Whether cell (row, column) of a digit's glyph is lit.
constexpr bool GlyphCellLit(int digit, int row, int column) {
  return DigitRowPatterns[DigitGlyphs[digit][row]][column] == 1;
}

struct GlyphCell {
  bool tensDigit;  // else the units digit
  int row;         // 0..6
  int column;      // 0..2
};

// The lit cells of a number 1 to 99, row by row: a one-digit number has units cells only.
// Nothing for a number outside 1 to 99.
std::vector<GlyphCell> NumberGlyphCells(int number);

struct TilePlacement {
  Rect tile;  // right and bottom edges left out
  int digitTop;
  int tensX;
  int unitsX;
  Colour frameColour;
  Colour digitColour;
};

inline constexpr int kRandomTiles = 6;
inline constexpr int kGlyphCellWidth = 10;
inline constexpr int kGlyphCellHeight = 20;
// Glyph rows are 19 pixels apart, so neighbouring rows overlap by one pixel.
inline constexpr int kGlyphRowStep = 19;

// Where slot 0 to 5 of the sorted set is drawn, and in which colours.
TilePlacement TileOf(int slot);

// Ascending, in place, by exchanges of the later slot into the earlier.
void SortRandomSet(RandomNumbers& set);

class TRandomWindow : public TMainWindow {
 public:
  TRandomWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title);
  // Sorts the random set in place, then draws its six tiles.
  void Paint(Canvas& canvas) override;
  // The six numbers, ascending, tile by tile.
  AccessibleFigures Figures() const override;
};

}  // namespace lotto
