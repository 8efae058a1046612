// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/csv.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace lotto {

namespace {

// The characters that put a field in quotes, looked up in one table: one pass over the field,
// one load a character.
constexpr std::array<bool, 256> kNeedsQuotes = [] {
  std::array<bool, 256> table{};
  for (const unsigned char c : {',', '"', '\r', '\n'}) table[c] = true;
  return table;
}();

bool NeedsQuotes(std::string_view text) {
  bool needs = false;
  for (const char c : text) needs |= kNeedsQuotes[static_cast<unsigned char>(c)];
  return needs;
}

}  // namespace

std::string CsvField(std::string_view text) {
  CsvWriter out;
  CsvLine(out).Text(text);
  return std::string(out.Text());
}

std::string CsvText(const CsvTable& table) {
  CsvWriter out;
  out.Line(table.header);
  for (const CsvRow& row : table.rows) out.Line(row);
  return std::string(out.Text());
}

void CsvWriter::Line(const CsvRow& row) {
  CsvLine line(*this);
  for (const std::string& field : row) line.Text(field);
  *Room(1) = '\n';
  ++size_;
}

void CsvWriter::Line(const CsvRows& rows, int i) {
  CsvLine line(*this);
  rows.row(i, line);
  *Room(1) = '\n';
  ++size_;
}

void CsvWriter::Grow(std::size_t bytes) { room_.resize(std::max(2 * room_.size(), size_ + bytes)); }

void CsvLine::Text(std::string_view field) {
  // The separator, the field and its quotes with every quote doubled.
  char* at = out_.Room(3 + 2 * field.size());
  if (!first_) *at++ = ',';
  first_ = false;
  if (!NeedsQuotes(field)) {
    out_.Wrote(std::copy(field.begin(), field.end(), at));
    return;
  }
  *at++ = '"';
  // The stretches between double quotes as they are, each quote doubled.
  for (std::size_t quote = field.find('"'); quote != std::string_view::npos;
       quote = field.find('"')) {
    at = std::copy_n(field.data(), quote + 1, at);
    *at++ = '"';
    field.remove_prefix(quote + 1);
  }
  at = std::copy(field.begin(), field.end(), at);
  *at++ = '"';
  out_.Wrote(at);
}

void CsvLine::EmptyFields(int count) {
  if (count <= 0) return;
  const auto commas = static_cast<std::size_t>(count) - (first_ ? 1 : 0);
  char* at = out_.Room(commas);
  out_.Wrote(std::fill_n(at, commas, ','));
  first_ = false;
}

std::string CsvText(const CsvRows& rows) {
  CsvWriter out;
  out.Line(rows.header);
  for (int i = 0; i < rows.count; ++i) out.Line(rows, i);
  return std::string(out.Text());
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

CsvRow CsvFields(std::string_view line) {
  CsvRow fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

CsvTable WholeTable(const CsvRows& rows) {
  CsvTable table{rows.header, {}};
  CsvWriter out;
  for (int i = 0; i < rows.count; ++i) {
    out.Clear();
    CsvLine line(out);
    rows.row(i, line);
    table.rows.push_back(CsvFields(out.Text()));
  }
  return table;
}

}  // namespace lotto
