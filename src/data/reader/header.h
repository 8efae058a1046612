// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The header of a draw file: which column is what. A first line in which no field reads as a
// date names the columns, in any case and spacing, with or without accents:
//   the date            Date, Draw Date, Datum...
//   the six numbers     N1, Num1, Number Drawn 1, Z1, Zahl 1, Ball 1, 1. číslo, or 1 to 6
//   the bonus number    Bonus, Bonus Number, Bonus Ball, Zusatzzahl, ZZ, dodatkové číslo,
//                       Additional
//   the extra digit     Superzahl, SZ, Extra
//   the draw number     Draw Number, Draw Nr, Nr, Ziehung
//   the order of a date's draws   Sequence Number, Sequence
//   a prize class       its number after Klasse, Kl, Class..., and Winners, Gewinner, Anzahl...
//                       or Payout, Quote, Prize... ("Gewinner Kl. 1", "Class 1 Payout")
// A row holds two draws of its date when the numbers of a first and a second draw are named as
// such ("1. číslo 1. tah" ... "1. číslo 2. tah", "N1 Draw 2"). Without such a header the layout
// comes from the first row: its first date and the six whole numbers after it. Every other
// column is left out, named as the header names it or by its place.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/draw.h"
#include "data/draw_file_reader.h"
#include "data/reader/dialect.h"

namespace lotto::reader {

inline constexpr int kMaxDrawsARow = 2;
inline constexpr int kMaxPrizeClasses = 16;

struct DrawColumns {
  std::array<std::size_t, kNumbersPerDraw> numbers{};
  std::optional<std::size_t> bonus;
};

struct PrizeColumns {
  std::uint8_t prizeClass = 0;
  std::optional<std::size_t> winners;
  std::optional<std::size_t> payout;
};

struct ColumnLayout {
  std::size_t dateColumn = 0;
  std::array<DrawColumns, kMaxDrawsARow> draws{};
  int drawsARow = 1;
  std::optional<std::size_t> extra;
  std::optional<std::size_t> drawNumber;
  std::optional<std::size_t> sequence;
  std::vector<PrizeColumns> prizes;  // rising by class
  std::size_t fieldsNeeded = 0;      // the fields a row must have: the date and the first draw
  std::vector<DrawFileColumn> others;
};

// The layout, or what is wrong with the line it was looked for in.
using LayoutResult = std::variant<ColumnLayout, std::string>;

// No field of the line reads as a date.
bool IsHeader(const Fields& fields);

LayoutResult LayoutFromHeader(const Fields& header);
LayoutResult LayoutFromFirstRow(const Fields& row);

// What a header name says of its column.
struct ColumnName {
  DrawField field = DrawField::None;
  int number = 0;      // of the six, 1 to 6, when the column is one of them
  int draw = 0;        // the draw of the row it names, 1 or 2; 0 when it names none
  int prizeClass = 0;  // of Winners and Payout
  bool date = false;
};
ColumnName ReadColumnName(std::string_view header);

}  // namespace lotto::reader
