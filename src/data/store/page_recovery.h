// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The draws of a damaged history read from its pages themselves, for recovery when SQLite's own
// reading stops early: it needs neither a readable schema nor a readable root page. A hot
// journal beside the file is played back onto a copy first (the file is never changed); every
// leaf cell that decodes as a row of the draws table and holds a valid draw is kept; where two
// cells hold one draw, the one the table's b-tree reaches wins, else the one that agrees with the
// latest change-log row for that draw. The draws come out in index order, which is the order of
// their dates and, on one date, of their places there; the fewest draws whose dates would fall
// back against the rest are told apart (a fault may change a date into another valid one). What
// was left out is told line by line: the runs of draws missing between those recovered (with the
// dates on either side), the rows that were no valid draws, the draws out of date order, the
// pages that could not be read, the conflicts.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "data/draw_history.h"

namespace lotto::store {

struct PageRecovery {
  std::vector<DatedDraw> draws;     // by index; their dates never fall back
  std::vector<std::int64_t> index;  // each draw's index in the damaged file
  std::vector<std::string> notes;   // what was left out, one line each
  bool journalPlayedBack = false;
};

// The recovery from the bytes of a file and of the journal beside it (empty for none).
PageRecovery RecoverFromPages(std::vector<std::uint8_t> file,
                              std::span<const std::uint8_t> journal);

}  // namespace lotto::store
