// SPDX-License-Identifier: GPL-3.0-or-later
// The transaction of a save, the reading back after a failed commit, and the whole new file.
#include "data/store/save_protocol.h"

#include <map>
#include <string_view>

#include "data/store/connection.h"
#include "data/store/file_format.h"
#include "data/store/messages.h"

namespace lotto::store {
namespace fs = std::filesystem;
namespace {

// One log row; the statement is kInsertChange, prepared once for all rows of a save.
int InsertChange(Statement& insert, const DrawChange& change, const std::optional<Draw>& old,
                 const DrawExtras& oldExtras) {
  insert.Reset();
  insert.BindInt(1, change.archiveIndex);
  if (old) {
    insert.BindDraw(2, *old);
    insert.BindExtras(15, oldExtras);
  } else {
    insert.BindNulls(2, kNumbersPerDraw);
    insert.BindNulls(15, kExtrasColumns);
  }
  insert.BindDraw(8, change.numbers);
  insert.BindInt(14, DateNumber(change.date));
  insert.BindExtras(18, change.extras);
  return insert.Step() == SQLITE_DONE ? SQLITE_OK : insert.Code();
}

// The payouts of one draw; the statement is kInsertPayout.
int InsertPayouts(Statement& insert, int archiveIndex, const std::vector<ClassPayout>& payouts) {
  for (const ClassPayout& payout : payouts) {
    insert.Reset();
    insert.BindInt(1, archiveIndex);
    insert.BindInt(2, payout.prizeClass);
    insert.BindOptional(3, payout.winners >= 0, payout.winners);
    insert.BindOptional(4, payout.payoutCents >= 0, payout.payoutCents);
    if (insert.Step() != SQLITE_DONE) return insert.Code();
  }
  return SQLITE_OK;
}

// One fact set, or removed when its value is empty.
int WriteFact(sqlite3* db, const FactChange& fact) {
  Statement write(db, fact.value.empty() ? kClearFact : kSetFact);
  if (!write.Prepared()) return write.Code();
  write.BindText(1, fact.name);
  if (!fact.value.empty()) write.BindText(2, fact.value);
  return write.Step() == SQLITE_DONE ? SQLITE_OK : write.Code();
}

std::optional<std::string> WriteFacts(sqlite3* db, const std::vector<FactChange>& facts) {
  for (const FactChange& fact : facts) {
    if (const int code = WriteFact(db, fact); code != SQLITE_OK) return SqliteReason(db, code);
  }
  return std::nullopt;
}

// The statements of one save, prepared once for all its changes.
struct SaveStatements {
  explicit SaveStatements(sqlite3* db)
      : select(db, kSelectDraw),
        update(db, kUpdateDraw),
        insert(db, kInsertDraw),
        log(db, kInsertChange),
        payout(db, kInsertPayout) {}
  // The code of the first that could not be prepared, or SQLITE_OK.
  int Problem() const {
    for (const Statement* statement : {&select, &update, &insert, &log, &payout}) {
      if (!statement->Prepared()) return statement->Code();
    }
    return SQLITE_OK;
  }
  Statement select;
  Statement update;
  Statement insert;
  Statement log;
  Statement payout;
};

// A draw as the file holds it.
struct StoredDraw {
  Draw numbers{};
  DrawExtras extras{};
  friend bool operator==(const StoredDraw&, const StoredDraw&) = default;
};

// Draw `archiveIndex` as the file holds it, none when it holds no such draw; the SQLite code of
// a failed step in `code`.
std::optional<StoredDraw> ReadStored(Statement& select, int archiveIndex, int& code) {
  select.Reset();
  select.BindInt(1, archiveIndex);
  code = select.Step();
  if (code != SQLITE_ROW) return std::nullopt;
  StoredDraw stored{DrawAt(select.Get(), 0), {}};
  stored.extras = ExtrasAt(select.Get(), kNumbersPerDraw, stored.numbers).extras;
  return stored;
}

// Whether the file's last index is memory's, which an added draw needs.
std::optional<std::string> CheckEnd(sqlite3* db, int total) {
  Statement last(db, kLastIndex);
  if (last.Step() != SQLITE_ROW) return SqliteReason(db, last.Code());
  if (sqlite3_column_type(last.Get(), 0) != SQLITE_INTEGER ||
      sqlite3_column_int64(last.Get(), 0) != total - 1) {
    return kChangedElsewhere;
  }
  return std::nullopt;
}

// Writes one change; why not, when it fails. `endChecked`: the file's last index was found to
// be memory's, which an added draw needs once.
std::optional<std::string> WriteChange(sqlite3* db, SaveStatements& statements,
                                       const DrawHistory& history, const DrawChange& change,
                                       bool& endChecked) {
  const int total = history.TotalDraws();
  std::optional<StoredDraw> old;
  Statement* write = &statements.insert;
  if (change.archiveIndex < total) {
    // The file must still hold what the screens show, or the log would record wrong numbers.
    int code = SQLITE_OK;
    old = ReadStored(statements.select, change.archiveIndex, code);
    if (code != SQLITE_ROW && code != SQLITE_DONE) return SqliteReason(db, code);
    const StoredDraw shown{history.ArchiveDraw(change.archiveIndex),
                           history.ExtrasOf(change.archiveIndex)};
    if (!old || *old != shown) return kChangedElsewhere;
    write = &statements.update;
  } else if (!endChecked) {
    if (auto problem = CheckEnd(db, total)) return problem;
    endChecked = true;
  }
  write->Reset();
  write->BindInt(1, change.archiveIndex);
  write->BindDraw(2, change.numbers);
  if (write == &statements.insert) write->BindInt(8, DateNumber(change.date));
  write->BindExtras(9, change.extras);
  if (write->Step() != SQLITE_DONE) return SqliteReason(db, write->Code());
  int code =
      InsertChange(statements.log, change, old ? std::optional<Draw>(old->numbers) : std::nullopt,
                   old ? old->extras : DrawExtras{});
  if (code == SQLITE_OK && !old)
    code = InsertPayouts(statements.payout, change.archiveIndex, change.payouts);
  if (code != SQLITE_OK) return SqliteReason(db, code);
  return std::nullopt;
}

// The fact as the file holds it (empty when it holds none), or none when it could not be read.
std::optional<std::string> StoredFact(sqlite3* db, const char* name) {
  Statement select(db, "SELECT value FROM history_facts WHERE name = ?1");
  if (!select.Prepared()) return std::nullopt;
  select.BindText(1, name);
  const int code = select.Step();
  if (code == SQLITE_DONE) return std::string();
  if (code != SQLITE_ROW) return std::nullopt;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 0));
  return text != nullptr ? std::string(text) : std::string();
}

InFile ChangesInFile(const fs::path& file, const DrawHistory& history,
                     const std::vector<DrawChange>& changes, const std::vector<FactChange>& facts,
                     int busyTimeoutMs) {
  auto opened = OpenExisting(file, busyTimeoutMs);
  if (!opened) return InFile::Unknown;
  Statement select(opened.Value().get(), kSelectDraw);
  if (!select.Prepared()) return InFile::Unknown;
  int in = 0;
  int out = 0;
  for (const DrawChange& change : changes) {
    int code = SQLITE_OK;
    const std::optional<StoredDraw> stored = ReadStored(select, change.archiveIndex, code);
    if (code != SQLITE_ROW && code != SQLITE_DONE) return InFile::Unknown;
    const bool added = change.archiveIndex >= history.TotalDraws();
    if (stored == StoredDraw{change.numbers, change.extras}) {
      ++in;
    } else if (added ? !stored
                     : stored == StoredDraw{history.ArchiveDraw(change.archiveIndex),
                                            history.ExtrasOf(change.archiveIndex)}) {
      ++out;
    }
  }
  for (const FactChange& fact : facts) {
    const std::optional<std::string> stored = StoredFact(opened.Value().get(), fact.name);
    if (!stored) return InFile::Unknown;
    if (*stored == fact.value) {
      ++in;
    } else if (*stored == FactOf(history, fact.name)) {
      ++out;
    }
  }
  const int count = static_cast<int>(changes.size() + facts.size());
  return in == count ? InFile::Yes : out == count ? InFile::No : InFile::Unknown;
}

// The rows of a whole new file: the history's draws with the changes laid over them, then the
// added draws, straight from memory (a copy of a long history's draws and dates would double
// what the write holds).
std::optional<std::string> InsertAllDraws(sqlite3* db, const DrawHistory& history,
                                          const std::vector<DrawChange>& changes) {
  const int total = history.TotalDraws();
  std::map<int, const DrawChange*> replaced;
  std::vector<const DrawChange*> appended;
  for (const DrawChange& change : changes) {
    if (change.archiveIndex < total) {
      replaced[change.archiveIndex] = &change;
    } else {
      appended.push_back(&change);
    }
  }
  Statement insert(db, kInsertDraw);
  if (!insert.Prepared()) return SqliteReason(db, insert.Code());
  const std::size_t rows = static_cast<std::size_t>(total) + appended.size();
  for (std::size_t index = 0; index < rows; ++index) {
    const auto archiveIndex = static_cast<int>(index);
    const DrawChange* change = nullptr;
    if (archiveIndex < total) {
      const auto found = replaced.find(archiveIndex);
      if (found != replaced.end()) change = found->second;
    } else {
      change = appended[index - static_cast<std::size_t>(total)];
    }
    const CivilDate date = archiveIndex < total ? history.DateOf(archiveIndex) : change->date;
    if (!IsValidDate(date)) {
      return "draw " + std::to_string(index + 1) +
             " has no date from January 1, 1901 to December 31, 9999, which the file can hold";
    }
    insert.Reset();
    insert.BindInt(1, static_cast<sqlite3_int64>(index));
    insert.BindDraw(2, change != nullptr ? change->numbers : history.ArchiveDraw(archiveIndex));
    insert.BindInt(8, DateNumber(date));
    insert.BindExtras(9, change != nullptr ? change->extras : history.ExtrasOf(archiveIndex));
    if (insert.Step() != SQLITE_DONE) return SqliteReason(db, insert.Code());
  }
  return std::nullopt;
}

// The payouts of a whole new file: the history's, then those of the added draws.
std::optional<std::string> InsertAllPayouts(sqlite3* db, const DrawHistory& history,
                                            const std::vector<DrawChange>& changes) {
  Statement insert(db, kInsertPayout);
  if (!insert.Prepared()) return SqliteReason(db, insert.Code());
  for (const auto& [index, payouts] : history.Payouts()) {
    if (const int code = InsertPayouts(insert, index, payouts); code != SQLITE_OK) {
      return SqliteReason(db, code);
    }
  }
  for (const DrawChange& change : changes) {
    if (change.archiveIndex < history.TotalDraws()) continue;
    if (const int code = InsertPayouts(insert, change.archiveIndex, change.payouts);
        code != SQLITE_OK) {
      return SqliteReason(db, code);
    }
  }
  return std::nullopt;
}

// The facts of a whole new file: the history's, with `facts` over them.
std::vector<FactChange> AllFacts(const DrawHistory& history, const std::vector<FactChange>& facts) {
  std::vector<FactChange> all;
  for (const char* name : {kGameFact, kSourceFact}) {
    FactChange fact{name, FactOf(history, name)};
    for (const FactChange& change : facts) {
      if (std::string_view(change.name) == name) fact.value = change.value;
    }
    if (!fact.value.empty()) all.push_back(std::move(fact));
  }
  return all;
}

}  // namespace

const std::string& FactOf(const DrawHistory& history, const char* name) {
  return std::string_view(name) == kGameFact ? history.Game() : history.SourceName();
}

CommitAttempt CommitChanges(sqlite3* db, const DrawHistory& history,
                            const std::vector<DrawChange>& changes,
                            const std::vector<FactChange>& facts) {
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
  if (auto failed = WriteFacts(db, facts)) {
    attempt.reason = *failed;
    return attempt;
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
                const std::vector<DrawChange>& changes, const std::vector<FactChange>& facts,
                int busyTimeoutMs) {
  InFile found = InFile::Unknown;
  for (int attempt = 0; attempt < 3 && found == InFile::Unknown; ++attempt) {
    found = ChangesInFile(file, history, changes, facts, busyTimeoutMs);
  }
  return found;
}

std::optional<std::string> WriteWholeFile(const fs::path& path, const DrawHistory& history,
                                          const std::vector<DrawChange>& changes,
                                          const std::vector<FactChange>& facts, int busyTimeoutMs) {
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
  if (auto failed = InsertAllPayouts(db, history, changes)) return failed;
  if (auto failed = WriteFacts(db, AllFacts(history, facts))) return failed;
  Statement log(db, kInsertChange);
  if (!log.Prepared()) return SqliteReason(db, log.Code());
  const int total = history.TotalDraws();
  for (const DrawChange& change : changes) {
    std::optional<Draw> old;
    DrawExtras oldExtras;
    if (change.archiveIndex < total) {
      old = history.ArchiveDraw(change.archiveIndex);
      oldExtras = history.ExtrasOf(change.archiveIndex);
    }
    code = InsertChange(log, change, old, oldExtras);
    if (code != SQLITE_OK) return SqliteReason(db, code);
  }
  code = transaction.Commit();
  if (code != SQLITE_OK) return SqliteReason(db, code);
  return std::nullopt;
}

}  // namespace lotto::store
