// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/draw_calendar.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace lotto {
namespace {

// An independent calendar for checking: days counted from Tuesday, January 1, 1901 (day 0) by
// closed-form leap counts, with the Gregorian rule or with every fourth year a leap year.
enum class TestCalendar { Gregorian, EveryFourthYear };

bool TestIsLeap(int year, TestCalendar calendar) {
  if (calendar == TestCalendar::EveryFourthYear) return year % 4 == 0;
  return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

long long LeapYearsUpTo(long long year, TestCalendar calendar) {
  if (calendar == TestCalendar::EveryFourthYear) return year / 4;
  return year / 4 - year / 100 + year / 400;
}

int TestMonthLength(int month, int year, TestCalendar calendar) {
  static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && TestIsLeap(year, calendar) ? 29 : kLengths[month - 1];
}

long long DayNumber(int year, int month, int day, TestCalendar calendar) {
  long long days =
      365LL * (year - 1901) + LeapYearsUpTo(year - 1, calendar) - LeapYearsUpTo(1900, calendar);
  for (int m = 1; m < month; ++m) days += TestMonthLength(m, year, calendar);
  return days + day - 1;
}

int TestWeekday(long long dayNumber) {  // 0 = Sunday
  return static_cast<int>((dayNumber + 2) % 7);
}

long long DayNumberOf(const DrawDate& date, TestCalendar calendar = TestCalendar::Gregorian) {
  return DayNumber(date.year, date.month, date.day, calendar);
}

TEST(DrawCalendarTest, ReferenceDates) {
  struct Row {
    int index;
    DrawDate date;
  };
  const Row rows[] = {
      {0, {"Saturday", 5, 11, 1983}},     // first draw
      {9, {"Saturday", 7, 1, 1984}},      // into the first year of the walk
      {373, {"Saturday", 29, 12, 1990}},  // last weekly draw
      {374, {"Wednesday", 2, 1, 1991}},   // first twice-weekly draw
      {375, {"Saturday", 5, 1, 1991}},
      {376, {"Wednesday", 9, 1, 1991}},
      {377, {"Saturday", 12, 1, 1991}},
      {475, {"Saturday", 21, 12, 1991}},
      {476, {"Tuesday", 24, 12, 1991}},  // the Wednesday draw held a day early
      {477, {"Saturday", 28, 12, 1991}},
      {478, {"Wednesday", 1, 1, 1992}},  // New Year's Day through the year step
      {479, {"Saturday", 4, 1, 1992}},
      {494, {"Wednesday", 26, 2, 1992}},
      {495, {"Saturday", 29, 2, 1992}},  // February of 1992 has 29 days
      {496, {"Wednesday", 4, 3, 1992}},
      {1016, {"Wednesday", 26, 2, 1997}},  // last stored draw
      {1017, {"Saturday", 1, 3, 1997}},    // next draw
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("index " + std::to_string(row.index));
    EXPECT_EQ(DrawDateOf(row.index), row.date);
  }
}

// Every draw up to the end of 2099 falls on the weekday it names in the real calendar, one week
// after the previous one before the schedule change and at most four days after it from then on.
TEST(DrawCalendarTest, EveryDrawFallsOnItsWeekdayAndFollowsTheSchedule) {
  long long previous = DayNumberOf(DrawDateOf(0));
  for (int index = 1;; ++index) {
    const DrawDate date = DrawDateOf(index);
    if (date.year > 2099) break;
    SCOPED_TRACE("index " + std::to_string(index) + ": " + DrawDateText(date, kDateSeparator));
    ASSERT_GE(date.month, 1);
    ASSERT_LE(date.month, 12);
    ASSERT_GE(date.day, 1);
    ASSERT_LE(date.day, TestMonthLength(date.month, date.year, TestCalendar::Gregorian));
    const long long day = DayNumberOf(date);
    ASSERT_EQ(date.weekday, WeekdayNames[TestWeekday(day)]);
    const long long gap = day - previous;
    if (index < 374) {
      ASSERT_EQ(gap, 7);
    } else {
      ASSERT_GE(gap, 3);
      ASSERT_LE(gap, 4);
      const bool oddDistance = (index - 374) % 2 == 1;
      if (index != 476) {
        ASSERT_EQ(date.weekday, oddDistance ? "Saturday" : "Wednesday");
      }
    }
    previous = day;
  }
}

// Far past the stored draws the count of days must not overflow. The schedule's own leap rule
// (every fourth year, 2100 included) then applies, both in the whole-cycle steps and in the
// month walk, so the dates are checked in that calendar: index 12000 walks through 2100.
TEST(DrawCalendarTest, LargeIndexGivesTheScheduledDate) {
  struct Row {
    int index;
    DrawDate date;
  };
  const Row rows[] = {
      {12000, {"Wednesday", 30, 5, 2102}},
      {20000, {"Wednesday", 26, 1, 2179}},
      {20001, {"Saturday", 29, 1, 2179}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("index " + std::to_string(row.index));
    const int fromChange = row.index - 374;
    const long long expected = DayNumber(1991, 1, 2, TestCalendar::EveryFourthYear) +
                               7LL * (fromChange / 2) + 3 * (fromChange % 2);
    const DrawDate date = DrawDateOf(row.index);
    EXPECT_EQ(date, row.date);
    EXPECT_EQ(DayNumberOf(date, TestCalendar::EveryFourthYear), expected);
  }

  for (int index : {100000, INT_MAX}) {
    SCOPED_TRACE("index " + std::to_string(index));
    const DrawDate far = DrawDateOf(index);
    EXPECT_GE(far.month, 1);
    EXPECT_LE(far.month, 12);
    EXPECT_GE(far.day, 1);
    EXPECT_LE(far.day, TestMonthLength(far.month, far.year, TestCalendar::EveryFourthYear));
    EXPECT_GT(far.year, 2179);
  }
}

TEST(DrawCalendarTest, NegativeIndexIsTheFirstDraw) {
  EXPECT_EQ(DrawDateOf(-1), DrawDateOf(0));
  EXPECT_EQ(DrawDateOf(INT_MIN), DrawDateOf(0));
}

TEST(DrawCalendarTest, DateText) {
  struct Row {
    const char* name;
    DrawDate date;
    std::string_view separator;
    std::string expected;
  };
  const Row rows[] = {
      {"first draw, one-digit day padded", DrawDateOf(0), kDateSeparator,
       "Saturday November  5, 1983"},
      {"last stored draw", DrawDateOf(1016), kDateSeparator, "Wednesday February 26, 1997"},
      {"trend end separator", DrawDateOf(1016), kTrendEndSeparator, "Wednesday  February 26, 1997"},
      {"New Year's Day", DrawDateOf(478), kDateSeparator, "Wednesday January  1, 1992"},
      {"month out of range has no name",
       {"Monday", 3, 13, 2000},
       kDateSeparator,
       "Monday   3, 2000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DrawDateText(row.date, row.separator), row.expected);
  }
  EXPECT_EQ(kDateSeparator, " ");
  EXPECT_EQ(kTrendEndSeparator, "  ");
}

TEST(DrawCalendarTest, MonthLayoutExamples) {
  struct Row {
    int month;
    int year;
    int firstWeekday;
    int days;
  };
  const Row rows[] = {
      {11, 1983, 3, 30}, {12, 1991, 1, 31}, {2, 1997, 7, 28}, {2, 2000, 3, 29}, {1, 2001, 2, 31},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.month) + "/" + std::to_string(row.year));
    const MonthLayoutResult layout = MonthLayout(row.month, row.year);
    EXPECT_EQ(layout.firstWeekday, row.firstWeekday);
    EXPECT_EQ(layout.days, row.days);
  }
}

TEST(DrawCalendarTest, MonthLayoutMatchesTheGregorianCalendarFrom1901To9999) {
  for (int year = 1901; year <= 9999; ++year) {
    for (int month = 1; month <= 12; ++month) {
      SCOPED_TRACE(std::to_string(month) + "/" + std::to_string(year));
      const MonthLayoutResult layout = MonthLayout(month, year);
      const long long first = DayNumber(year, month, 1, TestCalendar::Gregorian);
      ASSERT_EQ(layout.firstWeekday, TestWeekday(first) + 1);
      ASSERT_EQ(layout.days, TestMonthLength(month, year, TestCalendar::Gregorian));
    }
  }
}

TEST(DrawCalendarTest, MonthLayoutClampsInputsOutOfRange) {
  EXPECT_EQ(MonthLayout(0, 1997).firstWeekday, MonthLayout(1, 1997).firstWeekday);
  EXPECT_EQ(MonthLayout(13, 1997).days, MonthLayout(12, 1997).days);
  for (int year : {INT_MIN, -400, 0, 10000, INT_MAX}) {
    for (int month : {INT_MIN, 0, 2, 13, INT_MAX}) {
      SCOPED_TRACE(std::to_string(month) + "/" + std::to_string(year));
      const MonthLayoutResult layout = MonthLayout(month, year);
      EXPECT_GE(layout.firstWeekday, 1);
      EXPECT_LE(layout.firstWeekday, 7);
      EXPECT_GE(layout.days, 28);
      EXPECT_LE(layout.days, 31);
    }
  }
}

// The two leap rules are kept apart on purpose: they disagree on 1900 and 2100.
TEST(DrawCalendarTest, LeapRules) {
  struct Row {
    int year;
    int scheduleFebruary;
    int calendarFebruary;
  };
  const Row rows[] = {
      {1900, 29, 28}, {1983, 28, 28}, {1984, 29, 29}, {1992, 29, 29}, {2000, 29, 29},
      {2001, 28, 28}, {2100, 29, 28}, {2400, 29, 29}, {9996, 29, 29},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.year);
    EXPECT_EQ(DaysInMonth(2, row.year, LeapRule::Schedule), row.scheduleFebruary);
    EXPECT_EQ(DaysInMonth(2, row.year, LeapRule::Calendar), row.calendarFebruary);
  }
  EXPECT_EQ(DaysInMonth(0, 1992, LeapRule::Calendar), 0);
  EXPECT_EQ(DaysInMonth(13, 1992, LeapRule::Schedule), 0);
}

}  // namespace
}  // namespace lotto
