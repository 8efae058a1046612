// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the date screens' calendar clicks, keys and "Go to Date..." take the selection: the day
// under a point of the calendar, the draw of a day within the variant's bounds (a day's first
// draw where it holds several, else the next draw after it, else the last before it), and the
// draw a week or a month away. The keys that stand for a navigation button are mapped to its
// command, so that they move and repaint exactly as the button does.

#include <optional>

#include "data/civil_date.h"
#include "data/draw_history.h"
#include "platform/keys.h"
#include "screens/dated/date_window.h"

namespace lotto {

// The day of the month under a point of the calendar: the six rows of day cells from y 86 to
// 301, the columns Sunday to Saturday from x 20 to 299, 40 by 36 pixels a cell (grid lines
// included). Nothing off those cells or on a blank one.
std::optional<int> CalendarDayAt(int x, int y, int firstWeekday, int days);

// The selection a click on the day (or "Go to Date..." with it) gives, within the variant's
// bounds for the history.
DateSelection SelectionForDay(DateVariant variant, const DrawHistory& history,
                              const CivilDate& day);

// The command a key stands for on the date screens: Left and Right the 1-draw buttons, End
// "Last Entered Draw", Return the screen's main button; 0 for any other key.
int DateCommandOfKey(Key key);

// Where Home, Up, Down, Page Up and Page Down move the selection: Home to the first draw within
// the bounds, the others a week or a month back or ahead (see DrawForMove); nothing for another
// key.
std::optional<DateSelection> SelectionAfterKey(DateVariant variant, Key key, DateSelection current,
                                               const DrawHistory& history);

}  // namespace lotto
