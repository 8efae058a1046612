// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a draw by its day over a plain list of rising days, several draws on one day among
// them: the first draw of a day, the next after a day without one, the last where none is
// after, all within the range asked for; and the moves a week or a month back or ahead.
#include "data/draw_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace lotto {
namespace {

struct DayList {
  const std::vector<std::int64_t>& days;
  std::int64_t operator()(int index) const { return days[static_cast<std::size_t>(index)]; }
};

// Three draws on day 10, two on day 17.
const std::vector<std::int64_t> kDays{10, 10, 10, 14, 17, 17, 24};

TEST(DrawLookup, AClickOnADayFindsItsFirstDrawOrTheNextOrTheLast) {
  struct Case {
    const char* name;
    std::int64_t day;
    IndexRange range;
    int expected;
  };
  const Case cases[] = {
      {"a day of three draws: the first", 10, {0, 6}, 0},
      {"before the first draw", 9, {0, 6}, 0},
      {"a day without a draw: the next after it", 11, {0, 6}, 3},
      {"the day before a day of two", 16, {0, 6}, 4},
      {"a day of two draws: the first", 17, {0, 6}, 4},
      {"after the last draw: the last", 25, {0, 6}, 6},
      {"the range's first draw on a day it shares", 10, {1, 6}, 1},
      {"before the range: its first draw", 3, {2, 6}, 2},
      {"after the range: its last draw", 24, {0, 5}, 5},
      {"a range of one draw", 30, {3, 3}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DrawForDay(DayList{kDays}, c.range, c.day), c.expected);
  }
}

TEST(DrawLookup, MovesBackLeaveTheDayAndMovesAheadChooseAsAClickWould) {
  // Days of the draws: 3, 10, 10, 20, 21, 40.
  const std::vector<std::int64_t> days{3, 10, 10, 20, 21, 40};
  struct Case {
    const char* name;
    int current;
    std::int64_t target;
    int expected;
    int rangeFirst = 0;
  };
  const Case cases[] = {
      {"a week back onto a day without a draw, none between: the last before", 3, 13, 2},
      {"a week back, a draw between: the click's draw", 4, 14, 3},
      {"from the second draw of a day back: the earlier day", 2, 3, 0},
      {"from the first draw of a day back", 1, 3, 0},
      {"back from the first draw stays", 0, -4, 0},
      {"back from the first draw of the range stays", 1, 3, 1, 1},
      {"back from the second of a day, the range starting on its first", 2, 3, 1, 1},
      {"ahead onto a day without a draw: the next", 1, 17, 3},
      {"ahead from the second of a day", 2, 17, 3},
      {"ahead past the last day: the last", 5, 47, 5},
      {"ahead from a day a week short of the next", 4, 28, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DrawForMove(DayList{days}, {c.rangeFirst, 5}, c.current, c.target), c.expected);
  }
}

TEST(DrawLookup, AMonthAwayKeepsTheDayOrTakesTheMonthsLast) {
  struct Case {
    CivilDate from;
    int months;
    CivilDate expected;
  };
  const Case cases[] = {
      {{2023, 1, 31}, 1, {2023, 2, 28}},   {{2024, 1, 31}, 1, {2024, 2, 29}},
      {{2024, 3, 31}, -1, {2024, 2, 29}},  {{1997, 12, 15}, 1, {1998, 1, 15}},
      {{1998, 1, 15}, -1, {1997, 12, 15}}, {{1983, 11, 5}, -1, {1983, 10, 5}},
      {{2000, 5, 30}, 1, {2000, 6, 30}},   {{2000, 5, 31}, 1, {2000, 6, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from.year) + "-" + std::to_string(c.from.month) + "-" +
                 std::to_string(c.from.day) + " by " + std::to_string(c.months));
    EXPECT_EQ(MonthsAway(c.from, c.months), c.expected);
  }
}

}  // namespace
}  // namespace lotto
