// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SQLite under RAII: a connection, a prepared statement, and a transaction that rolls back unless
// it was committed; every connection the store opens is opened here. This is also the one place
// that turns SQLite's result codes into the store's error kinds (damage is only what lies in the
// file's content) and into words a user can act on.

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "data/draw.h"
#include "data/history_store.h"

namespace lotto::store {

struct ConnectionCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    code_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Prepared() const { return code_ == SQLITE_OK && stmt_ != nullptr; }
  // The result of the latest prepare or step.
  int Code() const { return code_; }
  void BindInt(int slot, sqlite3_int64 value) { sqlite3_bind_int64(stmt_, slot, value); }
  void BindDraw(int firstSlot, const Draw& draw) {
    for (int j = 0; j < kNumbersPerDraw; ++j) BindInt(firstSlot + j, draw[j]);
  }
  void BindNulls(int firstSlot, int count) {
    for (int j = 0; j < count; ++j) sqlite3_bind_null(stmt_, firstSlot + j);
  }
  // The bonus, extra digit and draw number from `firstSlot` on, NULL where the draw has none.
  void BindExtras(int firstSlot, const DrawExtras& extras) {
    BindOptional(firstSlot, extras.HasBonus(), extras.bonus);
    BindOptional(firstSlot + 1, extras.HasExtra(), extras.extra);
    BindOptional(firstSlot + 2, extras.HasDrawNumber(), extras.drawNumber);
  }
  // The value, or NULL when there is none.
  void BindOptional(int slot, bool has, sqlite3_int64 value) {
    if (has) {
      BindInt(slot, value);
    } else {
      sqlite3_bind_null(stmt_, slot);
    }
  }
  // The text is copied: it need not outlive the call.
  void BindText(int slot, std::string_view text) {
    sqlite3_bind_text64(stmt_, slot, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  }
  int Step() { return code_ = sqlite3_step(stmt_); }
  void Reset() { sqlite3_reset(stmt_); }
  sqlite3_stmt* Get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int code_ = SQLITE_OK;
};

int Exec(sqlite3* db, const char* sql);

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

// Opens a file that exists (never creating it) for reading and writing, waiting up to
// `busyTimeoutMs` for a lock another holds.
StoreResult<Connection> OpenExisting(const std::filesystem::path& file, int busyTimeoutMs);
// Opens a file to read it as it lies on the disk: no lock, no journal rolled back, nothing
// written. The error's reason is SQLite's.
StoreResult<Connection> OpenAsItLies(const std::filesystem::path& file);
// Durability first: a rollback journal deleted at commit, a full flush at every commit, and the
// folder flushed after the journal is deleted.
std::optional<StoreError> SetDurability(sqlite3* db);

StoreResult<sqlite3_int64> ReadPragmaInt(sqlite3* db, const char* sql);
// Whether the file was renamed or deleted since the connection opened it.
bool HasMoved(sqlite3* db);
bool IsReadOnly(sqlite3* db);

// Damaged for a fault in the file's content; Unreadable for anything that may pass (a lock, a
// permission, a device, memory).
StoreError::Kind KindOfCode(int code);
bool IsBusy(int code);
// What a failed SQLite call means for the user, with SQLite's own words and the system's.
std::string SqliteReason(sqlite3* db, int code);
StoreError SqliteError(StoreError::Kind kind, sqlite3* db, int code);
// The error of a failed call, of the kind its code says.
StoreError CodeError(sqlite3* db, int code);
// SQLite's latest message on the connection, fit to show.
std::string LastMessage(sqlite3* db);

}  // namespace lotto::store
