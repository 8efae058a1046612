// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words in which the screens name their figures for a screen reader: a drawn text without
// its padding, a count of times, a count against what chance alone gives. Plain functions of
// the figures; the screens put them together in their own Figures.

#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace lotto {

// The text as a voice reads it: no spaces at the ends, and one space where the picture pads
// with several ("Saturday November  5, 1983" is read "Saturday November 5, 1983").
std::string Spoken(std::string_view text);

// "1 time", "28 times".
std::string TimesText(long long count);

// How far a count of draws holding a number stands from chance's count over `draws` draws
// (draws x 6/49), with two decimals: "2.53 above chance", "0.47 below chance", "as chance
// gives" when the two decimals show no difference.
std::string AgainstChanceText(int count, int draws);

// A bar of a number's count: "7: drawn 28 times, 2.53 above chance".
std::string CountBarText(int number, int count, int draws);

// The column of a number's bar and its label over the number axis, from the top of the work area.
Rect NumberColumnRect(int number);

}  // namespace lotto
