// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/draw_calendar.h"

#include <algorithm>
#include <cstdint>

namespace lotto {
namespace {

constexpr std::string_view kTuesday = WeekdayNames[2];
constexpr std::string_view kWednesday = WeekdayNames[3];
constexpr std::string_view kSaturday = WeekdayNames[6];

// Where the day count of a draw starts and which weekday the draw falls on. The count numbers
// days from the first of the start month (1 = the first). It is 64-bit so that every int index
// can be counted: 7 days a week passes 2^31 near index 600 million.
struct ScheduleStart {
  int year;
  int month;
  std::int64_t dayCount;
  std::string_view weekday;
};

ScheduleStart StartOf(int index) {
  if (index < kFirstTwiceWeeklyIndex) {
    return {1983, 11, 7 * std::int64_t{index} + 5, kSaturday};
  }
  const int fromChange = index - kFirstTwiceWeeklyIndex;
  ScheduleStart start{1991, 1, 7 * std::int64_t{fromChange / 2} + 2, kWednesday};
  if (fromChange % 2 == 1) {
    start.dayCount += 3;
    start.weekday = kSaturday;
  }
  if (index == kTuesdayDrawIndex) {  // the one Wednesday draw held a day early
    start.dayCount -= 1;
    start.weekday = kTuesday;
  }
  return start;
}

// Removes whole cycles of `cycleDays` days (each `cycleYears` years) while the count exceeds
// one cycle; the count ends in 1..cycleDays. Same result as subtracting one cycle at a time.
void DropWholeCycles(std::int64_t& dayCount, int& year, int cycleDays, int cycleYears) {
  if (dayCount <= cycleDays) return;
  const std::int64_t cycles = (dayCount - 1) / cycleDays;
  dayCount -= cycles * cycleDays;
  year += static_cast<int>(cycles) * cycleYears;
}

}  // namespace

DrawDate DrawDateOf(int archiveIndex) {
  ScheduleStart start = StartOf(std::max(archiveIndex, 0));
  int year = start.year;
  int month = start.month;
  DropWholeCycles(start.dayCount, year, kDaysInEightYears, 8);
  DropWholeCycles(start.dayCount, year, kDaysInFourYears, 4);

  // At most 1461 days are left, so the walk is short and the count fits an int.
  int dayCount = static_cast<int>(start.dayCount);
  for (int days = DaysInMonth(month, year, LeapRule::Schedule); dayCount > days;
       days = DaysInMonth(month, year, LeapRule::Schedule)) {
    dayCount -= days;
    if (++month > 12) {
      month = 1;
      ++year;
    }
  }
  return {start.weekday, dayCount, month, year};
}

std::int64_t ScheduleDayNumberOf(int archiveIndex) {
  constexpr std::int64_t kFirstWeekly = DayNumber(CivilDate{1983, 11, 5});
  constexpr std::int64_t kFirstTwiceWeekly = DayNumber(CivilDate{1991, 1, 2});
  const std::int64_t index = std::max(archiveIndex, 0);
  if (index < kFirstTwiceWeeklyIndex) return kFirstWeekly + 7 * index;
  const std::int64_t fromChange = index - kFirstTwiceWeeklyIndex;
  std::int64_t day = kFirstTwiceWeekly + 7 * (fromChange / 2) + 3 * (fromChange % 2);
  if (index == kTuesdayDrawIndex) day -= 1;
  return day;
}

DrawDate DrawDateOn(const CivilDate& date) {
  return {WeekdayNames[static_cast<std::size_t>(WeekdayOf(date))], date.day, date.month, date.year};
}

CivilDate CivilDateOf(const DrawDate& date) { return {date.year, date.month, date.day}; }

std::string MonthDayYearText(const CivilDate& date) {
  const bool monthInRange = date.month >= 1 && date.month <= 12;
  return std::string(MonthNames[monthInRange ? date.month : 0]) + " " + std::to_string(date.day) +
         ", " + std::to_string(date.year);
}

std::string DrawDateText(const CivilDate& date, std::string_view separator) {
  return DrawDateText(DrawDateOn(date), separator);
}

std::string DrawDateText(const DrawDate& date, std::string_view separator) {
  const bool monthInRange = date.month >= 1 && date.month <= 12;
  const std::string_view monthName = MonthNames[monthInRange ? date.month : 0];
  std::string day = std::to_string(date.day);
  if (day.size() < 2) day.insert(0, 1, ' ');

  std::string text;
  text.append(date.weekday)
      .append(separator)
      .append(monthName)
      .append(" ")
      .append(day)
      .append(", ")
      .append(std::to_string(date.year));
  return text;
}

MonthLayoutResult MonthLayout(int month, int year) {
  month = std::clamp(month, 1, 12);
  year = std::clamp(year, 1, 9999);
  const int firstWeekday = WeekdayOf(CivilDate{year, month, 1}) + 1;  // 1 = Sunday
  return {firstWeekday, DaysInGregorianMonth(month, year)};
}

}  // namespace lotto
