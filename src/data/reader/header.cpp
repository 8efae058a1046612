// The header names and the layouts made from a header or from a first row.
#include "data/reader/header.h"

#include <algorithm>
#include <optional>

#include "data/reader/date_forms.h"
#include "data/reader/text.h"

namespace lotto::reader {
namespace {

// Header names, compared after NormalName: the date column, and the prefixes that a number
// column's 1 to 6 follows ("n1", "Number drawn 1", "Z1", "Ball 1", or "1" alone).
constexpr std::array<std::string_view, 9> kDateNames = {
    "date",  "drawdate", "drawingdate",   "dateofdraw", "datum",
    "fecha", "data",     "ziehungsdatum", "drawndate"};
constexpr std::array<std::string_view, 10> kNumberPrefixes = {
    "", "n", "num", "number", "numberdrawn", "drawnnumber", "winningnumber", "z", "zahl", "ball"};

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

bool ReadsAsDate(std::string_view text) {
  return ReadDate(text, DateOrder::DayFirst).kind != DateReading::Kind::NotADate;
}

std::string NoNumberColumn(int j) {
  const std::string n = std::to_string(j + 1);
  return "the header names no column for number " + n + " (N" + n + ", Num" + n +
         ", Number drawn " + n + ", Z" + n + ", Ball " + n + ", " + n + ")";
}

}  // namespace

bool IsHeader(const Fields& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (ReadsAsDate(fields[i])) return false;
  }
  return true;
}

LayoutResult LayoutFromHeader(const Fields& header) {
  ColumnLayout layout;
  std::optional<std::size_t> date;
  std::optional<std::size_t> numbers[kNumbersPerDraw];
  std::vector<std::size_t> others;
  for (std::size_t i = 0; i < header.size(); ++i) {
    const std::string_view name = header[i];
    if (const int number = NumberColumnOf(name); number > 0) {
      auto& column = numbers[number - 1];
      if (column) {
        return "columns " + std::to_string(*column + 1) + " and " + std::to_string(i + 1) +
               " both name number " + std::to_string(number);
      }
      column = i;
    } else if (!date && IsDateName(name)) {
      date = i;
    } else if (!name.empty()) {
      others.push_back(i);
    }
  }
  if (!date) {
    return "neither a date nor a header naming the date column (Date, Draw Date, Datum...) "
           "was found; " +
           std::string(kDateForms);
  }
  layout.dateColumn = *date;
  layout.fieldsNeeded = *date + 1;
  for (int j = 0; j < kNumbersPerDraw; ++j) {
    if (!numbers[j]) return NoNumberColumn(j);
    layout.numberColumns[j] = *numbers[j];
    layout.fieldsNeeded = std::max(layout.fieldsNeeded, *numbers[j] + 1);
  }
  for (std::size_t i : others) layout.leftOut.push_back(Escaped(header[i]));
  return layout;
}

LayoutResult LayoutFromFirstRow(const Fields& row) {
  ColumnLayout layout;
  std::size_t column = 0;
  while (!ReadsAsDate(row[column])) ++column;
  layout.dateColumn = column;
  int found = 0;
  std::vector<bool> used(row.size(), false);
  used[column] = true;
  for (std::size_t i = column + 1; i < row.size() && found < kNumbersPerDraw; ++i) {
    if (WholeNumber(row[i])) {
      layout.numberColumns[found++] = i;
      used[i] = true;
    }
  }
  if (found < kNumbersPerDraw) {
    return "the date is in column " + std::to_string(column + 1) + ", and only " +
           std::to_string(found) + " columns of whole numbers follow it; a draw has six numbers";
  }
  layout.fieldsNeeded = layout.numberColumns[kNumbersPerDraw - 1] + 1;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (!used[i]) layout.leftOut.push_back("column " + std::to_string(i + 1));
  }
  return layout;
}

}  // namespace lotto::reader
