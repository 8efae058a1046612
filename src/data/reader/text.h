// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small text helpers that every part of the draw file reader shares: the classes of the ASCII
// characters a draw file is made of, trimming a field, reading a whole number, and file text as
// a message quotes it (cut short, every byte that does not print written as \xNN).

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace lotto::reader {

inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Without the blanks and CRs at either end.
inline std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (IsBlank(text.front()) || text.front() == '\r')) text.remove_prefix(1);
  while (!text.empty() && (IsBlank(text.back()) || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Digits alone (blanks around them allowed), at most nine of them.
inline std::optional<int> WholeNumber(std::string_view text) {
  text = Trimmed(text);
  if (text.empty() || text.size() > 9) return std::nullopt;
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || value < 0) return std::nullopt;
  return value;
}

// Length of the valid UTF-8 sequence at the start of text, 0 when it is not one.
std::size_t Utf8Length(std::string_view text);

// File text as a message shows it: printable characters as they are, any other byte as \xNN,
// cut after 32 characters, so that a message stays one short line.
std::string Escaped(std::string_view text);
// The same in double quotes.
std::string Quoted(std::string_view text);

}  // namespace lotto::reader
