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
  const int days = DaysInMonth(month, year, LeapRule::Calendar);

  // January and February count as months 13 and 14 of the year before, so that the leap day
  // falls at the end of the counted year.
  int m = month;
  int y = year;
  if (m < 3) {
    m += 12;
    --y;
  }
  // The weekday factors are trunc((m - 2) * 2.59), trunc(y * 1.25) and trunc((y - 2000) * 0.01).
  // With m - 2 and y not negative these integer forms are exact; floating point only matches
  // them when the constants are held slightly above their decimal values.
  const int monthTerm = 259 * (m - 2) / 100;
  const int yearTerm = y + y / 4;
  // The Gregorian correction -y/100 + y/400 is constant from 1900 to 2099, so it needs no term
  // there, and loses one day in each later century, which this counts. It goes wrong from 2400
  // on, a leap year that the February rule misses as well.
  const int centuryTerm = y > 2000 ? (y - 2000) / 100 : 0;
  const int w = yearTerm - centuryTerm + monthTerm;
  return {w % 7 + 1, days};  // w is never negative here: 1 = Sunday
}

}  // namespace lotto
