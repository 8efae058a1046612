#include "data/history_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include "data/builtin_history.h"

namespace lotto {
namespace fs = std::filesystem;
namespace {

using Kind = StoreError::Kind;

// Numbers are kept in six columns, not a blob, so that the file can be read and repaired with
// any SQLite tool; the checks repeat what the loader verifies anyway.
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE draws (
  draw_index INTEGER PRIMARY KEY CHECK (draw_index >= 0),
  n1 INTEGER NOT NULL CHECK (n1 BETWEEN 1 AND 49),
  n2 INTEGER NOT NULL CHECK (n2 BETWEEN 1 AND 49),
  n3 INTEGER NOT NULL CHECK (n3 BETWEEN 1 AND 49),
  n4 INTEGER NOT NULL CHECK (n4 BETWEEN 1 AND 49),
  n5 INTEGER NOT NULL CHECK (n5 BETWEEN 1 AND 49),
  n6 INTEGER NOT NULL CHECK (n6 BETWEEN 1 AND 49)
);
CREATE TABLE change_log (
  change_id INTEGER PRIMARY KEY,
  draw_index INTEGER NOT NULL,
  old_n1 INTEGER, old_n2 INTEGER, old_n3 INTEGER,
  old_n4 INTEGER, old_n5 INTEGER, old_n6 INTEGER,
  new_n1 INTEGER NOT NULL, new_n2 INTEGER NOT NULL, new_n3 INTEGER NOT NULL,
  new_n4 INTEGER NOT NULL, new_n5 INTEGER NOT NULL, new_n6 INTEGER NOT NULL,
  changed_at TEXT NOT NULL
);
)sql";

constexpr const char* kSelectDraws =
    "SELECT draw_index, n1, n2, n3, n4, n5, n6 FROM draws ORDER BY draw_index";
constexpr const char* kSelectDraw =
    "SELECT n1, n2, n3, n4, n5, n6 FROM draws WHERE draw_index = ?1";
constexpr const char* kLastIndex = "SELECT max(draw_index) FROM draws";
constexpr const char* kInsertDraw =
    "INSERT INTO draws (draw_index, n1, n2, n3, n4, n5, n6) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
constexpr const char* kUpdateDraw =
    "UPDATE draws SET n1 = ?2, n2 = ?3, n3 = ?4, n4 = ?5, n5 = ?6, n6 = ?7 WHERE draw_index = ?1";
constexpr const char* kInsertChange =
    "INSERT INTO change_log (draw_index, old_n1, old_n2, old_n3, old_n4, old_n5, old_n6,"
    " new_n1, new_n2, new_n3, new_n4, new_n5, new_n6, changed_at)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13,"
    " strftime('%Y-%m-%dT%H:%M:%SZ', 'now'))";
// Every statement a save runs; preparing them at load proves the tables fit.
constexpr const char* kSaveStatements[] = {kSelectDraw, kLastIndex, kInsertDraw, kUpdateDraw,
                                           kInsertChange};

constexpr const char* kChangedElsewhere =
    "the file no longer holds the draws shown; it was changed by another program";

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepared() const { return code_ == SQLITE_OK && stmt_ != nullptr; }
  int Code() const { return code_; }
  void BindInt(int slot, sqlite3_int64 value) { sqlite3_bind_int64(stmt_, slot, value); }
  void BindDraw(int firstSlot, const Draw& draw) {
    for (int j = 0; j < kNumbersPerDraw; ++j) BindInt(firstSlot + j, draw[j]);
  }
  void BindNulls(int firstSlot, int count) {
    for (int j = 0; j < count; ++j) sqlite3_bind_null(stmt_, firstSlot + j);
  }
  int Step() { return code_ = sqlite3_step(stmt_); }
  void Reset() { sqlite3_reset(stmt_); }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
};

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// What a failed SQLite call means for the user, with SQLite's own words and the system's.
std::string SqliteReason(sqlite3* db, int code) {
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  std::string meaning;
  bool systemCause = false;
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      meaning = "the file is in use by another program";
      break;
    case SQLITE_NOTADB:
      meaning = "its content is not that of a database";
      break;
    case SQLITE_CORRUPT:
      meaning = "the file is damaged";
      break;
    case SQLITE_FULL:
      meaning = "the disk is full";
      systemCause = true;
      break;
    case SQLITE_IOERR:
      meaning = "the file could not be read or written";
      systemCause = true;
      break;
    case SQLITE_CANTOPEN:
      meaning = "the file could not be opened";
      systemCause = true;
      break;
    case SQLITE_READONLY:
    case SQLITE_PERM:
      meaning = "the file may not be written";
      systemCause = true;
      break;
    default:
      meaning = "the database reported an error";
      break;
  }
  std::string reason = meaning + " (" + message;
  int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
  // The system's error is not always kept for the connection; the main file keeps its last.
  if (systemError == 0 && db != nullptr) {
    sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &systemError);
  }
  if (systemCause && systemError != 0) reason += ": " + std::string(std::strerror(systemError));
  return reason + ")";
}

// Damage is in the file's content; anything else may pass (a lock, a permission, a device).
Kind KindOfCode(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
    case SQLITE_ERROR:
    case SQLITE_SCHEMA:
    case SQLITE_MISMATCH:
      return Kind::Damaged;
    default:
      return Kind::Unreadable;
  }
}

StoreError SqliteError(Kind kind, sqlite3* db, int code) {
  return StoreError{kind, {}, SqliteReason(db, code)};
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// A lock held by another connection is waited for; the schema of a file from outside is
// never trusted to run functions with side effects.
void Configure(sqlite3* db, int busyTimeoutMs) {
  sqlite3_busy_timeout(db, busyTimeoutMs);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// Durability first: a rollback journal deleted at commit, and a full flush at every commit.
std::optional<StoreError> SetDurability(sqlite3* db) {
  Statement journal(db, "PRAGMA journal_mode = DELETE");
  if (!journal.Prepared()) return SqliteError(Kind::Unreadable, db, journal.Code());
  if (journal.Step() != SQLITE_ROW) return SqliteError(Kind::Unreadable, db, journal.Code());
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.Get(), 0));
  if (mode == nullptr || std::strcmp(mode, "delete") != 0) {
    return StoreError{
        Kind::Unreadable, {}, "the file's journal could not be set to a rollback journal"};
  }
  const int code = Exec(db, "PRAGMA synchronous = FULL");
  if (code != SQLITE_OK) return SqliteError(Kind::Unreadable, db, code);
  return std::nullopt;
}

StoreResult<Connection> OpenExisting(const fs::path& file, int busyTimeoutMs) {
  sqlite3* raw = nullptr;
  // One thread uses a connection, so its calls need no mutex (a tenth of a large load).
  const int code =
      sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection db(raw);
  if (code != SQLITE_OK) return SqliteError(KindOfCode(code), db.get(), code);
  Configure(db.get(), busyTimeoutMs);
  return db;
}

// Ends a transaction that was not committed.
class TransactionGuard {
 public:
  explicit TransactionGuard(sqlite3* db) : db_(db) {}
  ~TransactionGuard() {
    if (!committed_ && sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
  }
  TransactionGuard(const TransactionGuard&) = delete;
  TransactionGuard& operator=(const TransactionGuard&) = delete;
  int Commit() {
    const int code = Exec(db_, "COMMIT");
    committed_ = code == SQLITE_OK;
    return code;
  }

 private:
  sqlite3* db_;
  bool committed_ = false;
};

StoreError Damage(std::string reason) { return StoreError{Kind::Damaged, {}, std::move(reason)}; }

StoreResult<sqlite3_int64> ReadPragmaInt(sqlite3* db, const char* sql) {
  Statement pragma(db, sql);
  if (!pragma.Prepared()) return SqliteError(KindOfCode(pragma.Code()), db, pragma.Code());
  if (pragma.Step() != SQLITE_ROW) return SqliteError(KindOfCode(pragma.Code()), db, pragma.Code());
  return sqlite3_column_int64(pragma.Get(), 0);
}

std::optional<StoreError> CheckHeader(sqlite3* db) {
  auto applicationId = ReadPragmaInt(db, "PRAGMA application_id");
  if (!applicationId) return applicationId.Error();
  if (applicationId.Value() != kHistoryApplicationId) {
    return Damage("it is not a file of saved draws of this program");
  }
  auto version = ReadPragmaInt(db, "PRAGMA user_version");
  if (!version) return version.Error();
  if (version.Value() > kHistorySchemaVersion) {
    return Damage("it was written by a newer version of the program (format " +
                  std::to_string(version.Value()) + ")");
  }
  if (version.Value() != kHistorySchemaVersion) {
    return Damage("its format " + std::to_string(version.Value()) + " is not known");
  }
  return std::nullopt;
}

bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

// SQLite's quick check of the whole file: its structure, and every NOT NULL and CHECK. With
// `busy` given, a read lock that cannot be had at once sets it instead of being a problem.
std::optional<StoreError> QuickCheck(sqlite3* db, bool* busy = nullptr) {
  Statement check(db, "PRAGMA quick_check");
  const int code = check.Prepared() ? check.Step() : check.Code();
  if (busy != nullptr && IsBusy(code)) {
    *busy = true;
    return std::nullopt;
  }
  if (code != SQLITE_ROW) return SqliteError(KindOfCode(code), db, code);
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
  if (verdict == nullptr || std::strcmp(verdict, "ok") != 0) {
    return Damage(std::string("the database check found damage (") +
                  (verdict != nullptr ? verdict : "no answer") + ")");
  }
  return std::nullopt;
}

// Column `column` as a number 1 to 49, or 0.
int NumberAt(sqlite3_stmt* row, int column) {
  if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return 0;
  const sqlite3_int64 value = sqlite3_column_int64(row, column);
  return value >= 1 && value <= kHighestNumber ? static_cast<int>(value) : 0;
}

Draw DrawAt(sqlite3_stmt* row, int firstColumn) {
  Draw draw{};
  for (int j = 0; j < kNumbersPerDraw; ++j) {
    draw[j] = static_cast<std::uint8_t>(NumberAt(row, firstColumn + j));
  }
  return draw;
}

// One pass in index order through one prepared statement, so that a million draws load fast.
StoreResult<std::vector<Draw>> ReadDraws(sqlite3* db) {
  Statement select(db, kSelectDraws);
  if (!select.Prepared()) {
    return Damage("it has no table of draws (" + std::string(sqlite3_errmsg(db)) + ")");
  }
  std::vector<Draw> archive;
  while (select.Step() == SQLITE_ROW) {
    const sqlite3_int64 expected = static_cast<sqlite3_int64>(archive.size());
    if (sqlite3_column_type(select.Get(), 0) != SQLITE_INTEGER ||
        sqlite3_column_int64(select.Get(), 0) != expected) {
      return Damage("draw " + std::to_string(expected + 1) + " is missing");
    }
    const Draw draw = DrawAt(select.Get(), 1);
    if (!IsValidDraw(draw)) {
      return Damage("draw " + std::to_string(expected + 1) +
                    " is not six different numbers from 1 to 49");
    }
    archive.push_back(draw);
  }
  if (select.Code() != SQLITE_DONE)
    return SqliteError(KindOfCode(select.Code()), db, select.Code());
  return archive;
}

// The quick check on a connection of its own, in a thread of its own, so that it runs while the
// draws are read: on a long history each takes about as long as the other. It starts while the
// reading connection holds its read lock, which keeps every writer from committing until both
// are done, so the two see the same file. When it cannot take its own read lock at once (a
// writer already waits for the reader to finish) it does not wait, since the writer would wait
// for the reader and the reader for it: the reader then runs the check itself after reading.
class QuickCheckBeside {
 public:
  explicit QuickCheckBeside(fs::path file) : file_(std::move(file)) {
    try {
      thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
      checkOnReader_ = true;
    }
  }
  ~QuickCheckBeside() {
    if (thread_.joinable()) thread_.join();
  }
  QuickCheckBeside(const QuickCheckBeside&) = delete;
  QuickCheckBeside& operator=(const QuickCheckBeside&) = delete;

  // What the check found. `reader` runs it when it could not run beside the reading, or when
  // the file was replaced since the reader opened it, so that the check may have seen another.
  std::optional<StoreError> Result(sqlite3* reader) {
    if (thread_.joinable()) thread_.join();
    int moved = 0;
    sqlite3_file_control(reader, "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    if (checkOnReader_ || moved != 0) return QuickCheck(reader);
    return problem_;
  }

 private:
  void Run() {
    // Opened for writing although it only reads: on a read-only connection the quick check
    // leaves out the CHECK constraints.
    sqlite3* raw = nullptr;
    const int opened =
        sqlite3_open_v2(file_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    Connection db(raw);
    if (opened != SQLITE_OK) {
      checkOnReader_ = true;
      return;
    }
    Configure(db.get(), 0);
    if (Exec(db.get(), "BEGIN") != SQLITE_OK) {
      checkOnReader_ = true;
      return;
    }
    problem_ = QuickCheck(db.get(), &checkOnReader_);
    Exec(db.get(), "ROLLBACK");
  }

  fs::path file_;
  std::optional<StoreError> problem_;
  bool checkOnReader_ = false;
  std::thread thread_;
};

StoreResult<DrawHistory> ReadCheckedHistory(sqlite3* db, const fs::path& file) {
  // One read transaction, so that every check sees the same file.
  const int begin = Exec(db, "BEGIN");
  if (begin != SQLITE_OK) return SqliteError(KindOfCode(begin), db, begin);
  TransactionGuard transaction(db);
  if (auto problem = CheckHeader(db)) return *problem;
  QuickCheckBeside check(file);
  auto archive = ReadDraws(db);
  if (auto problem = check.Result(db)) return *problem;
  if (!archive) return archive.Error();
  const std::size_t count = archive.Value().size();
  if (count < static_cast<std::size_t>(kRingSize)) {
    return Damage("it holds " + std::to_string(count) + " draws, fewer than the latest " +
                  std::to_string(kRingSize) + " the analyses need");
  }
  for (const char* sql : kSaveStatements) {
    Statement statement(db, sql);
    if (!statement.Prepared()) {
      return Damage("its tables are not those of saved draws (" + std::string(sqlite3_errmsg(db)) +
                    ")");
    }
  }
  DrawHistory history = DrawHistory::FromArchive(std::move(archive.Value()));
  if (std::string violation = history.InvariantViolation(); !violation.empty()) {
    return Damage(violation);
  }
  return history;
}

bool SameNumbers(Draw a, Draw b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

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
  return insert.Step() == SQLITE_DONE ? SQLITE_OK : insert.Code();
}

std::string SystemReason(const std::string& what, int error) {
  return what + " (" + std::strerror(error) + ")";
}

// The temporary file of a first save, removed with its journal unless it was put in place.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove(path_, ignored);
    fs::remove(path_.string() + "-journal", ignored);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Makes an empty file of a fresh name beside `file`; the errno on failure.
  int Make(const fs::path& file) {
    std::string name = file.string() + ".new-XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    close(fd);
    path_ = name;
    return 0;
  }
  const fs::path& Path() const { return path_; }
  void Keep() { path_.clear(); }

 private:
  fs::path path_;
};

// The errno of a failed flush, or 0.
int FlushToDisk(const fs::path& path, int flags) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return errno;
  const int result = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return result;
}

// A rename that fails, with EEXIST, when the new name is taken, so nothing is ever replaced.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return false;
  // A file system without that flag: a hard link fails on a taken name.
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return true;
  }
  return false;
}

// The whole archive with the changes, the header and the log rows, in one transaction.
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
  // Pragmas take no parameters; these are the program's own constants.
  const std::string header = "PRAGMA application_id = " + std::to_string(kHistoryApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kHistorySchemaVersion) +
                             ";";
  code = Exec(db, header.c_str());
  if (code == SQLITE_OK) code = Exec(db, kCreateSchema);
  if (code != SQLITE_OK) return SqliteReason(db, code);

  const int total = history.TotalDraws();
  std::vector<Draw> archive(history.Archive());
  for (const DrawChange& change : changes) {
    if (change.archiveIndex < total) {
      archive[static_cast<std::size_t>(change.archiveIndex)] = change.numbers;
    } else {
      archive.push_back(change.numbers);
    }
  }
  Statement insert(db, kInsertDraw);
  if (!insert.Prepared()) return SqliteReason(db, insert.Code());
  for (std::size_t index = 0; index < archive.size(); ++index) {
    insert.Reset();
    insert.BindInt(1, static_cast<sqlite3_int64>(index));
    insert.BindDraw(2, archive[index]);
    if (insert.Step() != SQLITE_DONE) return SqliteReason(db, insert.Code());
  }
  Statement log(db, kInsertChange);
  if (!log.Prepared()) return SqliteReason(db, log.Code());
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

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

HistoryStore::HistoryStore(fs::path file, StoreOptions options)
    : file_(std::move(file)), options_(options) {}

HistoryStore::~HistoryStore() { Close(); }

HistoryStore::HistoryStore(HistoryStore&& other) noexcept
    : file_(std::move(other.file_)),
      options_(other.options_),
      state_(other.state_),
      unreadableReason_(std::move(other.unreadableReason_)),
      db_(std::exchange(other.db_, nullptr)) {}

HistoryStore& HistoryStore::operator=(HistoryStore&& other) noexcept {
  if (this != &other) {
    Close();
    file_ = std::move(other.file_);
    options_ = other.options_;
    state_ = other.state_;
    unreadableReason_ = std::move(other.unreadableReason_);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

void HistoryStore::Close() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

StoreError HistoryStore::Failure(StoreError::Kind kind, std::string reason) const {
  return StoreError{kind, file_.string(), std::move(reason)};
}

StoreResult<std::optional<DrawHistory>> HistoryStore::Load() {
  Close();
  state_ = State::NoFile;
  if (file_.empty()) return std::optional<DrawHistory>{};
  std::error_code error;
  const fs::file_status status = fs::status(file_, error);
  if (status.type() == fs::file_type::not_found) return std::optional<DrawHistory>{};
  StoreResult<DrawHistory> checked = Failure(Kind::Unreadable, "");
  Connection db;
  if (error) {
    checked = Failure(Kind::Unreadable, "it could not be reached (" + error.message() + ")");
  } else if (status.type() != fs::file_type::regular) {
    checked = Failure(Kind::Unreadable, "it is not a regular file");
  } else if (auto opened = OpenExisting(file_, options_.busyTimeoutMs); !opened) {
    checked = opened.Error();
  } else {
    db = std::move(opened.Value());
    checked = ReadCheckedHistory(db.get(), file_);
    if (checked) {
      if (auto problem = SetDurability(db.get())) checked = *problem;
    }
  }
  if (!checked) {
    StoreError failure = checked.Error();
    failure.file = file_.string();
    state_ = failure.kind == Kind::Damaged ? State::Damaged : State::Unreadable;
    unreadableReason_ = failure.reason;
    return failure;
  }
  db_ = db.release();
  state_ = State::Open;
  return std::optional<DrawHistory>(std::move(checked.Value()));
}

StoreResult<SaveOutcome> HistoryStore::SaveDraw(const DrawHistory& history, int archiveIndex,
                                                const Draw& numbers) {
  const int total = history.TotalDraws();
  if (archiveIndex < 0 || archiveIndex > total) {
    return Failure(Kind::NotSaved, "there is no draw " + std::to_string(archiveIndex + 1));
  }
  if (!IsValidDraw(numbers)) {
    return Failure(Kind::NotSaved, "the entry is not six different numbers from 1 to 49");
  }
  if (archiveIndex < total && SameNumbers(history.ArchiveDraw(archiveIndex), numbers)) {
    return SaveOutcome::Unchanged;
  }
  return Write(history, {DrawChange{archiveIndex, numbers}});
}

StoreResult<SaveOutcome> HistoryStore::AppendDraws(const DrawHistory& history,
                                                   const std::vector<Draw>& draws) {
  std::vector<DrawChange> changes;
  changes.reserve(draws.size());
  for (const Draw& draw : draws) {
    if (!IsValidDraw(draw)) {
      return Failure(
          Kind::NotSaved,
          "draw " + std::to_string(history.TotalDraws() + static_cast<int>(changes.size()) + 1) +
              " is not six different numbers from 1 to 49");
    }
    changes.push_back({history.TotalDraws() + static_cast<int>(changes.size()), draw});
  }
  if (changes.empty()) return SaveOutcome::Unchanged;
  return Write(history, changes);
}

StoreResult<SaveOutcome> HistoryStore::Write(const DrawHistory& history,
                                             const std::vector<DrawChange>& changes) {
  if (file_.empty()) {
    return Failure(Kind::NotSaved, "no folder for the program's data is known on this system");
  }
  switch (state_) {
    case State::NoFile:
    case State::Damaged:
      return CreateFile(history, changes);
    case State::Open:
      return WriteChanges(history, changes);
    case State::Unreadable:
      return Failure(Kind::NotSaved,
                     "the file could not be read when the program started (" + unreadableReason_ +
                         "), so it is not replaced in this run; close the program and start it "
                         "again when the file can be read");
  }
  return Failure(Kind::NotSaved, "the store is in no known state");  // not reached
}

StoreResult<SaveOutcome> HistoryStore::CreateFile(const DrawHistory& history,
                                                  const std::vector<DrawChange>& changes) {
  const fs::path folder = file_.parent_path();
  std::error_code error;
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) {
    return Failure(Kind::NotSaved, "the folder " + folder.string() + " could not be made (" +
                                       error.message() + ")");
  }
  TemporaryFile temporary;
  if (const int made = temporary.Make(file_); made != 0) {
    return Failure(Kind::NotSaved,
                   SystemReason("no new file could be made in " + folder.string(), made));
  }
  if (auto problem = WriteWholeFile(temporary.Path(), history, changes, options_.busyTimeoutMs)) {
    return Failure(Kind::NotSaved, *problem);
  }
  if (const int flushed = FlushToDisk(temporary.Path(), 0); flushed != 0) {
    return Failure(Kind::NotSaved,
                   SystemReason("the new file could not be written to disk", flushed));
  }
  // A file that failed the start-up check is kept under a name of its own, never replaced.
  std::optional<fs::path> setAside;
  if (state_ == State::Damaged && fs::exists(fs::symlink_status(file_, error))) {
    setAside = FreeSetAsidePath(file_, LocalNow());
    if (!RenameNoReplace(file_, *setAside)) {
      return Failure(Kind::NotSaved, SystemReason("the unusable file could not be kept aside as " +
                                                      setAside->string(),
                                                  errno));
    }
  }
  if (!RenameNoReplace(temporary.Path(), file_)) {
    const int renameError = errno;
    if (setAside) RenameNoReplace(*setAside, file_);
    return Failure(Kind::NotSaved,
                   SystemReason("the new file could not be put in place", renameError));
  }
  temporary.Keep();
  // The rename itself must reach the disk too; the file is complete either way.
  if (!folder.empty()) FlushToDisk(folder, O_DIRECTORY);
  state_ = State::Open;
  Close();
  if (auto opened = OpenExisting(file_, options_.busyTimeoutMs)) {
    if (!SetDurability(opened.Value().get())) db_ = opened.Value().release();
  }
  return SaveOutcome::Written;
}

bool HistoryStore::EnsureOpen(StoreError& error) {
  if (db_ != nullptr) return true;
  auto opened = OpenExisting(file_, options_.busyTimeoutMs);
  if (!opened) {
    error = Failure(Kind::NotSaved, opened.Error().reason);
    return false;
  }
  if (auto problem = SetDurability(opened.Value().get())) {
    error = Failure(Kind::NotSaved, problem->reason);
    return false;
  }
  db_ = opened.Value().release();
  return true;
}

StoreResult<SaveOutcome> HistoryStore::WriteChanges(const DrawHistory& history,
                                                    const std::vector<DrawChange>& changes) {
  StoreError error;
  if (!EnsureOpen(error)) return error;
  int moved = 0;
  if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
    return Failure(Kind::NotSaved, "the file was moved or deleted while the program was running");
  }
  int code = Exec(db_, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return Failure(Kind::NotSaved, SqliteReason(db_, code));
  TransactionGuard transaction(db_);

  Statement select(db_, kSelectDraw);
  Statement update(db_, kUpdateDraw);
  Statement insert(db_, kInsertDraw);
  Statement log(db_, kInsertChange);
  for (Statement* statement : {&select, &update, &insert, &log}) {
    if (!statement->Prepared())
      return Failure(Kind::NotSaved, SqliteReason(db_, statement->Code()));
  }
  const int total = history.TotalDraws();
  bool endChecked = false;
  for (const DrawChange& change : changes) {
    std::optional<Draw> old;
    Statement* write = &insert;
    if (change.archiveIndex < total) {
      // The file must still hold what the screens show, or the log would record wrong numbers.
      select.Reset();
      select.BindInt(1, change.archiveIndex);
      if (select.Step() == SQLITE_ROW) {
        old = DrawAt(select.Get(), 0);
      } else if (select.Code() != SQLITE_DONE) {
        return Failure(Kind::NotSaved, SqliteReason(db_, select.Code()));
      }
      if (!old || *old != history.ArchiveDraw(change.archiveIndex)) {
        return Failure(Kind::NotSaved, kChangedElsewhere);
      }
      write = &update;
    } else if (!endChecked) {
      Statement last(db_, kLastIndex);
      if (last.Step() != SQLITE_ROW) return Failure(Kind::NotSaved, SqliteReason(db_, last.Code()));
      if (sqlite3_column_type(last.Get(), 0) != SQLITE_INTEGER ||
          sqlite3_column_int64(last.Get(), 0) != total - 1) {
        return Failure(Kind::NotSaved, kChangedElsewhere);
      }
      endChecked = true;
    }
    write->Reset();
    write->BindInt(1, change.archiveIndex);
    write->BindDraw(2, change.numbers);
    if (write->Step() != SQLITE_DONE)
      return Failure(Kind::NotSaved, SqliteReason(db_, write->Code()));
    code = InsertChange(log, change, old);
    if (code != SQLITE_OK) return Failure(Kind::NotSaved, SqliteReason(db_, code));
  }
  code = transaction.Commit();
  if (code != SQLITE_OK) return Failure(Kind::NotSaved, SqliteReason(db_, code));
  return SaveOutcome::Written;
}

StoreResult<std::vector<ChangeRecord>> HistoryStore::ReadChangeLog() {
  switch (state_) {
    case State::NoFile:
      return std::vector<ChangeRecord>{};
    case State::Damaged:
    case State::Unreadable:
      return Failure(Kind::Unreadable, unreadableReason_);
    case State::Open:
      break;
  }
  StoreError error;
  if (!EnsureOpen(error)) return error;
  Statement select(db_,
                   "SELECT draw_index, old_n1, old_n2, old_n3, old_n4, old_n5, old_n6, new_n1, "
                   "new_n2, new_n3, new_n4, new_n5, new_n6, changed_at FROM change_log "
                   "ORDER BY change_id");
  if (!select.Prepared()) return Failure(Kind::Unreadable, SqliteReason(db_, select.Code()));
  std::vector<ChangeRecord> records;
  while (select.Step() == SQLITE_ROW) {
    ChangeRecord record;
    record.drawIndex = sqlite3_column_int(select.Get(), 0);
    if (sqlite3_column_type(select.Get(), 1) != SQLITE_NULL) record.old = DrawAt(select.Get(), 1);
    record.numbers = DrawAt(select.Get(), 7);
    const auto* time = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 13));
    record.time = time != nullptr ? time : "";
    records.push_back(std::move(record));
  }
  if (select.Code() != SQLITE_DONE) {
    return Failure(Kind::Unreadable, SqliteReason(db_, select.Code()));
  }
  return records;
}

void ApplyDrawChange(DrawHistory& history, int archiveIndex, const Draw& numbers) {
  if (archiveIndex == history.TotalDraws()) {
    history.AppendDraw(numbers);
  } else {
    history.ReplaceDraw(archiveIndex, numbers);
  }
}

fs::path FreeSetAsidePath(const fs::path& file, const std::tm& localTime) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
  const std::string base = file.string() + ".damaged-" + stamp;
  std::error_code error;
  fs::path candidate = base;
  for (int suffix = 2; fs::exists(fs::symlink_status(candidate, error)); ++suffix) {
    candidate = base + "-" + std::to_string(suffix);
  }
  return candidate;
}

StartupHistory LoadOrBuiltin(const fs::path& file, StoreOptions options) {
  StartupHistory startup{BuiltinHistory(), HistoryStore(file, options), std::nullopt};
  auto loaded = startup.store.Load();
  if (!loaded) {
    startup.message = StartupMessage(loaded.Error());
  } else if (loaded.Value()) {
    startup.history = std::move(*loaded.Value());
  }
  return startup;
}

fs::path HistoryFileIn(const fs::path& dataFolder) {
  return dataFolder.empty() ? fs::path() : dataFolder / kHistoryFileName;
}

std::string StartupMessage(const StoreError& error) {
  std::string text = "The saved draws in\n" + error.file + "\ncould not be used: " + error.reason +
                     ".\n\nThe program works on its built-in draws. The file is left as it is";
  switch (error.kind) {
    case Kind::Damaged:
      return text + "; when you next save a draw it is kept under the name " +
             fs::path(error.file).filename().string() +
             ".damaged-<date>-<time> in the same folder, and a new file is written.";
    case Kind::Unreadable:
    case Kind::NotSaved:
      return text +
             ", and no draw can be saved in this run so that it is not replaced. Close the "
             "program and start it again when the file can be read.";
  }
  return text + ".";
}

std::string SaveFailureMessage(const StoreError& error) {
  const std::string where = error.file.empty() ? "" : " to\n" + error.file + "\n";
  return "The draw could not be saved" + where + "\nReason: " + error.reason +
         ".\n\nNothing was changed. Your entry is still on the screen.";
}

}  // namespace lotto
