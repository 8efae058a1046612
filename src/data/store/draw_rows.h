// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading the rows of an open file: every draw in one pass, and the change log. The draws are
// the start-up's longest work, so they come through SQLite without a call per value: the load's
// statement hands each row to an SQL function of the store's own (kTakeDrawFunction), whose
// arguments are the row's values as SQLite holds them, and the function checks the type of each
// value, reads it, checks the row and adds the draw. The per-column calls (sqlite3_column_type
// and sqlite3_column_int64, which enter and leave the connection's mutex and check for a failed
// allocation each time) cost about a third of the load; a value of any type but INTEGER is
// still refused exactly as before.

#include <sqlite3.h>

#include <optional>
#include <vector>

#include "data/civil_date.h"
#include "data/draw.h"
#include "data/draw_history.h"
#include "data/history_store.h"
#include "data/store/file_format.h"

namespace lotto::store {

// What is wrong with a row of the draws, checked in this order.
enum class RowFault {
  None,
  Missing,        // its index is not the next one (an earlier draw is missing)
  NotSixNumbers,  // not six different numbers from 1 to 49
  NoDate,         // no date the program accepts
  NotLater,       // its date is earlier than the one before (several draws may share a date)
  BadBonus,       // a bonus that is not a number 1 to 49 apart from the six
  BadExtra,       // an extra digit that is not 0 to 9
  BadDrawNumber,  // a draw number that is not a whole number 1 to 2147483647
};

// One row of the draws, each value taken only when it is of type INTEGER.
struct DrawRow {
  std::optional<sqlite3_int64> index;
  Draw numbers{};                 // 0 for a value that is not a number 1 to 49
  std::optional<CivilDate> date;  // none for a value that is not a date
  ExtrasRead extras;              // none in a format without them
};

// The first fault of the row at place `expected` in index order; `checkDate`: its date must be
// one, not earlier than `previous`.
RowFault CheckRow(const DrawRow& row, sqlite3_int64 expected, bool checkDate,
                  const std::optional<CivilDate>& previous);

// Every draw of the file in one pass, checked row by row: the history (dated by the schedule for
// a format without dates), or the first faulty row as damage, or why the rows could not be read.
StoreResult<DrawHistory> ReadDraws(sqlite3* db, const FileFormat& format);

// Every row of the change log, oldest first.
StoreResult<std::vector<ChangeRecord>> ReadChangeRows(sqlite3* db, const FileFormat& format);

// The payouts and the facts (game, source) of a file of a format that keeps them, into the
// history of its draws: none when every row is sound, else the damage of the first that is not.
std::optional<StoreError> ReadPayoutsAndFacts(sqlite3* db, const FileFormat& format,
                                              DrawHistory& history);

}  // namespace lotto::store
