// The transaction of a save, the reading back after a failed commit, and the whole new file.
#include "data/store/save_protocol.h"

#include <map>

#include "data/store/connection.h"
#include "data/store/file_format.h"
#include "data/store/messages.h"

namespace lotto::store {
namespace fs = std::filesystem;
namespace {

// One log row; the statement is kInsertChange, prepared once for all rows of a save.
int InsertChange(Statement& insert, const DrawChange& change, const std::optional<Draw>& old) {
  insert.Reset();
  insert.BindInt(1, change.archiveIndex);
  if (old) {
    insert.BindDraw(2, *old);
  } else {
    insert.BindNulls(2, kNumbersPerDraw);
  }
  insert.BindDraw(8, change.numbers);
  insert.BindInt(14, DateNumber(change.date));
  return insert.Step() == SQLITE_DONE ? SQLITE_OK : insert.Code();
}

// The statements of one save, prepared once for all its changes.
struct SaveStatements {
  explicit SaveStatements(sqlite3* db)
      : select(db, kSelectDraw),
        update(db, kUpdateDraw),
        insert(db, kInsertDraw),
        log(db, kInsertChange) {}
  // The code of the first that could not be prepared, or SQLITE_OK.
  int Problem() const {
    for (const Statement* statement : {&select, &update, &insert, &log}) {
      if (!statement->Prepared()) return statement->Code();
    }
    return SQLITE_OK;
  }
  Statement select;
  Statement update;
  Statement insert;
  Statement log;
};

// Writes one change; why not, when it fails. `endChecked`: the file's last index was found to
// be memory's, which an added draw needs once.
std::optional<std::string> WriteChange(sqlite3* db, SaveStatements& statements,
                                       const DrawHistory& history, const DrawChange& change,
                                       bool& endChecked) {
  const int total = history.TotalDraws();
  std::optional<Draw> old;
  Statement* write = &statements.insert;
  if (change.archiveIndex < total) {
    // The file must still hold what the screens show, or the log would record wrong numbers.
    Statement& select = statements.select;
    select.Reset();
    select.BindInt(1, change.archiveIndex);
    if (select.Step() == SQLITE_ROW) {
      old = DrawAt(select.Get(), 0);
    } else if (select.Code() != SQLITE_DONE) {
      return SqliteReason(db, select.Code());
    }
    if (!old || *old != history.ArchiveDraw(change.archiveIndex)) return kChangedElsewhere;
    write = &statements.update;
  } else if (!endChecked) {
    Statement last(db, kLastIndex);
    if (last.Step() != SQLITE_ROW) return SqliteReason(db, last.Code());
    if (sqlite3_column_type(last.Get(), 0) != SQLITE_INTEGER ||
        sqlite3_column_int64(last.Get(), 0) != total - 1) {
      return kChangedElsewhere;
    }
    endChecked = true;
  }
  write->Reset();
  write->BindInt(1, change.archiveIndex);
  write->BindDraw(2, change.numbers);
  if (write == &statements.insert) write->BindInt(8, DateNumber(change.date));
  if (write->Step() != SQLITE_DONE) return SqliteReason(db, write->Code());
  const int code = InsertChange(statements.log, change, old);
  if (code != SQLITE_OK) return SqliteReason(db, code);
  return std::nullopt;
}

InFile ChangesInFile(const fs::path& file, const DrawHistory& history,
                     const std::vector<DrawChange>& changes, int busyTimeoutMs) {
  auto opened = OpenExisting(file, busyTimeoutMs);
  if (!opened) return InFile::Unknown;
  Statement select(opened.Value().get(), kSelectDraw);
  if (!select.Prepared()) return InFile::Unknown;
  int in = 0;
  int out = 0;
  for (const DrawChange& change : changes) {
    select.Reset();
    select.BindInt(1, change.archiveIndex);
    const int code = select.Step();
    if (code != SQLITE_ROW && code != SQLITE_DONE) return InFile::Unknown;
    const std::optional<Draw> stored =
        code == SQLITE_ROW ? std::optional<Draw>(DrawAt(select.Get(), 0)) : std::nullopt;
    const bool added = change.archiveIndex >= history.TotalDraws();
    if (stored == change.numbers) {
      ++in;
    } else if (added ? !stored : stored == history.ArchiveDraw(change.archiveIndex)) {
      ++out;
    }
  }
  const int count = static_cast<int>(changes.size());
  return in == count ? InFile::Yes : out == count ? InFile::No : InFile::Unknown;
}

// The rows of a whole new file: the history's draws with the changes laid over them, then the
// added draws, straight from memory (a copy of a long history's draws and dates would double
// what the write holds).
std::optional<std::string> InsertAllDraws(sqlite3* db, const DrawHistory& history,
                                          const std::vector<DrawChange>& changes) {
  const int total = history.TotalDraws();
  std::map<int, Draw> replaced;
  std::vector<const DrawChange*> appended;
  for (const DrawChange& change : changes) {
    if (change.archiveIndex < total) {
      replaced[change.archiveIndex] = change.numbers;
    } else {
      appended.push_back(&change);
    }
  }
  Statement insert(db, kInsertDraw);
  if (!insert.Prepared()) return SqliteReason(db, insert.Code());
  const std::size_t rows = static_cast<std::size_t>(total) + appended.size();
  for (std::size_t index = 0; index < rows; ++index) {
    const auto archiveIndex = static_cast<int>(index);
    Draw numbers{};
    CivilDate date;
    if (archiveIndex < total) {
      const auto found = replaced.find(archiveIndex);
      numbers = found != replaced.end() ? found->second : history.ArchiveDraw(archiveIndex);
      date = history.DateOf(archiveIndex);
    } else {
      const DrawChange& change = *appended[index - static_cast<std::size_t>(total)];
      numbers = change.numbers;
      date = change.date;
    }
    if (!IsValidDate(date)) {
      return "draw " + std::to_string(index + 1) +
             " has no date from January 1, 1901 to December 31, 9999, which the file can hold";
    }
    insert.Reset();
    insert.BindInt(1, static_cast<sqlite3_int64>(index));
    insert.BindDraw(2, numbers);
    insert.BindInt(8, DateNumber(date));
    if (insert.Step() != SQLITE_DONE) return SqliteReason(db, insert.Code());
  }
  return std::nullopt;
}

}  // namespace

CommitAttempt CommitChanges(sqlite3* db, const DrawHistory& history,
                            const std::vector<DrawChange>& changes) {
  CommitAttempt attempt;
  int code = Exec(db, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) {
    attempt.reason = SqliteReason(db, code);
    return attempt;
  }
  TransactionGuard transaction(db);
  SaveStatements statements(db);
  if (const int problem = statements.Problem(); problem != SQLITE_OK) {
    attempt.reason = SqliteReason(db, problem);
    return attempt;
  }
  bool endChecked = false;
  for (const DrawChange& change : changes) {
    if (auto failed = WriteChange(db, statements, history, change, endChecked)) {
      attempt.reason = *failed;
      return attempt;
    }
  }
  attempt.committing = true;
  code = transaction.Commit();
  if (code != SQLITE_OK) {
    attempt.reason = SqliteReason(db, code);
    transaction.Abandon();
    return attempt;
  }
  attempt.committed = true;
  return attempt;
}

InFile ReadBack(const fs::path& file, const DrawHistory& history,
                const std::vector<DrawChange>& changes, int busyTimeoutMs) {
  InFile found = InFile::Unknown;
  for (int attempt = 0; attempt < 3 && found == InFile::Unknown; ++attempt) {
    found = ChangesInFile(file, history, changes, busyTimeoutMs);
  }
  return found;
}

std::optional<std::string> WriteWholeFile(const fs::path& path, const DrawHistory& history,
                                          const std::vector<DrawChange>& changes,
                                          int busyTimeoutMs) {
  auto opened = OpenExisting(path, busyTimeoutMs);
  if (!opened) return opened.Error().reason;
  sqlite3* db = opened.Value().get();
  if (auto problem = SetDurability(db)) return problem->reason;
  int code = Exec(db, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return SqliteReason(db, code);
  TransactionGuard transaction(db);
  code = CreateCurrentFormat(db);
  if (code != SQLITE_OK) return SqliteReason(db, code);
  if (auto failed = InsertAllDraws(db, history, changes)) return failed;
  Statement log(db, kInsertChange);
  if (!log.Prepared()) return SqliteReason(db, log.Code());
  const int total = history.TotalDraws();
  for (const DrawChange& change : changes) {
    std::optional<Draw> old;
    if (change.archiveIndex < total) old = history.ArchiveDraw(change.archiveIndex);
    code = InsertChange(log, change, old);
    if (code != SQLITE_OK) return SqliteReason(db, code);
  }
  code = transaction.Commit();
  if (code != SQLITE_OK) return SqliteReason(db, code);
  return std::nullopt;
}

}  // namespace lotto::store
