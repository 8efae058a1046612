// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/civil_date.h"

#include <gtest/gtest.h>

namespace lotto {
namespace {

// Known days: the first draw, the epoch, leap days around century years, the range's ends.
TEST(CivilDate, KnownDaysHaveTheirWeekdayAndDayNumber) {
  struct Row {
    const char* name;
    CivilDate date;
    std::int64_t dayNumber;
    int weekday;  // 0 = Sunday
  };
  constexpr Row kRows[] = {
      {"epoch", {1970, 1, 1}, 0, 4},
      {"earliest", {1901, 1, 1}, -25202, 2},
      {"first built-in draw", {1983, 11, 5}, 5056, 6},
      {"leap day 2000", {2000, 2, 29}, 11016, 2},
      {"day after 2100-02-28", {2100, 3, 1}, 47541, 1},
      {"leap day 2400", {2400, 2, 29}, 157113, 2},
      {"latest", {9999, 12, 31}, 2932896, 5},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(IsValidDate(row.date));
    EXPECT_EQ(DayNumber(row.date), row.dayNumber);
    EXPECT_EQ(DateFromDayNumber(row.dayNumber), row.date);
    EXPECT_EQ(WeekdayOf(row.date), row.weekday);
  }
}

TEST(CivilDate, EveryDayOfTheRangeRoundTripsAndFollowsTheDayBefore) {
  CivilDate previous = kEarliestDate;
  for (std::int64_t n = DayNumber(kEarliestDate) + 1; n <= DayNumber(kLatestDate); ++n) {
    const CivilDate date = DateFromDayNumber(n);
    ASSERT_TRUE(IsValidDate(date)) << n;
    ASSERT_LT(previous, date) << n;
    ASSERT_EQ(DayNumber(date), n);
    previous = date;
  }
  EXPECT_EQ(previous, kLatestDate);
}

TEST(CivilDate, InvalidDatesAreRefused) {
  constexpr CivilDate kInvalid[] = {{1900, 12, 31}, {10000, 1, 1}, {2100, 2, 29}, {1997, 4, 31},
                                    {1997, 13, 1},  {1997, 0, 10}, {1997, 3, 0}};
  for (const CivilDate& date : kInvalid) {
    EXPECT_FALSE(IsValidDate(date)) << date.year << "-" << date.month << "-" << date.day;
  }
  EXPECT_TRUE(IsValidDate({2000, 2, 29}));
  EXPECT_TRUE(IsValidDate({2400, 2, 29}));
}

}  // namespace
}  // namespace lotto
