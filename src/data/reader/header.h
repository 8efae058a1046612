#pragma once
// The header of a draw file: which column is what. A first line in which no field reads as a
// date names the columns (the date as Date, Draw Date, Datum...; the six numbers as N1, Num1,
// Number Drawn 1, Z1, Ball 1 or 1 to 6, in any case and spacing); without such a line the
// layout comes from the first row: its first date and the six whole numbers after it. Every
// other column is left out, named as the header names it or by its place.

#include <array>
#include <cstddef>
#include <string>
#include <variant>
#include <vector>

#include "data/draw.h"
#include "data/reader/dialect.h"

namespace lotto::reader {

struct ColumnLayout {
  std::size_t dateColumn = 0;
  std::array<std::size_t, kNumbersPerDraw> numberColumns{};
  std::size_t fieldsNeeded = 0;  // the fields a row must have
  std::vector<std::string> leftOut;
};

// The layout, or what is wrong with the line it was looked for in.
using LayoutResult = std::variant<ColumnLayout, std::string>;

// No field of the line reads as a date.
bool IsHeader(const Fields& fields);

LayoutResult LayoutFromHeader(const Fields& header);
LayoutResult LayoutFromFirstRow(const Fields& row);

}  // namespace lotto::reader
