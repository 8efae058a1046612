// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding a draw by its day. The days of a history rise from draw to draw or stay: a day may hold
// several draws, which stand one after the other, and a day's first draw is the first of that
// run. The days come from a function of the index (a history's DateOf, or a plain list in a
// test), so that one rule serves every caller; each lookup is a binary search.

#include <cstdint>

#include "data/civil_date.h"

namespace lotto {

// Archive indices first to last, both included; first <= last.
struct IndexRange {
  int first = 0;
  int last = 0;
};

// The draw a click on `day` selects within the range: the first draw held on that day; on a day
// without a draw the first draw after it; where there is none after it, the last draw.
template <typename DayOfIndex>
int DrawForDay(const DayOfIndex& dayOf, IndexRange range, std::int64_t day) {
  int low = range.first;
  int high = range.last + 1;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (dayOf(middle) < day) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low > range.last ? range.last : low;
}

// The draw a move to `targetDay` reaches from `current`, chosen as a click on that day would. A
// move back that a click would leave on the current draw's day (no draw between the two days)
// reaches the last draw before that day instead, so that every move back leaves the day while
// there is an earlier draw in the range.
template <typename DayOfIndex>
int DrawForMove(const DayOfIndex& dayOf, IndexRange range, int current, std::int64_t targetDay) {
  const int reached = DrawForDay(dayOf, range, targetDay);
  const std::int64_t currentDay = dayOf(current);
  if (targetDay >= currentDay || dayOf(reached) < currentDay) return reached;
  const int firstOfDay = DrawForDay(dayOf, range, currentDay);
  return firstOfDay > range.first ? firstOfDay - 1 : range.first;
}

// The same day of the month `months` months away (negative: back), on the month's last day
// where the month is shorter.
constexpr CivilDate MonthsAway(const CivilDate& date, int months) {
  const int fromYearZero = date.year * 12 + (date.month - 1) + months;
  const int year = fromYearZero / 12;
  const int month = fromYearZero % 12 + 1;
  const int last = DaysInGregorianMonth(month, year);
  return {year, month, date.day < last ? date.day : last};
}

}  // namespace lotto
