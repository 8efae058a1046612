// SPDX-License-Identifier: GPL-3.0-or-later
// The date parser: the text cut into tokens (numbers, words, marks), the table of month and
// weekday names, each numeric and named form, and the check that the day is one of the calendar.
#include "data/reader/date_forms.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "data/reader/text.h"

namespace lotto {
namespace reader {
namespace {

constexpr std::array<std::string_view, 13> kMonths = {
    "",     "january", "february",  "march",   "april",    "may",     "june",
    "july", "august",  "september", "october", "november", "december"};
constexpr std::array<std::string_view, 7> kWeekdays = {"sunday",   "monday", "tuesday", "wednesday",
                                                       "thursday", "friday", "saturday"};
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

struct Token {
  enum class Kind { Number, Word, Mark } kind = Kind::Mark;
  std::string_view text;
};

// A date has a handful of tokens; more are no date.
constexpr std::size_t kMaxDateTokens = 16;

struct TokenList {
  std::array<Token, kMaxDateTokens> items{};
  std::size_t count = 0;

  bool Add(const Token& token) {
    if (count == kMaxDateTokens) return false;
    items[count++] = token;
    return true;
  }
  std::span<const Token> All() const { return std::span<const Token>(items).first(count); }
};

// Digits, letters and single marks; blanks only separate. Nothing else makes a date.
bool Tokenize(std::string_view text, TokenList& tokens) {
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (IsBlank(c)) {
      ++at;
      continue;
    }
    std::size_t end = at + 1;
    Token::Kind kind = Token::Kind::Mark;
    if (IsDigit(c)) {
      kind = Token::Kind::Number;
      while (end < text.size() && IsDigit(text[end])) ++end;
    } else if (IsLetter(c)) {
      kind = Token::Kind::Word;
      while (end < text.size() && IsLetter(text[end])) ++end;
    } else if (c == '\0' || std::strchr("-./,:", c) == nullptr) {
      return false;
    }
    if (!tokens.Add({kind, text.substr(at, end - at)})) return false;
    at = end;
  }
  return true;
}

bool IsNumber(const Token& token) { return token.kind == Token::Kind::Number; }
bool IsMark(const Token& token, char mark) {
  return token.kind == Token::Kind::Mark && token.text[0] == mark;
}

int NumberValue(const Token& token) {
  int value = 0;
  std::from_chars(token.text.data(), token.text.data() + token.text.size(), value);
  return value;
}

// A full English name or its first three letters ("Sep" and "Sept" both), any case; -1 if none.
template <std::size_t N>
int NameIndex(const std::array<std::string_view, N>& names, std::string_view word) {
  if (word.size() < 3) return -1;
  for (std::size_t i = 0; i < N; ++i) {
    const std::string_view name = names[i];
    if (word.size() > name.size()) continue;
    // The names are lower case.
    if (std::equal(word.begin(), word.end(), name.begin(),
                   [](char a, char b) { return Lower(a) == b; })) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

DateReading Fault(std::string message) {
  DateReading reading;
  reading.kind = DateReading::Kind::Fault;
  reading.fault = std::move(message);
  return reading;
}

DateReading Found(const CivilDate& date) {
  DateReading reading;
  reading.kind = DateReading::Kind::Date;
  reading.date = date;
  return reading;
}

// The year, month and day found in a date form, checked for a real day.
DateReading Checked(std::string_view text, const Token& yearToken, int month, int day) {
  if (yearToken.text.size() <= 2) {
    return Fault(Quoted(text) + " has a two-digit year; write the year in full (1997, not 97)");
  }
  const int year = yearToken.text.size() == 4 ? NumberValue(yearToken) : 0;
  const CivilDate date{year, month, day};
  if (year < kEarliestDate.year || year > kLatestDate.year) {
    return Fault(Quoted(text) +
                 " is outside the dates this program knows, January 1, 1901 to "
                 "December 31, 9999");
  }
  if (month < 1 || month > 12 || !IsValidDate(date)) {
    return Fault(Quoted(text) + " is not a day of the calendar");
  }
  return Found(date);
}

// A date given in an order that makes it no day.
DateReading InGivenOrder(std::string_view text, int a, int b, const Token& yearToken,
                         DateOrder order) {
  DateReading reading = order == DateOrder::DayFirst ? Checked(text, yearToken, b, a)
                                                     : Checked(text, yearToken, a, b);
  if (reading.kind == DateReading::Kind::Fault && yearToken.text.size() == 4 &&
      reading.fault.find("calendar") != std::string::npos) {
    reading.fault = Quoted(text) + " is not a day when read as " + std::string(OrderName(order));
  }
  reading.slashOrder = order;
  return reading;
}

DateReading SlashDate(std::string_view text, const Token& first, const Token& second,
                      const Token& yearToken, DateOrder order) {
  const int a = NumberValue(first), b = NumberValue(second);
  if (order != DateOrder::Unknown) return InGivenOrder(text, a, b, yearToken, order);
  DateReading dayFirst = Checked(text, yearToken, b, a);
  DateReading monthFirst = Checked(text, yearToken, a, b);
  const bool dayFirstDay = dayFirst.kind == DateReading::Kind::Date;
  const bool monthFirstDay = monthFirst.kind == DateReading::Kind::Date;
  if (dayFirstDay && monthFirstDay && a != b) {
    DateReading reading =
        Fault(Quoted(text) + " may be " + PlainDateText(dayFirst.date) + " or " +
              PlainDateText(monthFirst.date) + "; the order of day and month must be given");
    reading.ambiguous = true;
    return reading;
  }
  if (dayFirstDay) {
    dayFirst.slashOrder = a == b ? DateOrder::Unknown : DateOrder::DayFirst;
    return dayFirst;
  }
  if (monthFirstDay) {
    monthFirst.slashOrder = DateOrder::MonthFirst;
    return monthFirst;
  }
  return dayFirst.fault.find("two-digit") != std::string::npos ? dayFirst
                                                               : Fault(Quoted(text) +
                                                                       " is not a day of the "
                                                                       "calendar in either order");
}

// The tokens without a time of day after the date, as a spreadsheet writes a date cell: 00:00
// or 00:00:00, after a blank or a T. False when a colon stands where no time can be.
bool WithoutTime(std::span<const Token>& t) {
  for (std::size_t timeAt = 0; timeAt < t.size(); ++timeAt) {
    if (!IsMark(t[timeAt], ':')) continue;
    std::size_t start = timeAt - 1;
    if (timeAt == 0 || !IsNumber(t[start])) return false;
    if (start > 0 && t[start - 1].kind == Token::Kind::Word &&
        (t[start - 1].text == "T" || t[start - 1].text == "t")) {
      --start;
    }
    t = t.first(start);
    break;
  }
  return true;
}

// 1997-03-01, 01.03.1997 (a final dot allowed), 01/03/1997 and 01-03-1997.
DateReading NumericForm(std::string_view text, std::span<const Token> t, DateOrder order) {
  const std::size_t n = t.size();
  if (n == 5 && IsNumber(t[0]) && IsMark(t[1], '-') && IsNumber(t[2]) && IsMark(t[3], '-') &&
      IsNumber(t[4]) && t[2].text.size() <= 2 && t[4].text.size() <= 2) {
    if (t[0].text.size() == 4) return Checked(text, t[0], NumberValue(t[2]), NumberValue(t[4]));
    if (t[0].text.size() <= 2) return Checked(text, t[0], 0, 0);  // 97-03-01
  }
  if ((n == 5 || (n == 6 && IsMark(t[5], '.'))) && IsNumber(t[0]) && IsNumber(t[2]) &&
      IsNumber(t[4]) && t[0].text.size() <= 2 && t[2].text.size() <= 2 &&
      t[1].kind == Token::Kind::Mark && t[3].kind == Token::Kind::Mark && t[1].text == t[3].text) {
    if (IsMark(t[1], '.')) return Checked(text, t[4], NumberValue(t[2]), NumberValue(t[0]));
    if (IsMark(t[1], '/') || IsMark(t[1], '-')) return SlashDate(text, t[0], t[2], t[4], order);
  }
  return {};
}

// March 1, 1997 / Mar 1 1997 / 1 March 1997 / 01-Mar-1997; "March 1st, 1997" is not read.
DateReading NamedForm(std::string_view text, std::span<const Token> t) {
  TokenList kept;  // the form without its commas, dots and dashes
  for (const Token& token : t) {
    if (token.kind != Token::Kind::Mark) {
      kept.Add(token);
    } else if (!IsMark(token, ',') && !IsMark(token, '.') && !IsMark(token, '-')) {
      return {};
    }
  }
  const std::span<const Token> words = kept.All();
  if (words.size() != 3) return {};
  if (words[0].kind == Token::Kind::Word && IsNumber(words[1]) && IsNumber(words[2])) {
    const int month = NameIndex(kMonths, words[0].text);
    if (month > 0 && words[1].text.size() <= 2) {
      return Checked(text, words[2], month, NumberValue(words[1]));
    }
  }
  if (IsNumber(words[0]) && words[1].kind == Token::Kind::Word && IsNumber(words[2])) {
    const int month = NameIndex(kMonths, words[1].text);
    if (month > 0 && words[0].text.size() <= 2) {
      return Checked(text, words[2], month, NumberValue(words[0]));
    }
  }
  return {};
}

// Numeric and named forms, without a weekday in front.
DateReading ReadDateForm(std::string_view text, std::span<const Token> t, DateOrder order) {
  if (!WithoutTime(t)) return {};
  DateReading numeric = NumericForm(text, t, order);
  if (numeric.kind != DateReading::Kind::NotADate) return numeric;
  return NamedForm(text, t);
}

}  // namespace

std::string_view OrderName(DateOrder order) {
  switch (order) {
    case DateOrder::DayFirst:
      return "day/month/year";
    case DateOrder::MonthFirst:
      return "month/day/year";
    case DateOrder::Unknown:
      return "either order";
  }
  return "either order";  // not reached: every order is handled above
}

DateReading ReadDate(std::string_view text, DateOrder order) {
  text = Trimmed(text);
  TokenList tokens;
  if (!Tokenize(text, tokens) || tokens.count == 0) return {};
  std::span<const Token> rest = tokens.All();
  int weekday = -1;
  if (rest.front().kind == Token::Kind::Word) {
    weekday = NameIndex(kWeekdays, rest.front().text);
    if (weekday >= 0) {
      rest = rest.subspan(1);
      if (!rest.empty() && IsMark(rest.front(), ',')) rest = rest.subspan(1);
    }
  }
  DateReading reading = ReadDateForm(text, rest, order);
  if (reading.kind == DateReading::Kind::Date && weekday >= 0 &&
      WeekdayOf(reading.date) != weekday) {
    return Fault(PlainDateText(reading.date) + " was a " +
                 std::string(kWeekdayNames[static_cast<std::size_t>(WeekdayOf(reading.date))]) +
                 ", not a " + std::string(kWeekdayNames[static_cast<std::size_t>(weekday)]));
  }
  return reading;
}

}  // namespace reader

std::string PlainDateText(const CivilDate& date) {
  constexpr std::array<std::string_view, 13> kMonthNames = {
      "",     "January", "February",  "March",   "April",    "May",     "June",
      "July", "August",  "September", "October", "November", "December"};
  const auto month = static_cast<std::size_t>(date.month >= 1 && date.month <= 12 ? date.month : 0);
  return std::string(kMonthNames[month]) + " " + std::to_string(date.day) + ", " +
         std::to_string(date.year);
}

}  // namespace lotto
