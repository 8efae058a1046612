// SPDX-License-Identifier: GPL-3.0-or-later
// The separator of a draw file and the splitting of its lines into fields.
#include "data/reader/dialect.h"

#include <algorithm>
#include <iterator>

#include "data/draw_file_reader.h"
#include "data/reader/text.h"

namespace lotto::reader {

std::optional<char> SeparatorOf(std::string_view line) {
  // A date's own comma ("Saturday, March 1, 1997;...") is outnumbered by the seven fields of a
  // draw.
  std::size_t counts[3] = {};
  constexpr char kSeparators[3] = {'\t', ';', ','};
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    for (int i = 0; i < 3 && !quoted; ++i) counts[i] += c == kSeparators[i] ? 1 : 0;
  }
  const auto most = std::max_element(std::begin(counts), std::end(counts));
  if (*most == 0) return std::nullopt;
  return kSeparators[most - std::begin(counts)];
}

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

Fields::Fields() {
  text_.reserve(kMaxDrawLineBytes);
  fields_.reserve(kMaxDrawFields);
}

bool Fields::AllEmpty() const {
  return std::all_of(fields_.begin(), fields_.end(),
                     [](const Field& field) { return field.size == 0; });
}

std::optional<std::string> Fields::SplitQuoted(std::string_view line, std::size_t& at,
                                               char separator) {
  ++at;
  while (true) {
    if (at >= line.size()) return "a quoted field is not closed";
    if (line[at] == '"') {
      if (at + 1 < line.size() && line[at + 1] == '"') {
        text_ += '"';
        at += 2;
        continue;
      }
      ++at;
      break;
    }
    text_ += line[at++];
  }
  while (at < line.size() && line[at] != separator && IsBlank(line[at])) ++at;
  if (at < line.size() && line[at] != separator) {
    return "text follows the closing quote of field " + std::to_string(fields_.size() + 1);
  }
  return std::nullopt;
}

std::optional<std::string> Fields::Split(std::string_view line, char separator) {
  fields_.clear();
  text_.clear();
  std::size_t at = 0;
  while (true) {
    if (fields_.size() == static_cast<std::size_t>(kMaxDrawFields)) {
      return "the line has more than " + std::to_string(kMaxDrawFields) +
             " fields; no row of draws has that many";
    }
    while (at < line.size() && line[at] != separator && IsBlank(line[at])) ++at;
    Field field{text_.size(), 0};
    if (at < line.size() && line[at] == '"') {
      if (auto fault = SplitQuoted(line, at, separator)) return fault;
    } else {
      const std::size_t next = line.find(separator, at);
      const std::size_t end = next == std::string_view::npos ? line.size() : next;
      text_.append(Trimmed(line.substr(at, end - at)));
      at = end;
    }
    field.size = text_.size() - field.offset;
    fields_.push_back(field);
    if (at >= line.size()) return std::nullopt;
    ++at;  // the separator
  }
}

}  // namespace lotto::reader
