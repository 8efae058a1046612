#include "data/history_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <stdio.h>   // NOLINT(modernize-deprecated-headers): POSIX declares fileno here
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): and mkstemp here
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <map>
#include <system_error>
#include <thread>
#include <vector>

#include "data/builtin_history.h"
#include "data/draw_calendar.h"

namespace lotto {
namespace fs = std::filesystem;
namespace {

using Kind = StoreError::Kind;

// Numbers are kept in six columns and dates as numbers YYYYMMDD, not blobs, so that the file can
// be read and repaired with any SQLite tool; the checks repeat what the loader verifies anyway.
// The date has no CHECK: the quick check at every start would run it on every row, and the
// loader reads every date strictly. It comes last in each table, where the upgrade from the
// first format (which had none) adds it to the change log.
constexpr const char* kDrawsTable = R"sql(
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
constexpr const char* kChangeLogTable = R"sql(
CREATE TABLE change_log (
  change_id INTEGER PRIMARY KEY,
  draw_index INTEGER NOT NULL,
  old_n1 INTEGER, old_n2 INTEGER, old_n3 INTEGER,
  old_n4 INTEGER, old_n5 INTEGER, old_n6 INTEGER,
  new_n1 INTEGER NOT NULL, new_n2 INTEGER NOT NULL, new_n3 INTEGER NOT NULL,
  new_n4 INTEGER NOT NULL, new_n5 INTEGER NOT NULL, new_n6 INTEGER NOT NULL,
  changed_at TEXT NOT NULL,
  draw_date INTEGER
);
)sql";

// The first format: the same tables without dates; its draws are dated by the schedule.
constexpr int kUndatedSchemaVersion = 1;

constexpr const char* kSelectDraws =
    "SELECT draw_index, n1, n2, n3, n4, n5, n6, draw_date FROM draws ORDER BY draw_index";
constexpr const char* kSelectUndatedDraws =
    "SELECT draw_index, n1, n2, n3, n4, n5, n6 FROM draws ORDER BY draw_index";
constexpr const char* kSelectDraw =
    "SELECT n1, n2, n3, n4, n5, n6 FROM draws WHERE draw_index = ?1";
constexpr const char* kLastIndex = "SELECT max(draw_index) FROM draws";
constexpr const char* kInsertDraw =
    "INSERT INTO draws (draw_index, n1, n2, n3, n4, n5, n6, draw_date)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)";
constexpr const char* kUpdateDraw =
    "UPDATE draws SET n1 = ?2, n2 = ?3, n3 = ?4, n4 = ?5, n5 = ?6, n6 = ?7 WHERE draw_index = ?1";
constexpr const char* kInsertChange =
    "INSERT INTO change_log (draw_index, old_n1, old_n2, old_n3, old_n4, old_n5, old_n6,"
    " new_n1, new_n2, new_n3, new_n4, new_n5, new_n6, changed_at, draw_date)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13,"
    " strftime('%Y-%m-%dT%H:%M:%SZ', 'now'), ?14)";
// Every statement a save runs; preparing them at load proves the tables fit.
constexpr const char* kSaveStatements[] = {kSelectDraw, kLastIndex, kInsertDraw, kUpdateDraw,
                                           kInsertChange};

// A date in the file: the number YYYYMMDD (19970301), which any SQLite tool shows as the date
// it is, in four bytes a draw.
sqlite3_int64 DateNumber(const CivilDate& date) {
  return static_cast<sqlite3_int64>(date.year) * 10000 + date.month * 100 + date.day;
}

// The date of a column holding a date number, or none when it holds no real date the program
// accepts.
std::optional<CivilDate> DateAt(sqlite3_stmt* row, int column) {
  if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 number = sqlite3_column_int64(row, column);
  if (number < 0 || number > 99991231) return std::nullopt;
  const CivilDate date{static_cast<int>(number / 10000), static_cast<int>(number / 100 % 100),
                       static_cast<int>(number % 100)};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

// "YYYY-MM-DD", for messages.
std::string IsoDate(const CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

constexpr const char* kChangedElsewhere =
    "the file no longer holds the draws shown; it was changed by another program. Close this "
    "program and start it again to see the draws that program saved";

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
  void BindText(int slot, const std::string& text) {
    sqlite3_bind_text(stmt_, slot, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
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

// Text from a file or from SQLite about a file, fit to show: printable ASCII and valid UTF-8
// stay, every other byte becomes \xNN, so that a spoiled file cannot put control characters or
// broken text on the screen.
std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  auto hex = [&out](unsigned char byte) {
    constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0xf];
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x20 && byte < 0x7f) {
      out += static_cast<char>(byte);
      ++i;
      continue;
    }
    // A well-formed UTF-8 sequence of two to four bytes (no overlong forms, no surrogates).
    std::size_t length = byte >= 0xc2 && byte <= 0xdf   ? 2
                         : byte >= 0xe0 && byte <= 0xef ? 3
                         : byte >= 0xf0 && byte <= 0xf4 ? 4
                                                        : 0;
    bool valid = length != 0 && i + length <= text.size();
    for (std::size_t k = 1; valid && k < length; ++k) {
      valid = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
    }
    if (valid && length >= 3) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if ((byte == 0xe0 && second < 0xa0) || (byte == 0xed && second >= 0xa0) ||
          (byte == 0xf0 && second < 0x90) || (byte == 0xf4 && second >= 0x90)) {
        valid = false;
      }
    }
    if (valid) {
      out.append(text.substr(i, length));
      i += length;
    } else {
      hex(byte);
      ++i;
    }
  }
  return out;
}

// What a failed SQLite call means for the user, with SQLite's own words and the system's.
std::string SqliteReason(sqlite3* db, int code) {
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  std::string meaning;
  bool systemCause = false;
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      meaning = "the file is in use by another program; try again when that program is done";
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
  std::string reason = meaning + " (" + Printable(message);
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
  sqlite3_exec(db, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
}

// Durability first: a rollback journal deleted at commit, a full flush at every commit, and the
// folder flushed after the journal is deleted (EXTRA), so that a power loss right after a
// commit cannot bring the journal back and roll the commit back.
std::optional<StoreError> SetDurability(sqlite3* db) {
  Statement journal(db, "PRAGMA journal_mode = DELETE");
  if (!journal.Prepared()) return SqliteError(Kind::Unreadable, db, journal.Code());
  if (journal.Step() != SQLITE_ROW) return SqliteError(Kind::Unreadable, db, journal.Code());
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.Get(), 0));
  if (mode == nullptr || std::strcmp(mode, "delete") != 0) {
    return StoreError{
        Kind::Unreadable, {}, "the file's journal could not be set to a rollback journal"};
  }
  const int code = Exec(db, "PRAGMA synchronous = EXTRA");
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
  // Rolls back now what a failed commit left open.
  void Abandon() {
    if (sqlite3_get_autocommit(db_) == 0) Exec(db_, "ROLLBACK");
    committed_ = true;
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

std::optional<StoreError> CheckHeader(sqlite3* db, int& formatVersion) {
  auto applicationId = ReadPragmaInt(db, "PRAGMA application_id");
  if (!applicationId) return applicationId.Error();
  if (applicationId.Value() != kHistoryApplicationId) {
    return Damage("it is not a file of saved draws of this program");
  }
  auto version = ReadPragmaInt(db, "PRAGMA user_version");
  if (!version) return version.Error();
  if (version.Value() > kHistorySchemaVersion) {
    return StoreError{Kind::NewerVersion,
                      {},
                      "it was written by a newer version of this program (format " +
                          std::to_string(version.Value()) + ")"};
  }
  if (version.Value() != kHistorySchemaVersion && version.Value() != kUndatedSchemaVersion) {
    return Damage("its format " + std::to_string(version.Value()) + " is not known");
  }
  formatVersion = static_cast<int>(version.Value());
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
  if (verdict != nullptr && std::strcmp(verdict, "ok") == 0) return std::nullopt;
  // One problem a line, several lines to a row at times, and a line that only names the
  // database before them: the first problem, and how many more. The count is of what the check
  // could list; a later row that fails to come adds nothing.
  std::string first;
  int more = 0;
  for (std::string text = verdict != nullptr ? verdict : "no answer";;) {
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t end = std::min(text.find('\n', start), text.size());
      const std::string line = text.substr(start, end - start);
      start = end + 1;
      if (line.empty() || line.rfind("*** in database ", 0) == 0) continue;
      if (first.empty()) {
        first = line;
      } else {
        ++more;
      }
    }
    if (check.Step() != SQLITE_ROW) break;
    const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
    text = row != nullptr ? row : "";
  }
  if (first.empty()) first = "no problem named";
  std::string reason = "the database check found damage (" + Printable(first);
  if (more > 0) reason += " and " + std::to_string(more) + " more";
  return Damage(reason + ")");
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

// Room for as many draws as the highest index announces, so that a long history is not copied
// again and again while it grows (nor held twice at its peak). A damaged index only asks for
// less or more room, never for a wrong archive; past a bound the history grows as it must.
int DrawsAnnounced(sqlite3* db) {
  constexpr sqlite3_int64 kLargestReserve = sqlite3_int64{1} << 24;
  Statement last(db, kLastIndex);
  if (!last.Prepared() || last.Step() != SQLITE_ROW ||
      sqlite3_column_type(last.Get(), 0) != SQLITE_INTEGER) {
    return 0;
  }
  const sqlite3_int64 count = sqlite3_column_int64(last.Get(), 0) + 1;
  return count > 0 && count <= kLargestReserve ? static_cast<int>(count) : 0;
}

// One pass in index order through one prepared statement, so that a million draws load fast.
StoreResult<DrawHistory> ReadDraws(sqlite3* db, bool dated) {
  Statement select(db, dated ? kSelectDraws : kSelectUndatedDraws);
  if (!select.Prepared()) {
    return Damage("it has no table of draws (" + Printable(sqlite3_errmsg(db)) + ")");
  }
  DrawHistory history;
  std::vector<Draw> undated;
  const int room = DrawsAnnounced(db);
  if (dated) {
    history.Reserve(room);
  } else {
    undated.reserve(static_cast<std::size_t>(room));
  }
  std::optional<CivilDate> previous;
  for (sqlite3_int64 expected = 0; select.Step() == SQLITE_ROW; ++expected) {
    sqlite3_stmt* row = select.Get();
    if (sqlite3_column_type(row, 0) != SQLITE_INTEGER || sqlite3_column_int64(row, 0) != expected) {
      return Damage("draw " + std::to_string(expected + 1) + " is missing");
    }
    const Draw draw = DrawAt(row, 1);
    if (!IsValidDraw(draw)) {
      return Damage("draw " + std::to_string(expected + 1) +
                    " is not six different numbers from 1 to 49");
    }
    if (!dated) {
      undated.push_back(draw);
      continue;
    }
    const auto date = DateAt(row, 7);
    if (!date) {
      return Damage("draw " + std::to_string(expected + 1) +
                    " has no date from January 1, 1901 to December 31, 9999");
    }
    if (previous && !(*previous < *date)) {
      return Damage("the date of draw " + std::to_string(expected + 1) +
                    " is not later than the one before");
    }
    previous = date;
    history.AppendDraw(draw, *date);
  }
  if (select.Code() != SQLITE_DONE) {
    return SqliteError(KindOfCode(select.Code()), db, select.Code());
  }
  if (!dated) return DrawHistory::FromArchive(std::move(undated));
  return history;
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

// Every row of the change log, oldest first; `dated`: the log has the draws' dates (every
// format after the first).
StoreResult<std::vector<ChangeRecord>> ReadChangeRows(sqlite3* db, bool dated) {
  Statement select(db, dated ? "SELECT draw_index, old_n1, old_n2, old_n3, old_n4, old_n5, old_n6, "
                               "new_n1, new_n2, new_n3, new_n4, new_n5, new_n6, changed_at, "
                               "draw_date FROM change_log ORDER BY change_id"
                             : "SELECT draw_index, old_n1, old_n2, old_n3, old_n4, old_n5, old_n6, "
                               "new_n1, new_n2, new_n3, new_n4, new_n5, new_n6, changed_at "
                               "FROM change_log ORDER BY change_id");
  if (!select.Prepared()) {
    return StoreError{Kind::Unreadable, {}, SqliteReason(db, select.Code())};
  }
  std::vector<ChangeRecord> records;
  while (select.Step() == SQLITE_ROW) {
    ChangeRecord record;
    record.drawIndex = sqlite3_column_int(select.Get(), 0);
    if (sqlite3_column_type(select.Get(), 1) != SQLITE_NULL) record.old = DrawAt(select.Get(), 1);
    record.numbers = DrawAt(select.Get(), 7);
    const auto* time = reinterpret_cast<const char*>(sqlite3_column_text(select.Get(), 13));
    record.time = time != nullptr ? time : "";
    if (dated) record.date = DateAt(select.Get(), 14);
    records.push_back(std::move(record));
  }
  if (select.Code() != SQLITE_DONE) {
    return StoreError{Kind::Unreadable, {}, SqliteReason(db, select.Code())};
  }
  return records;
}

// The checked history of the file and its format version.
StoreResult<DrawHistory> ReadCheckedHistory(sqlite3* db, const fs::path& file, int& formatVersion) {
  // One read transaction, so that every check sees the same file.
  const int begin = Exec(db, "BEGIN");
  if (begin != SQLITE_OK) return SqliteError(KindOfCode(begin), db, begin);
  TransactionGuard transaction(db);
  if (auto problem = CheckHeader(db, formatVersion)) return *problem;
  const bool dated = formatVersion != kUndatedSchemaVersion;
  QuickCheckBeside check(file);
  auto history = ReadDraws(db, dated);
  if (auto problem = check.Result(db)) return *problem;
  if (!history) return history.Error();
  const int count = history.Value().TotalDraws();
  if (count < kRingSize) {
    return Damage("it holds " + std::to_string(count) + " draws, fewer than the latest " +
                  std::to_string(kRingSize) + " the analyses need");
  }
  // A file of the first format gets these tables when it is upgraded.
  if (dated) {
    for (const char* sql : kSaveStatements) {
      Statement statement(db, sql);
      if (!statement.Prepared()) {
        return Damage("its tables are not those of saved draws (" + Printable(sqlite3_errmsg(db)) +
                      ")");
      }
    }
  } else if (Statement log(db, "SELECT count(*) FROM change_log"); !log.Prepared()) {
    return Damage("its tables are not those of saved draws (" + Printable(sqlite3_errmsg(db)) +
                  ")");
  }
  if (std::string violation = history.Value().InvariantViolation(); !violation.empty()) {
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
  insert.BindInt(14, DateNumber(change.date));
  return insert.Step() == SQLITE_DONE ? SQLITE_OK : insert.Code();
}

std::string SystemReason(const std::string& what, int error) {
  return what + " (" + std::strerror(error) + ")";
}

constexpr const char* kTemporaryInfix = ".new-";
constexpr std::size_t kTemporaryRandomLength = 6;  // mkostemp's XXXXXX

// The temporary file of a new file, removed with its journal unless it was put in place. It is
// held under an advisory lock (flock, which SQLite's own fcntl locks do not touch) while it
// exists, so that a start-up of another copy of the program can tell a temporary that a live
// save is writing from one that a crash left behind.
class TemporaryFile {
 public:
  TemporaryFile() = default;
  ~TemporaryFile() {
    if (!path_.empty()) {
      std::error_code ignored;
      fs::remove(path_, ignored);
      fs::remove(path_.string() + "-journal", ignored);
    }
    if (fd_ >= 0) close(fd_);
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Makes an empty file of a fresh name beside `file`; the errno on failure.
  int Make(const fs::path& file) {
    std::string name = file.string() + kTemporaryInfix + "XXXXXX";
    fd_ = mkostemp(name.data(), O_CLOEXEC);
    if (fd_ < 0) return errno;
    path_ = name;
    if (flock(fd_, LOCK_EX | LOCK_NB) != 0) return errno;
    return 0;
  }
  const fs::path& Path() const { return path_; }
  void Keep() { path_.clear(); }

 private:
  fs::path path_;
  int fd_ = -1;
};

// Temporaries beside `file` that no live save holds: a crash during a first save or a new
// history left them. Only names of the temporary's pattern are touched.
void RemoveLeftoverTemporaries(const fs::path& file) {
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const std::string prefix = file.filename().string() + kTemporaryInfix;
  std::error_code error;
  std::vector<fs::path> found;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    std::string rest = name.substr(prefix.size());
    const std::string journal = "-journal";
    if (rest.size() == kTemporaryRandomLength + journal.size() &&
        rest.compare(kTemporaryRandomLength, journal.size(), journal) == 0) {
      rest.resize(kTemporaryRandomLength);
    }
    if (rest.size() != kTemporaryRandomLength ||
        !std::all_of(rest.begin(), rest.end(), [](char c) { return std::isalnum(c) != 0; })) {
      continue;
    }
    found.push_back(it->path());
  }
  for (const fs::path& path : found) {
    std::string name = path.string();
    const bool isJournal = name.size() > 8 && name.compare(name.size() - 8, 8, "-journal") == 0;
    const std::string database = isJournal ? name.substr(0, name.size() - 8) : name;
    // A database temporary in use is locked by its writer; a journal goes with its database.
    const int fd = open(database.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
      struct stat info {};
      const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
      const bool free = regular && flock(fd, LOCK_EX | LOCK_NB) == 0;
      if (free) fs::remove(path, error);
      close(fd);
    } else if (errno == ENOENT && isJournal) {
      fs::remove(path, error);
    }
  }
}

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
  if (code == SQLITE_OK) code = Exec(db, kDrawsTable);
  if (code == SQLITE_OK) code = Exec(db, kChangeLogTable);
  if (code != SQLITE_OK) return SqliteReason(db, code);

  // The rows are written straight from the history, with the changes laid over it: a copy of
  // a long history's draws and dates would double what the write holds.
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
    : file_(std::move(file)), options_(std::move(options)) {}

HistoryStore::~HistoryStore() { Close(); }

HistoryStore::HistoryStore(HistoryStore&& other) noexcept
    : file_(std::move(other.file_)),
      options_(std::move(other.options_)),
      state_(other.state_),
      startupProblem_(std::move(other.startupProblem_)),
      readOnly_(std::move(other.readOnly_)),
      folderUnflushed_(other.folderUnflushed_),
      upgradeCopy_(std::move(other.upgradeCopy_)),
      db_(std::exchange(other.db_, nullptr)) {}

HistoryStore& HistoryStore::operator=(HistoryStore&& other) noexcept {
  if (this != &other) {
    Close();
    file_ = std::move(other.file_);
    options_ = std::move(other.options_);
    state_ = other.state_;
    startupProblem_ = std::move(other.startupProblem_);
    readOnly_ = std::move(other.readOnly_);
    folderUnflushed_ = other.folderUnflushed_;
    upgradeCopy_ = std::move(other.upgradeCopy_);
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

namespace {

// One complete read of the file on a connection of its own: the checked history and the open
// connection, or why not.
struct Attempt {
  StoreResult<DrawHistory> history = StoreError{};
  Connection db;
  // The draws, when they were read but the file cannot take saves (read-only, or an upgrade
  // that failed), for the program to show.
  std::optional<DrawHistory> readable;
  int formatVersion = kHistorySchemaVersion;
  std::optional<fs::path> upgradeCopy;  // where the file of the first format was copied
};

// A byte copy of `file` under a free name beside it, flushed with its folder, made while the
// caller's write lock keeps every other writer out; the temporary's name is that of a new
// file's, so that a crash leaves nothing the next start does not clear.
StoreResult<fs::path> KeepCopyBeside(const fs::path& file, const char* label) {
  TemporaryFile temporary;
  if (const int made = temporary.Make(file); made != 0) {
    return StoreError{
        Kind::Unreadable, {}, SystemReason("no copy of the file could be made", made)};
  }
  std::error_code error;
  fs::copy_file(file, temporary.Path(), fs::copy_options::overwrite_existing, error);
  if (error) {
    return StoreError{
        Kind::Unreadable, {}, "no copy of the file could be made (" + error.message() + ")"};
  }
  if (const int flushed = FlushToDisk(temporary.Path(), 0); flushed != 0) {
    return StoreError{Kind::Unreadable,
                      {},
                      SystemReason("the copy of the file could not be written to disk", flushed)};
  }
  const fs::path copy = FreeKeptAsidePath(file, label, LocalNow());
  if (!RenameNoReplace(temporary.Path(), copy)) {
    return StoreError{
        Kind::Unreadable, {}, SystemReason("the copy could not be named " + copy.string(), errno)};
  }
  temporary.Keep();
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (const int flushed = FlushToDisk(folder, O_DIRECTORY); flushed != 0) {
    return StoreError{
        Kind::Unreadable,
        {},
        SystemReason("the copy " + copy.string() + " could not be flushed to the disk", flushed)};
  }
  return copy;
}

// Brings a file of the first format to the dated one: a copy of the file is kept beside it
// first, then one transaction gives every draw its date (the schedule's, which the program
// showed for it), adds the date column to the change log and sets the new version. Nothing
// changes in the file when it fails.
StoreResult<fs::path> UpgradeUndated(sqlite3* db, const fs::path& file,
                                     const DrawHistory& history) {
  // The schedule runs past 9999 after some 836 000 draws, and the dates rise: when the latest
  // draw has no date the new format can keep, nothing is copied or changed.
  if (const int total = history.TotalDraws(); !IsValidDate(history.DateOf(total - 1))) {
    return StoreError{Kind::Unreadable,
                      {},
                      "its draw " + std::to_string(total) +
                          " falls after December 31, 9999 on the schedule, so it has no date the "
                          "new format can keep"};
  }
  auto failure = [db](int code) { return SqliteError(Kind::Unreadable, db, code); };
  int code = Exec(db, "BEGIN IMMEDIATE");
  if (code != SQLITE_OK) return failure(code);
  TransactionGuard transaction(db);
  auto version = ReadPragmaInt(db, "PRAGMA user_version");
  if (!version) return version.Error();
  if (version.Value() != kUndatedSchemaVersion) {
    return StoreError{
        Kind::Unreadable,
        {},
        "another program changed the file while it was read; start the program again"};
  }
  auto copy = KeepCopyBeside(file, "format-1");
  if (!copy) return copy.Error();
  code = Exec(db, "ALTER TABLE draws RENAME TO undated_draws");
  if (code == SQLITE_OK) code = Exec(db, kDrawsTable);
  if (code != SQLITE_OK) return failure(code);
  {
    Statement insert(db, kInsertDraw);
    if (!insert.Prepared()) return failure(insert.Code());
    for (int index = 0; index < history.TotalDraws(); ++index) {
      insert.Reset();
      insert.BindInt(1, index);
      insert.BindDraw(2, history.ArchiveDraw(index));
      insert.BindInt(8, DateNumber(history.DateOf(index)));
      if (insert.Step() != SQLITE_DONE) return failure(insert.Code());
    }
  }
  code = Exec(db, "DROP TABLE undated_draws; ALTER TABLE change_log ADD COLUMN draw_date INTEGER");
  if (code != SQLITE_OK) return failure(code);
  {
    Statement indices(db, "SELECT DISTINCT draw_index FROM change_log");
    Statement update(db, "UPDATE change_log SET draw_date = ?2 WHERE draw_index = ?1");
    if (!indices.Prepared()) return failure(indices.Code());
    if (!update.Prepared()) return failure(update.Code());
    while (indices.Step() == SQLITE_ROW) {
      const sqlite3_int64 index = sqlite3_column_int64(indices.Get(), 0);
      if (index < 0 || index > history.TotalDraws()) continue;
      update.Reset();
      update.BindInt(1, index);
      update.BindInt(2, DateNumber(history.DateOf(static_cast<int>(index))));
      if (update.Step() != SQLITE_DONE) return failure(update.Code());
    }
    if (indices.Code() != SQLITE_DONE) return failure(indices.Code());
  }
  const std::string setVersion = "PRAGMA user_version = " + std::to_string(kHistorySchemaVersion);
  code = Exec(db, setVersion.c_str());
  if (code == SQLITE_OK) code = transaction.Commit();
  if (code != SQLITE_OK) {
    const StoreError error = failure(code);
    transaction.Abandon();
    return error;
  }
  return copy;
}

Attempt ReadOnce(const fs::path& file, int busyTimeoutMs) {
  Attempt attempt;
  auto opened = OpenExisting(file, busyTimeoutMs);
  if (!opened) {
    attempt.history = opened.Error();
    return attempt;
  }
  attempt.db = std::move(opened.Value());
  attempt.history = ReadCheckedHistory(attempt.db.get(), file, attempt.formatVersion);
  if (!attempt.history) return attempt;
  if (sqlite3_db_readonly(attempt.db.get(), "main") == 1) {
    attempt.readable = std::move(attempt.history.Value());
    attempt.history = StoreError{
        Kind::Unreadable, {}, "the file may not be written (it is read-only for this user)"};
    return attempt;
  }
  if (auto problem = SetDurability(attempt.db.get())) {
    attempt.history = *problem;
    return attempt;
  }
  if (attempt.formatVersion == kUndatedSchemaVersion) {
    auto upgraded = UpgradeUndated(attempt.db.get(), file, attempt.history.Value());
    if (!upgraded) {
      StoreError problem = upgraded.Error();
      problem.reason =
          "it is of the format before dates were kept, and it could not be brought "
          "to this version's format (" +
          problem.reason + "); it is left as it was";
      attempt.readable = std::move(attempt.history.Value());
      attempt.history = problem;
      return attempt;
    }
    attempt.upgradeCopy = upgraded.Value();
  }
  return attempt;
}

}  // namespace

StoreResult<std::optional<DrawHistory>> HistoryStore::Load() {
  Close();
  state_ = State::NoFile;
  startupProblem_.reset();
  readOnly_.reset();
  upgradeCopy_.reset();
  if (file_.empty()) return std::optional<DrawHistory>{};
  RemoveLeftoverTemporaries(file_);
  std::error_code error;
  const fs::file_status link = fs::symlink_status(file_, error);
  if (link.type() == fs::file_type::not_found) return std::optional<DrawHistory>{};
  const fs::file_status status = fs::status(file_, error);
  StoreError problem;
  if (link.type() == fs::file_type::symlink && status.type() == fs::file_type::not_found) {
    std::error_code ignored;
    problem = Failure(Kind::Unreadable,
                      "it is a link to " + Printable(fs::read_symlink(file_, ignored).string()) +
                          ", which does not exist. Put the file back where the link points, or "
                          "remove the link to start with the built-in draws");
  } else if (error) {
    problem = Failure(Kind::Unreadable, "it could not be reached (" + error.message() + ")");
  } else if (status.type() != fs::file_type::regular) {
    problem = Failure(Kind::Unreadable, "it is not a regular file");
  } else if (fs::file_size(file_, error) == 0 && !error) {
    problem = Failure(Kind::Damaged, "it is empty (0 bytes)");
  } else {
    Attempt first = ReadOnce(file_, options_.busyTimeoutMs);
    if (first.history) {
      upgradeCopy_ = first.upgradeCopy;
      db_ = first.db.release();
      state_ = State::Open;
      return std::optional<DrawHistory>(std::move(first.history.Value()));
    }
    problem = first.history.Error();
    if (first.readable) {
      readOnly_ = std::move(first.readable);
    } else if (problem.kind == Kind::Damaged) {
      // Damage is what the file holds, so a second read on a fresh connection finds it again;
      // a read error (a failing disk, a cable) that looked like damage does not repeat.
      first.db.reset();
      Attempt second = ReadOnce(file_, options_.busyTimeoutMs);
      if (second.history) {
        problem.kind = Kind::Unreadable;
        problem.reason = "a first reading found a fault (" + problem.reason +
                         ") that a second did not; the disk may be failing. Copy the file to a "
                         "safe place before anything else";
        readOnly_ = std::move(second.history.Value());
      } else if (second.history.Error().kind != Kind::Damaged ||
                 second.history.Error().reason != problem.reason) {
        problem = second.history.Error();
        if (problem.kind == Kind::Damaged) {
          problem.kind = Kind::Unreadable;
          problem.reason = "two readings found different faults (" + problem.reason +
                           "); the disk may be failing. Copy the file to a safe place before "
                           "anything else";
        }
      }
    }
  }
  problem.file = file_.string();
  state_ = State::Refused;
  startupProblem_ = problem;
  return problem;
}

std::optional<DrawHistory> HistoryStore::TakeReadOnlyHistory() {
  return std::exchange(readOnly_, std::nullopt);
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
  if (archiveIndex == total && !history.HasNextDrawDate()) {
    return Failure(Kind::NotSaved, "no draw can follow the one of " +
                                       IsoDate(history.DateOf(total - 1)) +
                                       ": there is no later date the program accepts");
  }
  return Write(history, {DrawChange{archiveIndex, numbers, history.DateOf(archiveIndex)}});
}

StoreResult<SaveOutcome> HistoryStore::AppendDraws(const DrawHistory& history,
                                                   const std::vector<Draw>& draws) {
  // Each is dated as the entry screen dates a new draw: from the draws before it.
  std::vector<DatedDraw> dated;
  dated.reserve(draws.size());
  if (!draws.empty()) {
    DrawHistory extended = history;
    for (const Draw& draw : draws) {
      if (!extended.HasNextDrawDate()) break;  // refused below, by the date it lacks
      dated.push_back({extended.NextDrawDate(), draw});
      extended.AppendDraw(draw);
    }
    if (dated.size() < draws.size()) {
      return Failure(Kind::NotSaved,
                     "draw " +
                         std::to_string(history.TotalDraws() + static_cast<int>(dated.size()) + 1) +
                         " would fall after December 31, 9999");
    }
  }
  return AppendDatedDraws(history, dated);
}

StoreResult<SaveOutcome> HistoryStore::AppendDatedDraws(const DrawHistory& history,
                                                        const std::vector<DatedDraw>& draws) {
  std::vector<DrawChange> changes;
  changes.reserve(draws.size());
  CivilDate latest = history.TotalDraws() > 0 ? history.DateOf(history.TotalDraws() - 1)
                                              : CivilDate{kEarliestDate.year - 1, 12, 31};
  for (const DatedDraw& draw : draws) {
    const int index = history.TotalDraws() + static_cast<int>(changes.size());
    if (!IsValidDraw(draw.numbers)) {
      return Failure(Kind::NotSaved, "draw " + std::to_string(index + 1) +
                                         " is not six different numbers from 1 to 49");
    }
    if (!IsValidDate(draw.date) || !(latest < draw.date)) {
      return Failure(Kind::NotSaved, "draw " + std::to_string(index + 1) +
                                         " is not dated after the draw before it (" +
                                         IsoDate(latest) + ")");
    }
    latest = draw.date;
    changes.push_back({index, draw.numbers, draw.date});
  }
  if (changes.empty()) return SaveOutcome::Unchanged;
  return Write(history, changes);
}

std::string HistoryStore::RefusalReason() const {
  const StoreError& problem = *startupProblem_;
  switch (problem.kind) {
    case Kind::Damaged:
      return "the file was found damaged when the program started (" + problem.reason +
             "), and it is kept as it is; to save draws, start the program again and choose \"" +
             kStartNewHistoryButton + "\"";
    case Kind::NewerVersion:
      return "the file " + problem.reason +
             ", and this one does not change it; save your draws with the newer version";
    case Kind::Unreadable:
    case Kind::NotSaved:
    case Kind::SavedNotSafe:
      return "the file could not be read when the program started (" + problem.reason +
             "), so it is not replaced in this run; close the program and start it again when "
             "the file can be read";
    case Kind::Unconfirmed:
      return "an earlier save could not be confirmed (" + problem.reason +
             "); close the program and start it again to see what the file holds";
  }
  return problem.reason;  // not reached: every kind is handled above
}

StoreResult<SaveOutcome> HistoryStore::Write(const DrawHistory& history,
                                             const std::vector<DrawChange>& changes) {
  if (file_.empty()) {
    return Failure(Kind::NotSaved, "no folder for the program's data is known on this system");
  }
  switch (state_) {
    case State::NoFile: {
      auto made = PutNewFile(history, changes, nullptr);
      if (!made) return made.Error();
      return SaveOutcome::Written;
    }
    case State::Open:
      return WriteChanges(history, changes);
    case State::Refused:
      return Failure(Kind::NotSaved, RefusalReason());
  }
  return Failure(Kind::NotSaved, "the store is in no known state");  // not reached
}

StoreResult<NewHistory> HistoryStore::StartNewHistory(const DrawHistory& history) {
  if (file_.empty()) {
    return Failure(Kind::NotSaved, "no folder for the program's data is known on this system");
  }
  if (std::string violation = history.InvariantViolation(); !violation.empty()) {
    return Failure(Kind::NotSaved, "the new history is not consistent (" + violation + ")");
  }
  for (int index = 0; index < history.TotalDraws(); ++index) {
    if (!IsValidDraw(history.ArchiveDraw(index))) {
      return Failure(Kind::NotSaved, "draw " + std::to_string(index + 1) +
                                         " is not six different numbers from 1 to 49");
    }
  }
  const bool damaged = startupProblem_ && startupProblem_->kind == Kind::Damaged;
  return PutNewFile(history, {}, damaged ? "damaged" : "replaced");
}

StoreResult<NewHistory> HistoryStore::PutNewFile(const DrawHistory& history,
                                                 const std::vector<DrawChange>& changes,
                                                 const char* keepAsideLabel) {
  const fs::path folder = file_.parent_path();
  std::error_code error;
  if (!folder.empty()) fs::create_directories(folder, error);
  if (error) {
    return Failure(Kind::NotSaved, "the folder " + folder.string() + " could not be made (" +
                                       error.message() + ")");
  }
  RemoveLeftoverTemporaries(file_);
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
  Close();
  NewHistory done;
  const bool present = fs::exists(fs::symlink_status(file_, error));
  if (keepAsideLabel != nullptr && present) {
    // The file in place gets a second name first, so that a crash at any point leaves it
    // under one name or both; its journal, if a crash left one, goes with it, or SQLite would
    // roll the new file back with it.
    const fs::path aside = FreeKeptAsidePath(file_, keepAsideLabel, LocalNow());
    if (link(file_.c_str(), aside.c_str()) != 0) {
      return Failure(
          Kind::NotSaved,
          SystemReason("the current file could not be kept aside as " + aside.string(), errno));
    }
    const fs::path journal = file_.string() + "-journal";
    const fs::path asideJournal = aside.string() + "-journal";
    const bool hasJournal = fs::exists(fs::symlink_status(journal, error));
    if (hasJournal && !RenameNoReplace(journal, asideJournal)) {
      const int renameError = errno;
      unlink(aside.c_str());
      return Failure(Kind::NotSaved, SystemReason("the current file's journal could not be kept "
                                                  "aside as " +
                                                      asideJournal.string(),
                                                  renameError));
    }
    if (rename(temporary.Path().c_str(), file_.c_str()) != 0) {
      const int renameError = errno;
      if (hasJournal) RenameNoReplace(asideJournal, journal);
      unlink(aside.c_str());
      return Failure(Kind::NotSaved,
                     SystemReason("the new file could not be put in place", renameError));
    }
    done.keptAside = aside;
  } else if (!RenameNoReplace(temporary.Path(), file_)) {
    const int renameError = errno;
    if (renameError == EEXIST) {
      return Failure(Kind::NotSaved,
                     "another program saved draws in the same place in the meantime; close "
                     "this program and start it again to see them");
    }
    return Failure(Kind::NotSaved,
                   SystemReason("the new file could not be put in place", renameError));
  }
  temporary.Keep();
  state_ = State::Open;
  startupProblem_.reset();
  readOnly_.reset();
  if (auto opened = OpenExisting(file_, options_.busyTimeoutMs)) {
    if (!SetDurability(opened.Value().get())) db_ = opened.Value().release();
  }
  // The rename itself must reach the disk too: until the folder is flushed a power loss may
  // undo it. The file is complete and in place either way, so memory follows it.
  if (!folder.empty()) folderUnflushed_ = true;
  if (auto unsafe = FlushFolder(done)) return *unsafe;
  return done;
}

std::optional<StoreError> HistoryStore::FlushFolder(const NewHistory& done) {
  if (!folderUnflushed_) return std::nullopt;
  const int flushed = options_.flushFolder ? options_.flushFolder(file_.parent_path())
                                           : FlushToDisk(file_.parent_path(), O_DIRECTORY);
  if (flushed == 0) {
    folderUnflushed_ = false;
    return std::nullopt;
  }
  StoreError unsafe = Failure(
      Kind::SavedNotSafe,
      SystemReason("the draws are in the file, but the folder " + file_.parent_path().string() +
                       " could not be flushed to the disk, so a power loss could still undo the "
                       "save; the next save tries again",
                   flushed));
  if (done.keptAside) {
    unsafe.reason += "; the earlier file is kept as " + done.keptAside->string();
  }
  return unsafe;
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

namespace {

enum class InFile { Yes, No, Unknown };

// Whether the file holds `changes` (all or none, as one transaction wrote them), read on a
// connection of its own; that connection rolls back a journal a failed commit left behind.
InFile ChangesInFile(const fs::path& file, const DrawHistory& history,
                     const std::vector<DrawChange>& changes, int busyTimeoutMs) {
  auto opened = OpenExisting(file, busyTimeoutMs);
  if (!opened) return InFile::Unknown;
  sqlite3* db = opened.Value().get();
  Statement select(db, kSelectDraw);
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

}  // namespace

StoreResult<SaveOutcome> HistoryStore::WriteChanges(const DrawHistory& history,
                                                    const std::vector<DrawChange>& changes) {
  bool committing = false;
  auto written = WriteChangesOnce(history, changes, committing);
  if (written) return written;
  // After any failure the connection is let go, so that the next save starts from the file.
  Close();
  if (!committing) return written;
  // COMMIT or a step after it failed (the journal's deletion, the lock's release): the change
  // may be in the file all the same. The file decides, and memory follows it.
  const std::string reason = written.Error().reason;
  InFile found = InFile::Unknown;
  for (int attempt = 0; attempt < 3 && found == InFile::Unknown; ++attempt) {
    found = ChangesInFile(file_, history, changes, options_.busyTimeoutMs);
  }
  switch (found) {
    case InFile::Yes:
      // The error may have been the folder's flush after the journal's deletion, which keeps
      // a power loss from bringing the journal back: flush it again before calling it safe.
      if (!file_.parent_path().empty()) folderUnflushed_ = true;
      if (auto unsafe = FlushFolder({})) return *unsafe;
      return SaveOutcome::Written;
    case InFile::No:
      return Failure(Kind::NotSaved, reason);
    case InFile::Unknown:
      break;
  }
  StoreError unconfirmed =
      Failure(Kind::Unconfirmed, reason +
                                     "; reading the file back to see whether it holds the change "
                                     "failed too");
  state_ = State::Refused;
  startupProblem_ = unconfirmed;
  return unconfirmed;
}

StoreResult<SaveOutcome> HistoryStore::WriteChangesOnce(const DrawHistory& history,
                                                        const std::vector<DrawChange>& changes,
                                                        bool& committing) {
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
    if (write == &insert) insert.BindInt(8, DateNumber(change.date));
    if (write->Step() != SQLITE_DONE)
      return Failure(Kind::NotSaved, SqliteReason(db_, write->Code()));
    code = InsertChange(log, change, old);
    if (code != SQLITE_OK) return Failure(Kind::NotSaved, SqliteReason(db_, code));
  }
  committing = true;
  code = transaction.Commit();
  if (code != SQLITE_OK) {
    const std::string reason = SqliteReason(db_, code);
    transaction.Abandon();
    return Failure(Kind::NotSaved, reason);
  }
  if (auto unsafe = FlushFolder({})) return *unsafe;
  return SaveOutcome::Written;
}

StoreResult<std::vector<ChangeRecord>> HistoryStore::ReadChangeLog() {
  switch (state_) {
    case State::NoFile:
      return std::vector<ChangeRecord>{};
    case State::Refused:
      return Failure(Kind::Unreadable, startupProblem_ ? startupProblem_->reason : "");
    case State::Open:
      break;
  }
  StoreError error;
  if (!EnsureOpen(error)) return error;
  // An open store's file is always of the current format: Load upgraded an earlier one.
  auto records = ReadChangeRows(db_, true);
  if (!records) return Failure(records.Error().kind, records.Error().reason);
  return records;
}

StoreResult<std::optional<std::vector<ChangeRecord>>> HistoryStore::ReadChangeLogAlone() const {
  std::error_code error;
  if (file_.empty() || fs::symlink_status(file_, error).type() == fs::file_type::not_found) {
    return std::optional<std::vector<ChangeRecord>>{};
  }
  auto db = OpenExisting(file_, options_.busyTimeoutMs);
  if (!db) return Failure(db.Error().kind, db.Error().reason);
  // One read transaction, so that the header and the log are those of the same file.
  const int begin = Exec(db.Value().get(), "BEGIN");
  if (begin != SQLITE_OK) {
    return Failure(KindOfCode(begin), SqliteReason(db.Value().get(), begin));
  }
  TransactionGuard transaction(db.Value().get());
  int formatVersion = kHistorySchemaVersion;
  if (auto problem = CheckHeader(db.Value().get(), formatVersion)) {
    return Failure(problem->kind, problem->reason);
  }
  auto records = ReadChangeRows(db.Value().get(), formatVersion != kUndatedSchemaVersion);
  if (!records) return Failure(records.Error().kind, records.Error().reason);
  return std::optional<std::vector<ChangeRecord>>(std::move(records.Value()));
}

void ApplyDrawChange(DrawHistory& history, int archiveIndex, const Draw& numbers) {
  if (archiveIndex == history.TotalDraws()) {
    history.AppendDraw(numbers);
  } else {
    history.ReplaceDraw(archiveIndex, numbers);
  }
}

fs::path FreeKeptAsidePath(const fs::path& file, const std::string& label,
                           const std::tm& localTime) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
  const std::string base = file.string() + "." + label + "-" + stamp;
  std::error_code error;
  fs::path candidate = base;
  for (int suffix = 2; fs::exists(fs::symlink_status(candidate, error)) ||
                       fs::exists(fs::symlink_status(candidate.string() + "-journal", error));
       ++suffix) {
    candidate = base + "-" + std::to_string(suffix);
  }
  return candidate;
}

StartupHistory LoadOrBuiltin(const fs::path& file, StoreOptions options) {
  StartupHistory startup{BuiltinHistory(), HistoryStore(file, std::move(options)), std::nullopt,
                         false};
  auto loaded = startup.store.Load();
  if (!loaded) {
    startup.message = StartupMessage(loaded.Error());
    startup.askAboutDamage = loaded.Error().kind == Kind::Damaged;
    if (auto readable = startup.store.TakeReadOnlyHistory()) startup.history = std::move(*readable);
  } else if (loaded.Value()) {
    startup.history = std::move(*loaded.Value());
  }
  return startup;
}

std::string StartNewAfterDamage(StartupHistory& startup) {
  startup.askAboutDamage = false;
  DrawHistory builtin = BuiltinHistory();
  auto started = startup.store.StartNewHistory(builtin);
  if (!started && !ChangeIsInFile(started.Error())) {
    return "No new saved history could be started in\n" + startup.store.File().string() +
           "\nReason: " + started.Error().reason +
           ".\n\nThe damaged file is left as it is, and the program works on its built-in draws "
           "without saving.";
  }
  startup.history = std::move(builtin);
  if (!started) {
    return "A new saved history of the built-in draws was started in\n" +
           startup.store.File().string() + "\n\nBut " + started.Error().reason + ".";
  }
  return NewHistoryMessage(started.Value(), startup.store.File());
}

namespace {

// A path as a SQLite URI ("file:" and the path with every byte outside a safe few as %XX), so
// that a file name with '?' or '#' is not taken for URI parameters.
std::string FileUri(const fs::path& file, const char* parameters) {
  std::string uri = "file:";
  for (const unsigned char c : fs::absolute(file).string()) {
    if (std::isalnum(c) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += static_cast<char>(c);
    } else {
      constexpr char kDigits[] = "0123456789ABCDEF";
      uri += '%';
      uri += kDigits[c >> 4];
      uri += kDigits[c & 0xf];
    }
  }
  return uri + "?" + parameters;
}

}  // namespace

StoreResult<RecoveredDraws> RecoverDraws(const fs::path& file) {
  auto fail = [&file](std::string reason) {
    return StoreError{Kind::Unreadable, file.string(), std::move(reason)};
  };
  std::error_code error;
  if (!fs::is_regular_file(file, error)) return fail("it is not a file that can be read");
  sqlite3* raw = nullptr;
  // Immutable: no lock, no journal, nothing written; the file is read as it lies on the disk.
  const std::string uri = FileUri(file, "immutable=1");
  const int opened = sqlite3_open_v2(
      uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection db(raw);
  if (opened != SQLITE_OK) return fail(SqliteReason(db.get(), opened));
  Configure(db.get(), 0);
  bool dated = true;
  Statement datedSelect(db.get(), kSelectDraws);
  Statement undatedSelect(db.get(), kSelectUndatedDraws);
  Statement* select = &datedSelect;
  if (!datedSelect.Prepared()) {
    dated = false;
    select = &undatedSelect;
    if (!undatedSelect.Prepared()) {
      return fail("no table of draws could be read in it (" + Printable(sqlite3_errmsg(db.get())) +
                  ")");
    }
  }
  RecoveredDraws recovered;
  std::optional<CivilDate> previous;
  for (sqlite3_int64 expected = 0;; ++expected) {
    const int code = select->Step();
    const std::string from = "draw " + std::to_string(expected + 1) + " and every row after it";
    if (code == SQLITE_DONE) break;
    if (code != SQLITE_ROW) {
      recovered.leftOut = from + ": " + SqliteReason(db.get(), code);
      break;
    }
    sqlite3_stmt* row = select->Get();
    if (sqlite3_column_type(row, 0) != SQLITE_INTEGER || sqlite3_column_int64(row, 0) != expected) {
      recovered.leftOut = from + ": draw " + std::to_string(expected + 1) + " is missing";
      break;
    }
    const Draw draw = DrawAt(row, 1);
    if (!IsValidDraw(draw)) {
      recovered.leftOut = from + ": it is not six different numbers from 1 to 49";
      break;
    }
    std::optional<CivilDate> date = dated ? DateAt(row, 7)
                                          : std::optional<CivilDate>(DateFromDayNumber(
                                                ScheduleDayNumberOf(static_cast<int>(expected))));
    if (!date || !IsValidDate(*date)) {
      recovered.leftOut = from + ": it has no date from January 1, 1901 to December 31, 9999";
      break;
    }
    if (previous && !(*previous < *date)) {
      recovered.leftOut = from + ": its date is not later than the one before";
      break;
    }
    previous = date;
    recovered.draws.push_back({*date, draw});
  }
  return recovered;
}

fs::path HistoryFileIn(const fs::path& dataFolder) {
  return dataFolder.empty() ? fs::path() : dataFolder / kHistoryFileName;
}

std::string StartupMessage(const StoreError& error) {
  const std::string where = "The saved draws in\n" + error.file + "\n";
  switch (error.kind) {
    case Kind::Damaged:
      return where + "are damaged: " + error.reason +
             ".\n\nThe file is left as it is. You can start a new saved history of the built-in "
             "draws, with the damaged file kept aside under a new name in the same folder, or "
             "continue on the built-in draws without saving. To bring back the draws the file "
             "still holds, run:\n  lotto-report recover \"" +
             error.file + "\" -o draws.csv";
    case Kind::NewerVersion:
      return where + "cannot be used: " + error.reason +
             ".\n\nThe file is left as it is and no draw is saved in this run. Use the newer "
             "version of the program to work on it.";
    case Kind::Unreadable:
    case Kind::NotSaved:
    case Kind::SavedNotSafe:
    case Kind::Unconfirmed:
      return where + "could not be used: " + error.reason +
             ".\n\nThe file is left as it is, and no draw can be saved in this run so that it is "
             "not replaced. Close the program and start it again when the file can be read.";
  }
  return where + error.reason + ".";  // not reached: every kind is handled above
}

std::string SaveFailureMessage(const StoreError& error) {
  const std::string where = error.file.empty() ? "" : " to\n" + error.file + "\n";
  switch (error.kind) {
    case Kind::SavedNotSafe:
      return "The draw was saved" + where + "\nbut is not yet safe: " + error.reason + ".";
    case Kind::Unconfirmed:
      return "The draw may or may not have been saved" + where + "\nReason: " + error.reason +
             ".\n\nNo more draws are saved in this run. Close the program and start it again to "
             "see what the file holds.";
    case Kind::Damaged:
    case Kind::Unreadable:
    case Kind::NewerVersion:
    case Kind::NotSaved:
      break;
  }
  return "The draw could not be saved" + where + "\nReason: " + error.reason +
         ".\n\nNothing was changed. Your entry is still on the screen.";
}

std::string NewHistoryMessage(const NewHistory& done, const fs::path& file) {
  std::string text = "A new saved history was started in\n" + file.string() + "\n";
  if (done.keptAside) {
    text +=
        "\nThe earlier file is kept as it was, under the name\n" + done.keptAside->string() + "\n";
  }
  return text;
}

}  // namespace lotto
