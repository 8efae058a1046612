// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A day of the Gregorian calendar, January 1, 1901 to December 31, 9999: the date a draw was
// held. Plain arithmetic on year, month and day, with no time zone and no locale. It knows
// nothing of draws or of any game's schedule; the draw calendar and the history build on it.

#include <compare>
#include <cstdint>

namespace lotto {

struct CivilDate {
  int year = 1901;
  int month = 1;  // 1 to 12
  int day = 1;    // 1 to 31

  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 misreads the defaulted comparison
  friend constexpr auto operator<=>(const CivilDate&, const CivilDate&) = default;
};

inline constexpr CivilDate kEarliestDate{1901, 1, 1};
inline constexpr CivilDate kLatestDate{9999, 12, 31};

constexpr bool IsGregorianLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Days of a month (1 to 12); 0 for a month out of range.
constexpr int DaysInGregorianMonth(int month, int year) {
  constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  if (month == 2 && IsGregorianLeapYear(year)) return 29;
  return kDays[month];
}

// A real day between kEarliestDate and kLatestDate.
constexpr bool IsValidDate(const CivilDate& date) {
  return date >= kEarliestDate && date <= kLatestDate && date.day >= 1 &&
         date.day <= DaysInGregorianMonth(date.month, date.year);
}

// Days since Thursday, January 1, 1970 (negative before it), by the era arithmetic of the
// proleptic Gregorian calendar: exact for every valid date.
constexpr std::int64_t DayNumber(const CivilDate& date) {
  const std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  const std::int64_t monthFromMarch = (date.month + 9) % 12;
  const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

// The inverse of DayNumber.
constexpr CivilDate DateFromDayNumber(std::int64_t dayNumber) {
  const std::int64_t z = dayNumber + 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  const std::int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  const int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
  return {year, month, day};
}

// 0 = Sunday to 6 = Saturday.
constexpr int WeekdayOf(const CivilDate& date) {
  const std::int64_t fromThursday = DayNumber(date) % 7;
  return static_cast<int>((fromThursday + 4 + 7) % 7);
}

constexpr CivilDate AddDays(const CivilDate& date, std::int64_t days) {
  return DateFromDayNumber(DayNumber(date) + days);
}

}  // namespace lotto
