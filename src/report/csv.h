// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// CSV as the report writes it: a header row, then one row per line, fields separated by commas
// and lines ended by a line feed. A field that holds a comma, a double quote or a line break is
// put in double quotes, with its quotes doubled; every other field stands as it is. The draw
// dates ("Saturday November  5, 1983") are the fields that need the quotes.

#include <charconv>
#include <concepts>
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

class CsvLine;

// A table given a row at a time, for tables too long to hold whole: the header, the number of
// rows, and the fields of row i written into its line.
struct CsvRows {
  CsvRow header;
  int count = 0;
  std::function<void(int, CsvLine&)> row;
};

// The text of a table's lines, written into room of its own that grows as it must: a field is
// formatted in place, so that a row of a long table costs no string a field.
class CsvWriter {
 public:
  void Line(const CsvRow& row);
  void Line(const CsvRows& rows, int i);

  std::string_view Text() const { return {room_.data(), size_}; }
  void Clear() { size_ = 0; }

 private:
  friend class CsvLine;
  // Where the next `bytes` bytes go; they count once Wrote is told where they end.
  char* Room(std::size_t bytes) {
    if (room_.size() - size_ < bytes) Grow(bytes);
    return room_.data() + size_;
  }
  void Grow(std::size_t bytes);
  void Wrote(const char* end) { size_ = static_cast<std::size_t>(end - room_.data()); }

  std::vector<char> room_;
  std::size_t size_ = 0;
};

// The fields of one line, each after a comma but the first.
class CsvLine {
 public:
  explicit CsvLine(CsvWriter& out) : out_(out) {}

  // The field as it stands in a line: quoted when it must be.
  void Text(std::string_view field);
  // `count` empty fields, as that many Text({}) write them, in one go: a long table's rows of
  // draws without extras write three a row.
  void EmptyFields(int count);

  // Written in place: these are most of a long table's fields.
  template <std::integral Integer>
  void Number(Integer value) {
    constexpr std::size_t kLongest = 20;  // "-9223372036854775808"
    char* at = out_.Room(1 + kLongest);
    if (!first_) *at++ = ',';
    first_ = false;
    out_.Wrote(std::to_chars(at, at + kLongest, value).ptr);
  }

 private:
  CsvWriter& out_;
  bool first_ = true;
};

// The whole table, header first, as CsvText of a table writes it.
std::string CsvText(const CsvRows& rows);

// The fields of one line as CsvText writes them (without its line feed): quotes taken off and
// doubled quotes made single.
CsvRow CsvFields(std::string_view line);
// A table given a row at a time held whole, for a short one that is read field by field.
CsvTable WholeTable(const CsvRows& rows);

// A decimal with exactly `places` places, rounded; a value that rounds to zero is written
// without a minus sign, and a value that is not a finite number as an empty field.
std::string DecimalField(double value, int places);

}  // namespace lotto
