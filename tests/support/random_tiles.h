// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the Random Number Generator's tiles back from a picture: the glyphs, the tile places
// and colours, the number a slot shows; for the headless and the on-screen tests of the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "platform/colour.h"
#include "platform/geometry.h"
#include "screens/recent/random_window.h"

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

RandomNumbers ShownSet(const std::function<LitAt(int slot)>& litOf) {
  RandomNumbers shown{};
  for (int slot = 0; slot < 6; ++slot) shown[slot] = NumberShown(litOf(slot), slot);
  return shown;
}
void ExpectAValidSortedSet(const RandomNumbers& set) {
  EXPECT_TRUE(std::is_sorted(set.begin(), set.end()));
  EXPECT_EQ(std::adjacent_find(set.begin(), set.end()), set.end());
  EXPECT_GE(set.front(), 1);
  EXPECT_LE(set.back(), 49);
}

constexpr RandomNumbers kExampleSet{40, 3, 17, 9, 25, 33};

}  // namespace
}  // namespace lotto::test
