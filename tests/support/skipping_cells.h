// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Skipping Habit Table's cells: the top left of the count text of a column and a row, for
// the headless and the on-screen tests of the table.

namespace lotto::test {
namespace {

constexpr int CellX(int column) { return 40 * column + 147; }
constexpr int CellY(int row) { return 30 * row + 70; }

}  // namespace
}  // namespace lotto::test
