#pragma once
// CSV as the report writes it: a header row, then one row per line, fields separated by commas
// and lines ended by a line feed. A field that holds a comma, a double quote or a line break is
// put in double quotes, with its quotes doubled; every other field stands as it is. The draw
// dates ("Saturday November  5, 1983") are the fields that need the quotes.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lotto {

using CsvRow = std::vector<std::string>;

struct CsvTable {
  CsvRow header;
  std::vector<CsvRow> rows;
};

// The field as it stands in a line: quoted when it must be.
std::string CsvField(std::string_view text);

// The whole table, header first, every line ended by "\n".
std::string CsvText(const CsvTable& table);

// The row as one line, ended by "\n", after what `text` holds.
void AppendCsvLine(std::string& text, const CsvRow& row);

// A table given a row at a time, for tables too long to hold whole: the header, the number of
// rows, and how row i reads (its fields written over those of the row given, whose strings keep
// their room from row to row).
struct CsvRows {
  CsvRow header;
  int count = 0;
  std::function<void(int, CsvRow&)> row;
};

CsvTable TableOf(const CsvRows& rows);

// A decimal with exactly `places` places, rounded; a value that rounds to zero is written
// without a minus sign, and a value that is not a finite number as an empty field.
std::string DecimalField(double value, int places);

}  // namespace lotto
