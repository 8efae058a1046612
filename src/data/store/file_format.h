// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history file's format: its tables, the header that marks it as ours (the application id
// and the format number, SQLite's user_version), the statements that read and write it, and how
// a draw's numbers and date are kept in its columns. Every format this version can read has a
// FileFormat; format_upgrade.h brings an older one to kHistorySchemaVersion.
//
// Numbers are kept in six columns and dates as numbers YYYYMMDD, not blobs, so that the file can
// be read and repaired with any SQLite tool. The current format (3) keeps beside them each draw's
// bonus number, extra digit and the game's draw number (NULL where the draw has none); several
// draws on one date are consecutive rows, their place on the date their order; each draw's prize
// classes' winners and payouts in a table of their own; and the history's facts (its game, the
// file it was last imported from) as named values.

#include <sqlite3.h>

#include <cstddef>
#include <optional>

#include "data/civil_date.h"
#include "data/draw.h"
#include "data/history_store.h"

namespace lotto::store {

// The first format: the same tables without dates; its draws are dated by the schedule.
inline constexpr int kUndatedSchemaVersion = 1;
// The second format: each draw's date, but nothing of a draw beside its numbers, one draw a date.
inline constexpr int kDatedSchemaVersion = 2;

// The SQL function of the load's own that takes each row of the draws (draw_rows.h).
inline constexpr const char* kTakeDrawFunction = "take_draw";

// What differs between the formats this version reads.
struct FileFormat {
  int version;
  bool dated;  // the draws and the change log keep each draw's date
  // The draws and the change log keep each draw's bonus, extra digit and draw number, and the
  // file has the tables of payouts and of the history's facts.
  bool whole;
  // Every draw in index order, each row handed to kTakeDrawFunction as its `loadArguments`
  // arguments: index, numbers[, date[, bonus, extra, draw number]].
  const char* loadDraws;
  int loadArguments;
  // Every draw in index order as plain columns: index, six numbers[, date[, bonus, extra, draw
  // number]].
  const char* readDraws;
  // Every row of the change log, oldest first: index, six old numbers, six new, time[, date[,
  // old bonus, extra and draw number, new bonus, extra and draw number]].
  const char* readChanges;
};
// The format of that version, or none when this version cannot read it.
const FileFormat* FormatOf(int version);

// The columns of a draw's extras, in this order after its numbers and date in kSelectDraw,
// kInsertDraw and kUpdateDraw.
inline constexpr int kExtrasColumns = 3;

inline constexpr const char* kSelectDraw =
    "SELECT n1, n2, n3, n4, n5, n6, bonus, extra, draw_number FROM draws WHERE draw_index = ?1";
inline constexpr const char* kLastIndex = "SELECT max(draw_index) FROM draws";
inline constexpr const char* kInsertDraw =
    "INSERT INTO draws (draw_index, n1, n2, n3, n4, n5, n6, draw_date, bonus, extra, draw_number)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
inline constexpr const char* kUpdateDraw =
    "UPDATE draws SET n1 = ?2, n2 = ?3, n3 = ?4, n4 = ?5, n5 = ?6, n6 = ?7, bonus = ?9,"
    " extra = ?10, draw_number = ?11 WHERE draw_index = ?1";
inline constexpr const char* kInsertChange =
    "INSERT INTO change_log (draw_index, old_n1, old_n2, old_n3, old_n4, old_n5, old_n6,"
    " new_n1, new_n2, new_n3, new_n4, new_n5, new_n6, changed_at, draw_date, old_bonus,"
    " old_extra, old_draw_number, new_bonus, new_extra, new_draw_number)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13,"
    " strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), ?14, ?15, ?16, ?17, ?18, ?19, ?20)";
inline constexpr const char* kInsertPayout =
    "INSERT OR REPLACE INTO payouts (draw_index, prize_class, winners, payout_cents)"
    " VALUES (?1, ?2, ?3, ?4)";
inline constexpr const char* kSelectPayouts =
    "SELECT draw_index, prize_class, winners, payout_cents FROM payouts"
    " ORDER BY draw_index, prize_class";
inline constexpr const char* kSetFact =
    "INSERT OR REPLACE INTO history_facts (name, value) VALUES (?1, ?2)";
inline constexpr const char* kClearFact = "DELETE FROM history_facts WHERE name = ?1";
inline constexpr const char* kSelectFacts = "SELECT name, value FROM history_facts";
// Every statement a save runs; preparing them at load proves the tables fit.
inline constexpr const char* kSaveStatements[] = {
    kSelectDraw,   kLastIndex, kInsertDraw, kUpdateDraw,  kInsertChange,
    kInsertPayout, kSetFact,   kClearFact,  kSelectFacts, kSelectPayouts};

// The names of the history's facts.
inline constexpr const char* kGameFact = "game";
inline constexpr const char* kSourceFact = "source";
// A fact longer than this is no name of a game or a file.
inline constexpr std::size_t kLongestFact = 4096;
// The prize classes a payout row may name.
inline constexpr int kMostPrizeClasses = 255;

// The current format's tables, which the upgrade from the format before makes too.
extern const char* const kDrawsTable;
extern const char* const kPayoutsTable;
extern const char* const kFactsTable;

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

// A draw's extras as they were read, each value NULL for none: the extras, or the first that is
// not one (of another type, or out of its range; a bonus among the six does not fit either).
struct ExtrasRead {
  DrawExtras extras;
  bool bonusFits = true;
  bool extraFits = true;
  bool drawNumberFits = true;
};
ExtrasRead ExtrasFrom(const Draw& numbers, const int types[kExtrasColumns],
                      const sqlite3_int64 values[kExtrasColumns]);

// The same read from a row of a statement: the column's type first, then its value.
int NumberAt(sqlite3_stmt* row, int column);
std::optional<CivilDate> DateAt(sqlite3_stmt* row, int column);
Draw DrawAt(sqlite3_stmt* row, int firstColumn);
ExtrasRead ExtrasAt(sqlite3_stmt* row, int firstColumn, const Draw& numbers);

}  // namespace lotto::store
