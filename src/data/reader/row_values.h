// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One row's values read from its fields and checked on their own: each draw's six numbers (six
// different whole numbers 1 to 49, in the drawn order) and its bonus number (1 to 49, not one of
// the six), the extra digit (0 to 9), the game's draw number, the sequence number, and each
// prize class's winners and payout. An empty field of a value that a draw may lack gives none;
// so does a row that ends before the field. A row's second draw is there when any of its six
// numbers is.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "data/draw_file_reader.h"
#include "data/reader/dialect.h"
#include "data/reader/header.h"

namespace lotto::reader {

struct DrawValues {
  Draw numbers{};
  std::uint8_t bonus = kNoBonus;
};

struct RowValues {
  std::array<DrawValues, kMaxDrawsARow> draws{};
  int drawCount = 1;
  std::int8_t extra = kNoExtra;
  std::int32_t drawNumber = kNoDrawNumber;
  std::int32_t sequence = 0;
  std::array<DrawFilePrize, kMaxPrizeClasses> prizes{};
  int prizeCount = 0;

  // As before the first row, the prizes left as they are: they are read anew for a row.
  void Clear() {
    for (DrawValues& draw : draws) draw.bonus = kNoBonus;
    drawCount = 1;
    extra = kNoExtra;
    drawNumber = kNoDrawNumber;
    sequence = 0;
    prizeCount = 0;
  }
};

struct ValueFault {
  std::string message;
  bool moreNumbers = false;  // a number 50 to 99: the row is of a game of more numbers than 49
};

// The values, or the first fault among them.
std::optional<ValueFault> ReadRowValues(const Fields& fields, const ColumnLayout& layout,
                                        RowValues& values);

}  // namespace lotto::reader
