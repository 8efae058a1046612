// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Regression Analyzer's periods as the user sees them, for the headless and the on-screen
// tests of the screen.

#include <array>

#include "platform/colour.h"

namespace lotto::test {
namespace {

// The colour and text row of each period, as the user sees them.
struct PeriodLook {
  Colour colour;
  int y;
  int baseline;
};
constexpr std::array<PeriodLook, 6> kLooks{{
    {kBlack, 0, 0},
    {kBlue, 18, 297},
    {kDarkGreen, 33, 263},
    {kDarkGrey, 48, 229},
    {kRed, 63, 195},
    {kMagenta, 78, 161},
}};

}  // namespace
}  // namespace lotto::test
