// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialect of a draw file: which of comma, semicolon and tab separates its fields, found from
// its first line that holds one, and how a line splits into fields: a field may be quoted (a
// doubled quote inside stands for one), blanks around a field do not belong to it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lotto::reader {

// The one of comma, semicolon and tab that stands most often outside quotes, or nothing when
// none does.
std::optional<char> SeparatorOf(std::string_view line);

// "comma", "semicolon" or "tab".
std::string SeparatorName(char separator);

// The fields of one line, kept in one buffer that is reused from line to line.
class Fields {
 public:
  Fields();

  // Nothing when the line was split; else what is wrong with it.
  std::optional<std::string> Split(std::string_view line, char separator);

  std::size_t size() const { return fields_.size(); }
  std::string_view operator[](std::size_t column) const {
    const Field& field = fields_[column];
    return std::string_view(text_).substr(field.offset, field.size);
  }
  // Every field empty: a blank row, as a spreadsheet leaves below its data.
  bool AllEmpty() const;

 private:
  struct Field {
    std::size_t offset = 0;  // into text_
    std::size_t size = 0;
  };
  std::optional<std::string> SplitQuoted(std::string_view line, std::size_t& at, char separator);

  std::string text_;
  std::vector<Field> fields_;
};

}  // namespace lotto::reader
