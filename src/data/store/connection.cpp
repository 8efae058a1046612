// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and configuring the store's SQLite connections, and SQLite's result codes in the
// store's terms.
#include "data/store/connection.h"

#include <cctype>
#include <cerrno>
#include <cstring>

#include "data/store/messages.h"
#include "data/store/printable.h"

namespace lotto::store {
namespace fs = std::filesystem;
namespace {

using Kind = StoreError::Kind;

// A lock held by another connection is waited for; the schema of a file from outside is
// never trusted to run functions with side effects.
void Configure(sqlite3* db, int busyTimeoutMs) {
  sqlite3_busy_timeout(db, busyTimeoutMs);
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_exec(db, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);
}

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

// The user's words for a result code, and whether the system's own reason belongs beside them.
std::pair<const char*, bool> MeaningOf(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return {"the file is in use by another program; try again when that program is done", false};
    case SQLITE_NOTADB:
      return {"its content is not that of a database", false};
    case SQLITE_CORRUPT:
      return {"the file is damaged", false};
    case SQLITE_FULL:
      return {"the disk is full", true};
    case SQLITE_IOERR:
      return {"the file could not be read or written", true};
    case SQLITE_CANTOPEN:
      return {"the file could not be opened", true};
    case SQLITE_READONLY:
    case SQLITE_PERM:
      return {"the file may not be written", true};
    default:
      return {"the database reported an error", false};
  }
}

}  // namespace

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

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

StoreResult<Connection> OpenAsItLies(const fs::path& file) {
  sqlite3* raw = nullptr;
  const std::string uri = FileUri(file, "immutable=1");
  const int code = sqlite3_open_v2(
      uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
  Connection db(raw);
  if (code != SQLITE_OK) return SqliteError(KindOfCode(code), db.get(), code);
  Configure(db.get(), 0);
  return db;
}

std::optional<StoreError> SetDurability(sqlite3* db) {
  Statement journal(db, "PRAGMA journal_mode = DELETE");
  if (!journal.Prepared()) return SqliteError(Kind::Unreadable, db, journal.Code());
  if (journal.Step() != SQLITE_ROW) return SqliteError(Kind::Unreadable, db, journal.Code());
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.Get(), 0));
  if (mode == nullptr || std::strcmp(mode, "delete") != 0) {
    return StoreError{
        Kind::Unreadable, {}, "the file's journal could not be set to a rollback journal"};
  }
  // EXTRA flushes the folder after the journal is deleted, so that a power loss right after a
  // commit cannot bring the journal back and roll the commit back.
  const int code = Exec(db, "PRAGMA synchronous = EXTRA");
  if (code != SQLITE_OK) return SqliteError(Kind::Unreadable, db, code);
  return std::nullopt;
}

StoreResult<sqlite3_int64> ReadPragmaInt(sqlite3* db, const char* sql) {
  Statement pragma(db, sql);
  if (!pragma.Prepared()) return CodeError(db, pragma.Code());
  if (pragma.Step() != SQLITE_ROW) return CodeError(db, pragma.Code());
  return sqlite3_column_int64(pragma.Get(), 0);
}

bool HasMoved(sqlite3* db) {
  int moved = 0;
  return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
         moved != 0;
}

bool IsReadOnly(sqlite3* db) { return sqlite3_db_readonly(db, "main") == 1; }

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

bool IsBusy(int code) { return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED; }

std::string SqliteReason(sqlite3* db, int code) {
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  // SQLite calls a file that was moved while it was open read-only: the move is the cause.
  if (db != nullptr && sqlite3_extended_errcode(db) == SQLITE_READONLY_DBMOVED) {
    return kReplacedMeanwhile;
  }
  // A journal that could not be made beside the file: the folder is the cause, not the file.
  if (db != nullptr && sqlite3_extended_errcode(db) == SQLITE_READONLY_DIRECTORY) {
    return "the file may not be written: this user may not write in its folder, where every "
           "save writes its journal (" +
           Printable(message) + ")";
  }
  const auto [meaning, systemCause] = MeaningOf(code);
  std::string reason = std::string(meaning) + " (" + Printable(message);
  int systemError = db != nullptr ? sqlite3_system_errno(db) : 0;
  // The system's error is not always kept for the connection; the main file keeps its last.
  if (systemError == 0 && db != nullptr) {
    sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &systemError);
  }
  if (systemCause && systemError != 0) reason += ": " + std::string(std::strerror(systemError));
  return reason + ")";
}

StoreError SqliteError(Kind kind, sqlite3* db, int code) {
  return StoreError{kind, {}, SqliteReason(db, code)};
}

StoreError CodeError(sqlite3* db, int code) { return SqliteError(KindOfCode(code), db, code); }

std::string LastMessage(sqlite3* db) { return Printable(sqlite3_errmsg(db)); }

}  // namespace lotto::store
