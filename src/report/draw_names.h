// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a draw is named to a reader: by its date, and on a date of several draws by its place
// among them ("Saturday March  1, 1997 (2nd draw)"); a stretch of draws by its first and last.
// The archive index stays the key of the report's rows; these are the words that the dialogs
// show beside it.

#include <string>

#include "data/draw_history.h"

namespace lotto {

// "1st", "2nd", "3rd", "4th", ..., "11th", "12th", "13th", ..., "21st".
std::string OrdinalText(int number);

// True when another draw of the history is held on the same date as the draw at the index.
bool SharesItsDate(const DrawHistory& history, int index);

// The draw's date as DrawDateText writes it, with its place among the draws of its date where
// there are several: "Saturday March  1, 1997 (2nd draw)".
std::string DrawNameText(const DrawHistory& history, int index);

// "the 12 draws from FIRST to LAST" (or "the draw of FIRST" for one), each named as
// DrawNameText names it; first and last are archive indices, first <= last.
std::string DrawSpanText(const DrawHistory& history, int first, int last);

}  // namespace lotto
