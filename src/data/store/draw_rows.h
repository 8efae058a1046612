#pragma once
// Reading the rows of an open file: every draw in one pass, checked row by row, and the change
// log; and the check of one row of the draws, which recovery shares.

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
  NotLater,       // its date is not later than the one before
};

// One row of the draws, each value taken only when it is of type INTEGER.
struct DrawRow {
  std::optional<sqlite3_int64> index;
  Draw numbers{};                 // 0 for a value that is not a number 1 to 49
  std::optional<CivilDate> date;  // none for a value that is not a date
};

// The first fault of the row at place `expected` in index order; `checkDate`: its date must be
// one, later than `previous`.
RowFault CheckRow(const DrawRow& row, sqlite3_int64 expected, bool checkDate,
                  const std::optional<CivilDate>& previous);

// Every draw of the file in one pass, checked row by row: the history (dated by the schedule for
// a format without dates), or the first faulty row as damage, or why the rows could not be read.
StoreResult<DrawHistory> ReadDraws(sqlite3* db, const FileFormat& format);

// Every row of the change log, oldest first.
StoreResult<std::vector<ChangeRecord>> ReadChangeRows(sqlite3* db, const FileFormat& format);

}  // namespace lotto::store
