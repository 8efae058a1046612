// SPDX-License-Identifier: GPL-3.0-or-later
// RecoverDraws: what can still be read of a saved file that cannot be loaded, through SQLite
// and from the file's pages, whichever finds more.
#include "data/draw_calendar.h"
#include "data/history_store.h"
#include "data/store/connection.h"
#include "data/store/draw_rows.h"
#include "data/store/file_format.h"
#include "data/store/file_system.h"
#include "data/store/hot_journal.h"
#include "data/store/messages.h"
#include "data/store/page_recovery.h"

namespace lotto {
namespace fs = std::filesystem;
namespace {

// The row the statement stands on, with the schedule's date for a file without dates.
store::DrawRow RecoveredRow(sqlite3_stmt* row, const store::FileFormat& format,
                            sqlite3_int64 place) {
  store::DrawRow values;
  if (sqlite3_column_type(row, 0) == SQLITE_INTEGER) values.index = sqlite3_column_int64(row, 0);
  values.numbers = store::DrawAt(row, 1);
  values.date = format.dated ? store::DateAt(row, 7)
                             : std::optional<CivilDate>(
                                   DateFromDayNumber(ScheduleDayNumberOf(static_cast<int>(place))));
  if (format.whole) values.extras = store::ExtrasAt(row, 8, values.numbers);
  return values;
}

// The draws SQLite's own reading gives, up to the first row it cannot read.
StoreResult<RecoveredDraws> RecoverThroughSqlite(const fs::path& file);

// The draws the file's pages hold, or nothing when its bytes cannot be read.
std::optional<RecoveredDraws> RecoverThroughPages(const fs::path& file) {
  store::PosixFileSystem system;
  std::vector<std::uint8_t> bytes;
  if (system.ReadBytes(file, bytes) != 0) return std::nullopt;
  std::vector<std::uint8_t> journal;
  const fs::path journalFile = JournalPathOf(file);
  if (system.Examine(journalFile).isRegular && system.ReadBytes(journalFile, journal) != 0) {
    journal.clear();
  }
  store::PageRecovery pages = store::RecoverFromPages(std::move(bytes), journal);
  RecoveredDraws recovered;
  recovered.draws = std::move(pages.draws);
  recovered.notes = std::move(pages.notes);
  recovered.fromPages = true;
  recovered.journalPlayedBack = pages.journalPlayedBack;
  return recovered;
}

}  // namespace

StoreResult<RecoveredDraws> RecoverDraws(const fs::path& file) {
  if (const store::PathInfo place = store::PosixFileSystem().Examine(file); !place.isRegular) {
    return StoreError{
        StoreError::Kind::Unreadable, file.string(),
        "it is not a file that can be read (" +
            (place.exists ? "it is " + store::WhatIsThere(place) : "there is no such file") + ")"};
  }
  StoreResult<RecoveredDraws> sqlite = RecoverThroughSqlite(file);
  std::optional<RecoveredDraws> pages = RecoverThroughPages(file);
  const std::size_t sqliteDraws = sqlite ? sqlite.Value().draws.size() : 0;
  // SQLite reads the file as it lies: with a hot journal beside it, that is a write caught half
  // done, and only the pages with the journal played back hold the draws as last committed.
  const bool pagesWin = pages && (pages->journalPlayedBack || pages->draws.size() > sqliteDraws);
  if (pagesWin && !pages->draws.empty()) return std::move(*pages);
  return sqlite;
}

namespace {

StoreResult<RecoveredDraws> RecoverThroughSqlite(const fs::path& file) {
  auto fail = [&file](std::string reason) {
    return StoreError{StoreError::Kind::Unreadable, file.string(), std::move(reason)};
  };
  auto opened = store::OpenAsItLies(file);
  if (!opened) return fail(opened.Error().reason);
  sqlite3* db = opened.Value().get();
  // Without the start-up check: the draws' table of the newest format that it fits.
  const store::FileFormat* format = nullptr;
  std::optional<store::Statement> select;
  for (int version = kHistorySchemaVersion; version >= store::kUndatedSchemaVersion; --version) {
    format = store::FormatOf(version);
    select.emplace(db, format->readDraws);
    if (select->Prepared()) break;
  }
  if (!select->Prepared()) {
    return fail("no table of draws could be read in it (" + store::LastMessage(db) + ")");
  }
  RecoveredDraws recovered;
  std::optional<CivilDate> previous;
  for (sqlite3_int64 expected = 0;; ++expected) {
    const int code = select->Step();
    if (code == SQLITE_DONE) break;
    if (code != SQLITE_ROW) {
      recovered.leftOut = store::RecoveryStopReason(expected + 1, store::SqliteReason(db, code));
      break;
    }
    const store::DrawRow row = RecoveredRow(select->Get(), *format, expected);
    if (const store::RowFault fault = store::CheckRow(row, expected, true, previous);
        fault != store::RowFault::None) {
      recovered.leftOut = store::RecoveryFaultReason(fault, expected + 1);
      break;
    }
    previous = row.date;
    recovered.draws.push_back({*row.date, row.numbers, row.extras.extras});
  }
  return recovered;
}

}  // namespace

}  // namespace lotto
