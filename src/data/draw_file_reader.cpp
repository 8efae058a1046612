#include "data/draw_file_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <istream>
#include <iterator>
#include <span>

namespace lotto {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// File text quoted in a message is cut to this, so that a message stays one short line.
constexpr std::size_t kShownChars = 32;
constexpr std::size_t kReadChunk = 1u << 16;

constexpr std::array<std::string_view, 13> kMonths = {
    "",     "january", "february",  "march",   "april",    "may",     "june",
    "july", "august",  "september", "october", "november", "december"};
constexpr std::array<std::string_view, 7> kWeekdays = {"sunday",   "monday", "tuesday", "wednesday",
                                                       "thursday", "friday", "saturday"};
constexpr std::array<std::string_view, 7> kWeekdayNames = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 13> kMonthNames = {
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};

// Header names, compared after NormalName: the date column, and the prefixes that a number
// column's 1 to 6 follows ("n1", "Number drawn 1", "Z1", "Ball 1", or "1" alone).
constexpr std::array<std::string_view, 9> kDateNames = {
    "date",  "drawdate", "drawingdate",   "dateofdraw", "datum",
    "fecha", "data",     "ziehungsdatum", "drawndate"};
constexpr std::array<std::string_view, 10> kNumberPrefixes = {
    "", "n", "num", "number", "numberdrawn", "drawnnumber", "winningnumber", "z", "zahl", "ball"};

constexpr const char* kDateForms = "dates are read as 1997-03-01, 01.03.1997 or March 1, 1997";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Length of the valid UTF-8 sequence at the start of text, 0 when it is not one.
std::size_t Utf8Length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < (i == 1 ? low : 0x80) || c > (i == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

// File text as a message shows it: printable characters as they are, any other byte as \xNN,
// cut after kShownChars characters.
std::string Escaped(std::string_view text) {
  std::string shown;
  std::size_t chars = 0;
  for (std::size_t at = 0; at < text.size(); ++chars) {
    if (chars == kShownChars) return shown + "...";
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c < 0x7F) {
      shown += static_cast<char>(c);
      ++at;
      continue;
    }
    if (const std::size_t length = c >= 0x80 ? Utf8Length(text.substr(at)) : 0; length > 0) {
      shown += text.substr(at, length);
      at += length;
      continue;
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    shown += "\\x";
    shown += kHex[c >> 4];
    shown += kHex[c & 0xF];
    ++at;
  }
  return shown;
}

std::string Quoted(std::string_view text) { return "\"" + Escaped(text) + "\""; }

std::string SeparatorName(char separator) {
  switch (separator) {
    case ',':
      return "comma";
    case ';':
      return "semicolon";
    default:
      return "tab";
  }
}

// Lower case, without blanks and the punctuation that header names carry ("Ball_1", "Nr.").
std::string NormalName(std::string_view text) {
  std::string name;
  for (char c : text) {
    if (IsBlank(c) || c == '_' || c == '-' || c == '.' || c == '#' || c == ':') continue;
    name += Lower(c);
  }
  return name;
}

// Which of the six numbers a header names, 1 to 6, or 0.
int NumberColumnOf(std::string_view header) {
  const std::string name = NormalName(header);
  std::size_t digits = name.size();
  while (digits > 0 && IsDigit(name[digits - 1])) --digits;
  if (digits == name.size()) return 0;
  int value = 0;
  auto [stop, error] = std::from_chars(name.data() + digits, name.data() + name.size(), value);
  if (error != std::errc() || value < 1 || value > kNumbersPerDraw) return 0;
  const std::string_view prefix = std::string_view(name).substr(0, digits);
  return std::find(kNumberPrefixes.begin(), kNumberPrefixes.end(), prefix) != kNumberPrefixes.end()
             ? value
             : 0;
}

bool IsDateName(std::string_view header) {
  const std::string name = NormalName(header);
  return std::find(kDateNames.begin(), kDateNames.end(), name) != kDateNames.end();
}

std::optional<int> WholeNumber(std::string_view text) {
  text = Trimmed(text);
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < 0) return std::nullopt;
  return value;
}

// ---- Dates ----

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

struct DateReading {
  enum class Kind {
    NotADate,  // no date form at all: another kind of column
    Date,
    Fault,  // a date form with something wrong in it
  } kind = Kind::NotADate;
  CivilDate date;
  std::string fault;
  DateOrder slashOrder = DateOrder::Unknown;  // the order a slash date was read in
  bool ambiguous = false;                     // a slash date that is a day in both orders
};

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

DateReading SlashDate(std::string_view text, const Token& first, const Token& second,
                      const Token& yearToken, DateOrder order) {
  const int a = NumberValue(first), b = NumberValue(second);
  if (order != DateOrder::Unknown) {
    DateReading reading = order == DateOrder::DayFirst ? Checked(text, yearToken, b, a)
                                                       : Checked(text, yearToken, a, b);
    if (reading.kind == DateReading::Kind::Fault && yearToken.text.size() == 4 &&
        reading.fault.find("calendar") != std::string::npos) {
      reading.fault = Quoted(text) + " is not a day when read as " + std::string(OrderName(order));
    }
    reading.slashOrder = order;
    return reading;
  }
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

// Numeric and named forms, without a weekday in front.
DateReading ReadDateForm(std::string_view text, std::span<const Token> t, DateOrder order) {
  // A time of day after the date, as a spreadsheet writes a date cell: 00:00 or 00:00:00,
  // after a blank or a T.
  for (std::size_t timeAt = 0; timeAt < t.size(); ++timeAt) {
    if (!IsMark(t[timeAt], ':')) continue;
    std::size_t start = timeAt - 1;
    if (timeAt == 0 || !IsNumber(t[start])) return {};
    if (start > 0 && t[start - 1].kind == Token::Kind::Word &&
        (t[start - 1].text == "T" || t[start - 1].text == "t")) {
      --start;
    }
    t = t.first(start);
    break;
  }
  const std::size_t n = t.size();
  // 1997-03-01
  if (n == 5 && IsNumber(t[0]) && IsMark(t[1], '-') && IsNumber(t[2]) && IsMark(t[3], '-') &&
      IsNumber(t[4]) && t[2].text.size() <= 2 && t[4].text.size() <= 2) {
    if (t[0].text.size() == 4) return Checked(text, t[0], NumberValue(t[2]), NumberValue(t[4]));
    if (t[0].text.size() <= 2) return Checked(text, t[0], 0, 0);  // 97-03-01
  }
  // 01.03.1997 (a final dot allowed), 01/03/1997, 01-03-1997
  if ((n == 5 || (n == 6 && IsMark(t[5], '.'))) && IsNumber(t[0]) && IsNumber(t[2]) &&
      IsNumber(t[4]) && t[0].text.size() <= 2 && t[2].text.size() <= 2 &&
      t[1].kind == Token::Kind::Mark && t[3].kind == Token::Kind::Mark && t[1].text == t[3].text) {
    if (IsMark(t[1], '.')) return Checked(text, t[4], NumberValue(t[2]), NumberValue(t[0]));
    if (IsMark(t[1], '/') || IsMark(t[1], '-')) return SlashDate(text, t[0], t[2], t[4], order);
  }
  // March 1, 1997 / Mar 1 1997 / March 1st, 1997 is not read: a date without such suffixes.
  TokenList kept;  // the form without its commas, dots and dashes
  for (const Token& token : t) {
    if (token.kind != Token::Kind::Mark) {
      kept.Add(token);
    } else if (!IsMark(token, ',') && !IsMark(token, '.') && !IsMark(token, '-')) {
      return {};
    }
  }
  const std::span<const Token> words = kept.All();
  if (words.size() == 3) {
    if (words[0].kind == Token::Kind::Word && IsNumber(words[1]) && IsNumber(words[2])) {
      const int month = NameIndex(kMonths, words[0].text);
      if (month > 0 && words[1].text.size() <= 2) {
        return Checked(text, words[2], month, NumberValue(words[1]));
      }
    }
    // 1 March 1997, 01-Mar-1997
    if (IsNumber(words[0]) && words[1].kind == Token::Kind::Word && IsNumber(words[2])) {
      const int month = NameIndex(kMonths, words[1].text);
      if (month > 0 && words[0].text.size() <= 2) {
        return Checked(text, words[2], month, NumberValue(words[0]));
      }
    }
  }
  return {};
}

// A date field: one of the forms, with or without a weekday (and a comma) in front.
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

}  // namespace

std::string PlainDateText(const CivilDate& date) {
  const auto month = static_cast<std::size_t>(date.month >= 1 && date.month <= 12 ? date.month : 0);
  return std::string(kMonthNames[month]) + " " + std::to_string(date.day) + ", " +
         std::to_string(date.year);
}

DrawFileRow DrawFileRows::operator[](std::size_t index) const {
  const std::size_t place = reversed_ ? size() - 1 - index : index;
  return DrawFileRow{days_[index], LineAt(place), numbers_[index]};
}

std::int32_t DrawFileRows::LineAt(std::size_t place) const {
  const auto at = static_cast<std::int32_t>(place);
  // The last shift at or before the place; the first row's place, 0, always has one.
  const auto after = std::upper_bound(
      lineShifts_.begin(), lineShifts_.end(), at,
      [](std::int32_t wanted, const LineShift& shift) { return wanted < shift.firstPlace; });
  return at + std::prev(after)->offset;
}

void DrawFileRows::push_back(const DrawFileRow& row) {
  const auto place = static_cast<std::int32_t>(size());
  const std::int32_t offset = row.line - place;
  if (lineShifts_.empty() || lineShifts_.back().offset != offset) {
    lineShifts_.push_back(LineShift{place, offset});
  }
  numbers_.push_back(row.numbers);
  days_.push_back(row.day);
}

void DrawFileRows::Reverse() {
  std::reverse(numbers_.begin(), numbers_.end());
  std::reverse(days_.begin(), days_.end());
  reversed_ = !reversed_;
}

DrawFileRows::Columns DrawFileRows::TakeColumns() {
  Columns columns{std::move(numbers_), std::move(days_)};
  *this = DrawFileRows();
  return columns;
}

bool operator==(const DrawFileRows& a, const DrawFileRows& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

DrawFileReader::DrawFileReader(DrawFileOptions options) : options_(options) {
  fieldText_.reserve(kMaxDrawLineBytes);
  fields_.reserve(kMaxDrawFields);
}

bool DrawFileReader::Fail(int line, std::string message) {
  error_ = DrawFileError{line, std::move(message)};
  pending_.clear();
  pending_.shrink_to_fit();
  return false;
}

bool DrawFileReader::Feed(std::string_view bytes) {
  if (error_) return false;
  bytesRead_ += bytes.size();
  if (bytesRead_ > kMaxDrawFileBytes) {
    return Fail(0, "the file is larger than " + std::to_string(kMaxDrawFileBytes >> 20) +
                       " MB; no history of draws is that large");
  }
  while (!bytes.empty()) {
    const void* found = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t end =
        found == nullptr ? bytes.size()
                         : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    // The byte order mark of the first line does not count towards its length.
    const std::size_t allowed =
        kMaxDrawLineBytes + 1 + (lineNumber_ == 0 ? kByteOrderMark.size() : 0);  // +1: a CR
    if (pending_.size() + end > allowed) {
      return Fail(lineNumber_ + 1, "the line is longer than " + std::to_string(kMaxDrawLineBytes) +
                                       " bytes; no row of draws is that long");
    }
    if (found == nullptr) {
      pending_.append(bytes);
      return true;
    }
    bool taken = true;
    if (pending_.empty()) {
      taken = TakeLine(bytes.substr(0, end));
    } else {
      pending_.append(bytes.substr(0, end));
      taken = TakeLine(pending_);
      pending_.clear();
    }
    if (!taken) return false;
    bytes.remove_prefix(end + 1);
  }
  return true;
}

DrawFileResult DrawFileReader::Finish() {
  if (!error_ && !pending_.empty()) {
    const std::string last = std::move(pending_);
    pending_.clear();
    TakeLine(last);
  }
  if (error_) return *error_;
  if (file_.rows.empty()) {
    return DrawFileError{
        layout_ ? lineNumber_ + 1 : 1,
        layout_ ? "the file holds no draws after its header" : "the file holds no draws"};
  }
  if (file_.newestFirst) file_.rows.Reverse();
  return std::move(file_);
}

bool DrawFileReader::TakeLine(std::string_view line) {
  ++lineNumber_;
  if (!byteOrderMarkChecked_) {
    byteOrderMarkChecked_ = true;
    if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      line.remove_prefix(kByteOrderMark.size());
    }
    // Spreadsheets save "Unicode text" as UTF-16, which no field of it would read from.
    if (line.substr(0, 2) == "\xFF\xFE" || line.substr(0, 2) == "\xFE\xFF") {
      return Fail(
          lineNumber_,
          "the file is written in UTF-16; save it as UTF-8 text or CSV and import it again");
    }
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > kMaxDrawLineBytes) {
    return Fail(lineNumber_, "the line is longer than " + std::to_string(kMaxDrawLineBytes) +
                                 " bytes; no row of draws is that long");
  }
  if (!separatorKnown_) {
    // The separator of the first line that has one: the one of comma, semicolon and tab that
    // stands there most often outside quotes. A date's own comma ("Saturday, March 1, 1997;...")
    // is outnumbered by the seven fields of a draw.
    std::size_t counts[3] = {};
    constexpr char kSeparators[3] = {'\t', ';', ','};
    bool quoted = false;
    for (char c : line) {
      if (c == '"') quoted = !quoted;
      for (int i = 0; i < 3 && !quoted; ++i) counts[i] += c == kSeparators[i] ? 1 : 0;
    }
    const auto most = std::max_element(std::begin(counts), std::end(counts));
    if (*most == 0) {
      if (Trimmed(line).empty()) return true;
      return Fail(lineNumber_, "no comma, semicolon or tab separates the fields of this line");
    }
    file_.separator = kSeparators[most - std::begin(counts)];
    separatorKnown_ = true;
  }
  if (!SplitFields(line)) return false;
  const bool empty = std::all_of(fields_.begin(), fields_.end(),
                                 [](const Field& field) { return field.size == 0; });
  if (empty) return true;  // a blank row, as a spreadsheet leaves below its data
  if (!layout_) {
    bool anyDate = false;
    for (std::size_t i = 0; i < fields_.size() && !anyDate; ++i) {
      anyDate = ReadDate(FieldText(i), DateOrder::DayFirst).kind != DateReading::Kind::NotADate;
    }
    if (!anyDate) return ReadHeader();
    if (!LayoutFromFirstRow()) return false;
  }
  return ReadRow();
}

bool DrawFileReader::SplitFields(std::string_view line) {
  fields_.clear();
  fieldText_.clear();
  const char separator = file_.separator;
  std::size_t at = 0;
  while (true) {
    if (fields_.size() == static_cast<std::size_t>(kMaxDrawFields)) {
      return Fail(lineNumber_, "the line has more than " + std::to_string(kMaxDrawFields) +
                                   " fields; no row of draws has that many");
    }
    while (at < line.size() && line[at] != separator && IsBlank(line[at])) ++at;
    Field field{fieldText_.size(), 0};
    if (at < line.size() && line[at] == '"') {
      ++at;
      while (true) {
        if (at >= line.size()) return Fail(lineNumber_, "a quoted field is not closed");
        if (line[at] == '"') {
          if (at + 1 < line.size() && line[at + 1] == '"') {
            fieldText_ += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        fieldText_ += line[at++];
      }
      while (at < line.size() && line[at] != separator && IsBlank(line[at])) ++at;
      if (at < line.size() && line[at] != separator) {
        return Fail(lineNumber_, "text follows the closing quote of field " +
                                     std::to_string(fields_.size() + 1));
      }
    } else {
      const std::size_t next = line.find(separator, at);
      const std::size_t end = next == std::string_view::npos ? line.size() : next;
      fieldText_.append(Trimmed(line.substr(at, end - at)));
      at = end;
    }
    field.size = fieldText_.size() - field.offset;
    fields_.push_back(field);
    if (at >= line.size()) return true;
    ++at;  // the separator
  }
}

std::string_view DrawFileReader::FieldText(std::size_t column) const {
  const Field& field = fields_[column];
  return std::string_view(fieldText_).substr(field.offset, field.size);
}

bool DrawFileReader::ReadHeader() {
  Layout layout;
  std::optional<std::size_t> date;
  std::optional<std::size_t> numbers[kNumbersPerDraw];
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    const std::string_view name = FieldText(i);
    if (const int number = NumberColumnOf(name); number > 0) {
      auto& column = numbers[number - 1];
      if (column) {
        return Fail(lineNumber_, "columns " + std::to_string(*column + 1) + " and " +
                                     std::to_string(i + 1) + " both name number " +
                                     std::to_string(number));
      }
      column = i;
    } else if (!date && IsDateName(name)) {
      date = i;
    } else if (!name.empty()) {
      others.push_back(i);
    }
  }
  if (!date) {
    return Fail(lineNumber_,
                "neither a date nor a header naming the date column (Date, Draw Date, Datum...) "
                "was found; " +
                    std::string(kDateForms));
  }
  layout.dateColumn = *date;
  layout.fieldsNeeded = *date + 1;
  for (int j = 0; j < kNumbersPerDraw; ++j) {
    if (!numbers[j]) {
      const std::string n = std::to_string(j + 1);
      return Fail(lineNumber_, "the header names no column for number " + n + " (N" + n + ", Num" +
                                   n + ", Number drawn " + n + ", Z" + n + ", Ball " + n + ", " +
                                   n + ")");
    }
    layout.numberColumns[j] = *numbers[j];
    layout.fieldsNeeded = std::max(layout.fieldsNeeded, *numbers[j] + 1);
  }
  for (std::size_t i : others) file_.leftOutColumns.push_back(Escaped(FieldText(i)));
  file_.hasHeader = true;
  layout_ = layout;
  return true;
}

bool DrawFileReader::LayoutFromFirstRow() {
  Layout layout;
  std::size_t column = 0;
  while (ReadDate(FieldText(column), DateOrder::DayFirst).kind == DateReading::Kind::NotADate) {
    ++column;
  }
  layout.dateColumn = column;
  int found = 0;
  std::vector<bool> used(fields_.size(), false);
  used[column] = true;
  for (std::size_t i = column + 1; i < fields_.size() && found < kNumbersPerDraw; ++i) {
    if (WholeNumber(FieldText(i))) {
      layout.numberColumns[found++] = i;
      used[i] = true;
    }
  }
  if (found < kNumbersPerDraw) {
    return Fail(lineNumber_, "the date is in column " + std::to_string(column + 1) + ", and only " +
                                 std::to_string(found) +
                                 " columns of whole numbers follow it; a draw has six numbers");
  }
  layout.fieldsNeeded = layout.numberColumns[kNumbersPerDraw - 1] + 1;
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    if (!used[i]) file_.leftOutColumns.push_back("column " + std::to_string(i + 1));
  }
  layout_ = layout;
  return true;
}

bool DrawFileReader::ReadRow() {
  const Layout& layout = *layout_;
  if (fields_.size() < layout.fieldsNeeded) {
    return Fail(lineNumber_, "the line has " + std::to_string(fields_.size()) +
                                 (fields_.size() == 1 ? " field" : " fields") + " separated by " +
                                 SeparatorName(file_.separator) + "s; the draw needs " +
                                 std::to_string(layout.fieldsNeeded));
  }
  DatedDraw draw;
  const std::string_view dateText = FieldText(layout.dateColumn);
  const DateReading reading = ReadDate(dateText, options_.dateOrder);
  switch (reading.kind) {
    case DateReading::Kind::NotADate:
      return Fail(lineNumber_, "the date " + Quoted(dateText) + " is not a date; " + kDateForms);
    case DateReading::Kind::Fault:
      Fail(lineNumber_, reading.fault);
      error_->needsDateOrder = reading.ambiguous;
      return false;
    case DateReading::Kind::Date:
      break;
  }
  // Without a given order, a date with slashes is read in its only possible reading, and all of
  // them must agree: a file does not change its order half way.
  if (reading.slashOrder != DateOrder::Unknown && options_.dateOrder == DateOrder::Unknown) {
    if (slashOrder_ == DateOrder::Unknown) {
      slashOrder_ = reading.slashOrder;
      slashOrderLine_ = lineNumber_;
    } else if (reading.slashOrder != slashOrder_) {
      Fail(lineNumber_, Quoted(dateText) + " is a day only as " +
                            std::string(OrderName(reading.slashOrder)) + ", while line " +
                            std::to_string(slashOrderLine_) + " is one only as " +
                            std::string(OrderName(slashOrder_)));
      error_->needsDateOrder = true;
      return false;
    }
  }
  draw.date = reading.date;
  for (std::size_t j = 0; j < kNumbersPerDraw; ++j) {
    const std::string_view text = FieldText(layout.numberColumns[j]);
    auto which = [j] { return "number " + std::to_string(j + 1); };
    const std::optional<int> number = WholeNumber(text);
    if (!number) return Fail(lineNumber_, which() + " " + Quoted(text) + " is not a whole number");
    if (*number < 1 || *number > kHighestNumber) {
      return Fail(lineNumber_,
                  which() + " is " + std::to_string(*number) + "; the numbers are 1 to 49");
    }
    for (std::size_t k = 0; k < j; ++k) {
      if (draw.numbers[k] == *number) {
        return Fail(lineNumber_, "the number " + std::to_string(*number) + " appears twice");
      }
    }
    draw.numbers[j] = static_cast<std::uint8_t>(*number);
  }
  DrawFileRows& rows = file_.rows;
  if (!rows.empty()) {
    const DrawFileRow last = rows.back();
    const DatedDraw previous = last.Dated();
    if (draw.date == previous.date) {
      return Fail(lineNumber_, "the date " + PlainDateText(draw.date) + " is the date of line " +
                                   std::to_string(last.line) + " too; a day has one draw");
    }
    if (rows.size() == 1) file_.newestFirst = draw.date < previous.date;
    if ((draw.date < previous.date) != file_.newestFirst) {
      return Fail(lineNumber_, "the date " + PlainDateText(draw.date) + " is " +
                                   (file_.newestFirst ? "after" : "before") + " " +
                                   PlainDateText(previous.date) + " of line " +
                                   std::to_string(last.line) + "; the rows must run " +
                                   (file_.newestFirst ? "newest" : "oldest") +
                                   " first, as the file's first rows do");
    }
  }
  if (rows.size() == static_cast<std::size_t>(kMaxDrawFileDraws)) {
    return Fail(lineNumber_, "the file holds more than " + std::to_string(kMaxDrawFileDraws) +
                                 " draws; no game has drawn that many");
  }
  rows.push_back(
      DrawFileRow{static_cast<std::int32_t>(DayNumber(draw.date)), lineNumber_, draw.numbers});
  return true;
}

DrawFileResult ReadDrawText(std::string_view text, DrawFileOptions options) {
  DrawFileReader reader(options);
  reader.Feed(text);
  return reader.Finish();
}

DrawFileResult ReadDrawStream(std::istream& in, DrawFileOptions options) {
  DrawFileReader reader(options);
  std::string chunk(kReadChunk, '\0');
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > 0 && !reader.Feed(std::string_view(chunk).substr(0, got))) break;
  }
  if (in.bad()) return DrawFileError{0, "the file could not be read"};
  return reader.Finish();
}

DrawHistory TakeHistory(DrawFile& file) {
  DrawFileRows::Columns columns = file.rows.TakeColumns();
  return DrawHistory::FromDatedArchive(std::move(columns.numbers), columns.days);
}

std::optional<DrawFileError> CheckNewHistorySize(const DrawFile& file) {
  const auto count = static_cast<int>(file.rows.size());
  if (count >= kRingSize) return std::nullopt;
  return DrawFileError{0, "the file holds " + std::to_string(count) +
                              (count == 1 ? " draw" : " draws") +
                              "; a new history needs at least " + std::to_string(kRingSize) +
                              ", the two years of draws that the recent periods are counted in"};
}

std::string DrawFileErrorText(const DrawFileError& error) {
  if (error.line == 0) return error.message;
  return "line " + std::to_string(error.line) + ": " + error.message;
}

}  // namespace lotto
