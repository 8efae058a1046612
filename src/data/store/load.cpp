// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up's readings of the history file and the verdict drawn from them.
#include "data/store/load.h"

#include "data/store/draw_rows.h"
#include "data/store/file_format.h"
#include "data/store/format_upgrade.h"
#include "data/store/messages.h"
#include "data/store/printable.h"
#include "data/store/quick_check.h"
#include "data/store/write_access.h"

namespace lotto::store {
namespace fs = std::filesystem;
namespace {

using Kind = StoreError::Kind;

StoreError Damage(std::string reason) { return StoreError{Kind::Damaged, {}, std::move(reason)}; }

// Whether the file has the tables a save of its format writes to (a file of an earlier format
// gets them when it is upgraded, so only its change log must be there).
std::optional<StoreError> CheckTables(sqlite3* db, const FileFormat& format) {
  if (format.version == kHistorySchemaVersion) {
    for (const char* sql : kSaveStatements) {
      if (Statement statement(db, sql); !statement.Prepared()) {
        return Damage("its tables are not those of saved draws (" + LastMessage(db) + ")");
      }
    }
  } else if (Statement log(db, "SELECT count(*) FROM change_log"); !log.Prepared()) {
    return Damage("its tables are not those of saved draws (" + LastMessage(db) + ")");
  }
  return std::nullopt;
}

// The checked history of the file, and its format version.
StoreResult<DrawHistory> ReadCheckedHistory(sqlite3* db, const fs::path& file, int& version) {
  // One read transaction, so that every check sees the same file.
  const int begin = Exec(db, "BEGIN");
  if (begin != SQLITE_OK) return CodeError(db, begin);
  TransactionGuard transaction(db);
  auto header = CheckHeader(db);
  if (!header) return header.Error();
  version = header.Value();
  const FileFormat& format = *FormatOf(version);
  QuickCheckBeside check(file);
  auto history = ReadDraws(db, format);
  if (auto problem = check.Result(db, history.Ok())) return *problem;
  if (!history) return history.Error();
  const int count = history.Value().TotalDraws();
  if (count < kRingSize) {
    return Damage("it holds " + std::to_string(count) + " draws, fewer than the latest " +
                  std::to_string(kRingSize) + " the analyses need");
  }
  if (auto problem = CheckTables(db, format)) return *problem;
  if (auto problem = ReadPayoutsAndFacts(db, format, history.Value())) return *problem;
  if (std::string violation = history.Value().InvariantViolation(); !violation.empty()) {
    return Damage(violation);
  }
  return history;
}

// One complete reading of the file on a connection of its own.
LoadedFile ReadOnce(FileSystem& fileSystem, const fs::path& file, int busyTimeoutMs) {
  LoadedFile attempt;
  auto opened = OpenExisting(file, busyTimeoutMs);
  if (!opened) {
    attempt.history = opened.Error();
    return attempt;
  }
  attempt.db = std::move(opened.Value());
  sqlite3* db = attempt.db.get();
  int version = kHistorySchemaVersion;
  attempt.history = ReadCheckedHistory(db, file, version);
  if (!attempt.history) return attempt;
  if (auto refusal = WriteRefusal(fileSystem, file, db)) {
    attempt.readable = std::move(attempt.history.Value());
    attempt.history = StoreError{Kind::ReadOnly, {}, *refusal};
    return attempt;
  }
  if (auto problem = SetDurability(db)) {
    attempt.history = *problem;
    return attempt;
  }
  if (version != kHistorySchemaVersion) {
    auto upgraded = UpgradeToCurrent(fileSystem, db, file, version, attempt.history.Value());
    if (!upgraded) {
      StoreError problem = upgraded.Error();
      problem.reason = UpgradeFailedReason(version, problem.reason);
      attempt.readable = std::move(attempt.history.Value());
      attempt.history = problem;
      return attempt;
    }
    attempt.upgradeCopy = upgraded.Value();
  }
  return attempt;
}

// What the place of the file holds, before SQLite opens it: none when it can be read.
std::optional<StoreError> CheckPlace(const PathInfo& place) {
  if (place.isLink && place.targetMissing) {
    return StoreError{Kind::Unreadable, {}, DanglingLinkReason(Printable(place.linkTarget))};
  }
  if (place.error != 0) {
    return StoreError{Kind::Unreadable, {}, SystemReason("it could not be reached", place.error)};
  }
  if (!place.isRegular) {
    return StoreError{Kind::Unreadable, {}, "it is " + WhatIsThere(place) + ", not a regular file"};
  }
  if (place.size == 0u) return StoreError{Kind::Damaged, {}, "it is empty (0 bytes)"};
  return std::nullopt;
}

// Damage is what the file holds, so a second reading on a fresh connection finds it again; a
// read error (a failing disk, a cable) that looked like damage does not repeat.
void ReadAgain(FileSystem& fileSystem, const fs::path& file, int busyTimeoutMs, LoadedFile& first) {
  StoreError problem = first.history.Error();
  first.db.reset();
  LoadedFile second = ReadOnce(fileSystem, file, busyTimeoutMs);
  if (second.history) {
    problem.kind = Kind::Unreadable;
    problem.reason = ReadingsDifferReason(problem.reason, std::nullopt);
    first.readable = std::move(second.history.Value());
  } else if (second.history.Error().kind != Kind::Damaged ||
             second.history.Error().reason != problem.reason) {
    problem = second.history.Error();
    if (problem.kind == Kind::Damaged) {
      problem.kind = Kind::Unreadable;
      problem.reason = ReadingsDifferReason({}, problem.reason);
    }
  }
  first.history = problem;
}

}  // namespace

LoadedFile LoadFile(FileSystem& fileSystem, const fs::path& file, int busyTimeoutMs) {
  const PathInfo place = fileSystem.Examine(file);
  if (!place.exists) {
    LoadedFile absent;
    absent.absent = true;
    return absent;
  }
  if (auto problem = CheckPlace(place)) {
    LoadedFile refused;
    refused.history = *problem;
    return refused;
  }
  LoadedFile first = ReadOnce(fileSystem, file, busyTimeoutMs);
  if (!first.history && !first.readable && first.history.Error().kind == Kind::Damaged) {
    ReadAgain(fileSystem, file, busyTimeoutMs, first);
  }
  return first;
}

}  // namespace lotto::store
