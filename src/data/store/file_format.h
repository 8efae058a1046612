#pragma once
// The history file's format: its tables, the header that marks it as ours (the application id
// and the format number, SQLite's user_version), the statements that read and write it, and how
// a draw's numbers and date are kept in its columns. Every format this version can read has a
// FileFormat; format_upgrade.h brings an older one to kHistorySchemaVersion.
//
// Numbers are kept in six columns and dates as numbers YYYYMMDD, not blobs, so that the file can
// be read and repaired with any SQLite tool.

#include <sqlite3.h>

#include <optional>

#include "data/civil_date.h"
#include "data/draw.h"
#include "data/history_store.h"

namespace lotto::store {

// The first format: the same tables without dates; its draws are dated by the schedule.
inline constexpr int kUndatedSchemaVersion = 1;

// The SQL function of the load's own that takes each row of the draws (draw_rows.h).
inline constexpr const char* kTakeDrawFunction = "take_draw";

// What differs between the formats this version reads.
struct FileFormat {
  int version;
  bool dated;  // the draws and the change log keep each draw's date
  // Every draw in index order, each row handed to kTakeDrawFunction as its `loadArguments`
  // arguments: index, numbers[, date].
  const char* loadDraws;
  int loadArguments;
  // Every draw in index order as plain columns: index, six numbers[, date].
  const char* readDraws;
  // Every row of the change log, oldest first: index, six old numbers, six new, time[, date].
  const char* readChanges;
};
// The format of that version, or none when this version cannot read it.
const FileFormat* FormatOf(int version);

inline constexpr const char* kSelectDraw =
    "SELECT n1, n2, n3, n4, n5, n6 FROM draws WHERE draw_index = ?1";
inline constexpr const char* kLastIndex = "SELECT max(draw_index) FROM draws";
inline constexpr const char* kInsertDraw =
    "INSERT INTO draws (draw_index, n1, n2, n3, n4, n5, n6, draw_date)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
inline constexpr const char* kUpdateDraw =
    "UPDATE draws SET n1 = ?2, n2 = ?3, n3 = ?4, n4 = ?5, n5 = ?6, n6 = ?7 WHERE draw_index = ?1";
inline constexpr const char* kInsertChange =
    "INSERT INTO change_log (draw_index, old_n1, old_n2, old_n3, old_n4, old_n5, old_n6,"
    " new_n1, new_n2, new_n3, new_n4, new_n5, new_n6, changed_at, draw_date)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13,"
    " strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), ?14)";
// Every statement a save runs; preparing them at load proves the tables fit.
inline constexpr const char* kSaveStatements[] = {kSelectDraw, kLastIndex, kInsertDraw, kUpdateDraw,
                                                  kInsertChange};
// The current format's draws table, which the upgrade from the first format makes too.
extern const char* const kDrawsTable;

// Whether every CHECK constraint in the file's schema is one of the draws table as this version
// writes it (each draw's index at least 0, each number from 1 to 49), all of which a draw that
// the load takes (draw_rows.h) holds: then SQLite's check need not evaluate them on every row.
bool OnlyTheDrawsChecks(sqlite3* db);

// Checks the header of an open file: ours, and of a format this version reads. The format's
// version, or why not (Damaged for another program's file or an unknown format, NewerVersion).
StoreResult<int> CheckHeader(sqlite3* db);
// Writes the header and the empty tables of the current format into a new file (inside the
// caller's transaction); the SQLite code.
int CreateCurrentFormat(sqlite3* db);
// Sets the format number (inside the caller's transaction); the SQLite code.
int SetFormatVersion(sqlite3* db, int version);

// A date in the file: the number YYYYMMDD (19970301), which any SQLite tool shows as the date it
// is, in four bytes a draw.
sqlite3_int64 DateNumber(const CivilDate& date);

// A value as it was read with its SQLite type: a number 1 to 49, else 0; a date the program
// accepts, else none. A value of any type but INTEGER is never taken.
int NumberFrom(int type, sqlite3_int64 value);
std::optional<CivilDate> DateFrom(int type, sqlite3_int64 value);

// The same read from a row of a statement: the column's type first, then its value.
int NumberAt(sqlite3_stmt* row, int column);
std::optional<CivilDate> DateAt(sqlite3_stmt* row, int column);
Draw DrawAt(sqlite3_stmt* row, int firstColumn);

}  // namespace lotto::store
