// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data entry grid's click cells: the centre of number n's cell, for the headless and the
// on-screen tests of the entry screen.

namespace lotto::test {
namespace {

int CellX(int number) { return 41 * ((number - 1) / 7) + 58; }
int CellY(int number) { return 39 * ((number - 1) % 7) + 158; }

}  // namespace
}  // namespace lotto::test
