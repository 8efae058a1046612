// SPDX-License-Identifier: GPL-3.0-or-later
// The game a draw file's columns make plain, from the names its header gives them.
#include <array>
#include <string>
#include <string_view>

#include "data/draw_file_reader.h"
#include "data/games.h"
#include "data/reader/text.h"

namespace lotto {
namespace {

struct NamedColumn {
  std::string_view name;  // lower case, one space between words
  std::string_view game;
};

// Each a column that only that game's own file has.
constexpr std::array<NamedColumn, 8> kGameColumns{{
    {"superzahl", "germany-6aus49"},
    {"sz", "germany-6aus49"},
    {"zusatzzahl", "germany-6aus49"},
    {"product", "canada-649"},
    {"sequence number", "canada-649"},
    {"ball set", "uk-lotto"},
    {"machine", "uk-lotto"},
    {"raffles", "uk-lotto"},
}};

// The name in lower case, its blanks and underscores each one space.
std::string Plain(std::string_view name) {
  std::string plain;
  for (const char c : reader::Trimmed(name)) {
    const bool blank = reader::IsBlank(c) || c == '_';
    if (blank && (plain.empty() || plain.back() == ' ')) continue;
    plain += blank ? ' ' : reader::Lower(c);
  }
  while (!plain.empty() && plain.back() == ' ') plain.pop_back();
  return plain;
}

}  // namespace

std::string_view GameOfFile(const DrawFile& file) {
  if (file.drawsARow == 2) return "czech-sportka";
  if (!file.hasHeader) return kPlainGame;
  for (const DrawFileColumn& column : file.otherColumns) {
    const std::string plain = Plain(column.name);
    for (const NamedColumn& named : kGameColumns) {
      if (plain == named.name) return named.game;
    }
  }
  return kPlainGame;
}

}  // namespace lotto
