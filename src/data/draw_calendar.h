// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The draw calendar: the game's draw schedule (weekly on Saturdays from November 5, 1983;
// Wednesdays and Saturdays from January 2, 1991, with one Tuesday draw), which dates the built-in
// history and any history whose file holds no dates, the program's text form of a date, and the
// layout of any month (weekday of the first, number of days) for a month grid. It keeps no table
// of dates and holds no state: every call recomputes from its arguments. It does not draw and
// does not know which draws are stored: a history's own dates come from DrawHistory::DateOf.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/civil_date.h"

namespace lotto {

inline constexpr std::array<std::string_view, 7> WeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Index 1 to 12; index 0 is empty and also stands for a month out of range.
inline constexpr std::array<std::string_view, 13> MonthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

// Separators after the weekday in DrawDateText: one space everywhere except in the trend
// graph's end date.
inline constexpr std::string_view kDateSeparator = " ";
inline constexpr std::string_view kTrendEndSeparator = "  ";

// Schedule constants.
inline constexpr int kFirstTwiceWeeklyIndex = 374;
inline constexpr int kTuesdayDrawIndex = 476;
inline constexpr int kDaysInEightYears = 2922;  // two February 29ths
inline constexpr int kDaysInFourYears = 1461;   // one February 29th

struct DrawDate {
  std::string_view weekday;  // one of WeekdayNames
  int day = 1;               // 1 to 31
  int month = 1;             // 1 to 12
  int year = 0;

  friend bool operator==(const DrawDate&, const DrawDate&) = default;
};

// DrawDateOf counts every fourth year from 1984 as a leap year (right for 1901 to 2099, the years
// of the built-in history); everything else uses the Gregorian rule.
enum class LeapRule {
  Schedule,  // (year - 1984) is a multiple of 4
  Calendar,  // divisible by 4 and not by 100, or by 400
};

constexpr bool IsLeapYear(int year, LeapRule rule) {
  switch (rule) {
    case LeapRule::Schedule:
      return (year - 1984) % 4 == 0;
    case LeapRule::Calendar:
      return IsGregorianLeapYear(year);
  }
  return false;  // not reached: every rule is handled above
}

// Days of a month (1 to 12) in a year, February by the given rule; 0 for a month out of range.
constexpr int DaysInMonth(int month, int year, LeapRule rule) {
  constexpr std::array<int, 13> kDays = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsLeapYear(year, rule)) return 29;
  return kDays[month];
}

// The schedule's date of the draw at an archive index (0 = the first draw). Any index from 0 up
// is dated, stored or not; a negative index is taken as 0.
DrawDate DrawDateOf(int archiveIndex);

// The same schedule on the Gregorian calendar as a day number (see DayNumber): equal to
// DrawDateOf up to 2099, and right after it. The dates DrawHistory gives a history without dates.
std::int64_t ScheduleDayNumberOf(int archiveIndex);

// A day with its weekday, as DrawDateText shows it.
DrawDate DrawDateOn(const CivilDate& date);
CivilDate CivilDateOf(const DrawDate& date);

// "Weekday" separator "Month dd, yyyy": the day always two characters (a one-digit day after one
// space), the year unpadded.
std::string DrawDateText(const DrawDate& date, std::string_view separator);
std::string DrawDateText(const CivilDate& date, std::string_view separator = kDateSeparator);

// "Month d, yyyy" with no padding and no weekday, as captions write a date: "November 5, 1983".
std::string MonthDayYearText(const CivilDate& date);

struct MonthLayoutResult {
  int firstWeekday;  // 1 = Sunday to 7 = Saturday
  int days;
};

// Weekday of the first day and number of days of a month on the Gregorian calendar. The month is
// clamped to 1..12 and the year to 1..9999, so the result is always a real weekday and length.
MonthLayoutResult MonthLayout(int month, int year);

}  // namespace lotto
