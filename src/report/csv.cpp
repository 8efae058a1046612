#include "report/csv.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace lotto {

namespace {

// One pass over the field: a search for any of the four characters costs one pass each.
bool NeedsQuotes(std::string_view text) {
  for (const char c : text) {
    if (c == ',' || c == '"' || c == '\r' || c == '\n') return true;
  }
  return false;
}

void AppendField(std::string& text, std::string_view field) {
  if (!NeedsQuotes(field)) {
    text += field;
    return;
  }
  text += '"';
  // The stretches between double quotes as they are, each quote doubled.
  std::size_t start = 0;
  for (std::size_t quote = field.find('"'); quote != std::string_view::npos;
       quote = field.find('"', start)) {
    text.append(field.substr(start, quote + 1 - start));
    text += '"';
    start = quote + 1;
  }
  text.append(field.substr(start));
  text += '"';
}

}  // namespace

std::string CsvField(std::string_view text) {
  std::string field;
  AppendField(field, text);
  return field;
}

void AppendCsvLine(std::string& text, const CsvRow& row) {
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) text += ',';
    AppendField(text, row[i]);
  }
  text += '\n';
}

std::string CsvText(const CsvTable& table) {
  std::string text;
  AppendCsvLine(text, table.header);
  for (const CsvRow& row : table.rows) AppendCsvLine(text, row);
  return text;
}

CsvTable TableOf(const CsvRows& rows) {
  CsvTable table{rows.header, {}};
  table.rows.reserve(static_cast<std::size_t>(std::max(rows.count, 0)));
  for (int i = 0; i < rows.count; ++i) {
    CsvRow row;
    rows.row(i, row);
    table.rows.push_back(std::move(row));
  }
  return table;
}

std::string DecimalField(double value, int places) {
  if (!std::isfinite(value)) return {};
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", places, value);
  std::string text = buffer;
  // "-0.00" says nothing that "0.00" does not.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

}  // namespace lotto
