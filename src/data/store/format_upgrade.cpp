// SPDX-License-Identifier: GPL-3.0-or-later
// The steps from each earlier format of the history file to the next, and the upgrade that runs
// them.
#include "data/store/format_upgrade.h"

#include <iterator>
#include <optional>
#include <string>

#include "data/store/connection.h"
#include "data/store/file_format.h"
#include "data/store/file_names.h"
#include "data/store/file_replace.h"

namespace lotto::store {
namespace fs = std::filesystem;
namespace {

using Kind = StoreError::Kind;

StoreError Failure(sqlite3* db, int code) { return SqliteError(Kind::Unreadable, db, code); }

// The schedule runs past 9999 after some 836 000 draws, and the dates rise: when the latest draw
// has no date the dated format can keep, the file cannot be dated.
std::optional<StoreError> DatesFitTheFile(const DrawHistory& history) {
  const int total = history.TotalDraws();
  if (IsValidDate(history.DateOf(total - 1))) return std::nullopt;
  return StoreError{Kind::Unreadable,
                    {},
                    "its draw " + std::to_string(total) +
                        " falls after December 31, 9999 on the schedule, so it has no date the "
                        "new format can keep"};
}

// The draws table of the second format, as the step from the first makes it.
constexpr const char* kDatedDrawsTable = R"sql(
CREATE TABLE draws (
  draw_index INTEGER PRIMARY KEY CHECK (draw_index >= 0),
  n1 INTEGER NOT NULL CHECK (n1 BETWEEN 1 AND 49),
  n2 INTEGER NOT NULL CHECK (n2 BETWEEN 1 AND 49),
  n3 INTEGER NOT NULL CHECK (n3 BETWEEN 1 AND 49),
  n4 INTEGER NOT NULL CHECK (n4 BETWEEN 1 AND 49),
  n5 INTEGER NOT NULL CHECK (n5 BETWEEN 1 AND 49),
  n6 INTEGER NOT NULL CHECK (n6 BETWEEN 1 AND 49),
  draw_date INTEGER NOT NULL
);
)sql";

// Format 1 to 2: every draw gets its date (the schedule's, which the program showed for it), and
// the change log a date column, filled from the draws.
std::optional<StoreError> DateEveryDraw(sqlite3* db, const DrawHistory& history) {
  int code = Exec(db, "ALTER TABLE draws RENAME TO undated_draws");
  if (code == SQLITE_OK) code = Exec(db, kDatedDrawsTable);
  if (code != SQLITE_OK) return Failure(db, code);
  {
    Statement insert(db,
                     "INSERT INTO draws (draw_index, n1, n2, n3, n4, n5, n6, draw_date)"
                     " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    if (!insert.Prepared()) return Failure(db, insert.Code());
    for (int index = 0; index < history.TotalDraws(); ++index) {
      insert.Reset();
      insert.BindInt(1, index);
      insert.BindDraw(2, history.ArchiveDraw(index));
      insert.BindInt(8, DateNumber(history.DateOf(index)));
      if (insert.Step() != SQLITE_DONE) return Failure(db, insert.Code());
    }
  }
  code = Exec(db, "DROP TABLE undated_draws; ALTER TABLE change_log ADD COLUMN draw_date INTEGER");
  if (code != SQLITE_OK) return Failure(db, code);
  Statement indices(db, "SELECT DISTINCT draw_index FROM change_log");
  Statement update(db, "UPDATE change_log SET draw_date = ?2 WHERE draw_index = ?1");
  if (!indices.Prepared()) return Failure(db, indices.Code());
  if (!update.Prepared()) return Failure(db, update.Code());
  while (indices.Step() == SQLITE_ROW) {
    const sqlite3_int64 index = sqlite3_column_int64(indices.Get(), 0);
    if (index < 0 || index > history.TotalDraws()) continue;
    update.Reset();
    update.BindInt(1, index);
    update.BindInt(2, DateNumber(history.DateOf(static_cast<int>(index))));
    if (update.Step() != SQLITE_DONE) return Failure(db, update.Code());
  }
  if (indices.Code() != SQLITE_DONE) return Failure(db, indices.Code());
  return std::nullopt;
}

// Format 2 to 3: the draws table gets the columns of a draw's bonus, extra digit and draw number
// (none for every draw so far) and their checks, which a table is given only when it is made;
// the change log gets the same columns for the old and the new draw; the tables of payouts and
// of the history's facts are added, empty: the history is plain, from no file named.
std::optional<StoreError> KeepWholeDraws(sqlite3* db, const DrawHistory&) {
  int code = Exec(db, "ALTER TABLE draws RENAME TO dated_draws");
  if (code == SQLITE_OK) code = Exec(db, kDrawsTable);
  if (code == SQLITE_OK) {
    code = Exec(db,
                "INSERT INTO draws (draw_index, n1, n2, n3, n4, n5, n6, draw_date)"
                " SELECT draw_index, n1, n2, n3, n4, n5, n6, draw_date FROM dated_draws"
                " ORDER BY draw_index;"
                "DROP TABLE dated_draws;"
                "ALTER TABLE change_log ADD COLUMN old_bonus INTEGER;"
                "ALTER TABLE change_log ADD COLUMN old_extra INTEGER;"
                "ALTER TABLE change_log ADD COLUMN old_draw_number INTEGER;"
                "ALTER TABLE change_log ADD COLUMN new_bonus INTEGER;"
                "ALTER TABLE change_log ADD COLUMN new_extra INTEGER;"
                "ALTER TABLE change_log ADD COLUMN new_draw_number INTEGER;");
  }
  if (code == SQLITE_OK) code = Exec(db, kPayoutsTable);
  if (code == SQLITE_OK) code = Exec(db, kFactsTable);
  if (code != SQLITE_OK) return Failure(db, code);
  return std::nullopt;
}

// One step from format `from` to `from` + 1.
struct FormatStep {
  int from;
  // Why a file cannot take the step, asked before anything is copied or changed; may be null.
  std::optional<StoreError> (*refusal)(const DrawHistory& history);
  // The step's changes, inside the upgrade's transaction.
  std::optional<StoreError> (*apply)(sqlite3* db, const DrawHistory& history);
};

constexpr FormatStep kSteps[] = {
    {kUndatedSchemaVersion, DatesFitTheFile, DateEveryDraw},
    {kDatedSchemaVersion, nullptr, KeepWholeDraws},
};

// The steps are in order from the first format, so step n is kSteps[n - 1].
static_assert(std::size(kSteps) == kHistorySchemaVersion - kUndatedSchemaVersion);

const FormatStep& StepFrom(int format) {
  return kSteps[static_cast<std::size_t>(format - kUndatedSchemaVersion)];
}

}  // namespace

StoreResult<fs::path> UpgradeToCurrent(FileSystem& fileSystem, sqlite3* db, const fs::path& file,
                                       int from, const DrawHistory& history) {
  for (int format = from; format < kHistorySchemaVersion; ++format) {
    if (StepFrom(format).refusal == nullptr) continue;
    if (auto refused = StepFrom(format).refusal(history)) return *refused;
  }
  int code = Exec(db, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return Failure(db, code);
  TransactionGuard transaction(db);
  auto version = ReadPragmaInt(db, "PRAGMA user_version");
  if (!version) return version.Error();
  if (version.Value() != from) {
    return StoreError{
        Kind::Unreadable,
        {},
        "another program changed the file while it was read; start the program again"};
  }
  auto copy = KeepCopyBeside(fileSystem, file, FormatCopyLabel(from));
  if (!copy) return copy.Error();
  for (int format = from; format < kHistorySchemaVersion; ++format) {
    if (auto failed = StepFrom(format).apply(db, history)) return *failed;
  }
  code = SetFormatVersion(db, kHistorySchemaVersion);
  if (code == SQLITE_OK) code = transaction.Commit();
  if (code != SQLITE_OK) {
    const StoreError error = Failure(db, code);
    transaction.Abandon();
    return error;
  }
  return copy;
}

}  // namespace lotto::store
