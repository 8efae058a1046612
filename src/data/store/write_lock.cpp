// SPDX-License-Identifier: GPL-3.0-or-later
// The write lock of a history file about to be moved aside: an exclusive transaction on it, or
// the file's own lock when SQLite cannot take it as a database.
#include "data/store/write_lock.h"

#include <utility>

#include "data/store/file_names.h"
#include "data/store/messages.h"

namespace lotto::store {
namespace fs = std::filesystem;
namespace {

constexpr int kLockRetryMs = 10;
// Another new history may put its file in place while this one waits for the lock; the one put
// there is then locked in turn, a few times at most.
constexpr int kPlacesTried = 3;

StoreError Refused(std::string reason) {
  return StoreError{StoreError::Kind::NotSaved, {}, std::move(reason)};
}

// SQLite's own object for the connection's database file.
sqlite3_file* FileOf(sqlite3* db) {
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK) {
    return nullptr;
  }
  return file != nullptr && file->pMethods != nullptr ? file : nullptr;
}

// The file's exclusive lock, waiting up to `busyTimeoutMs` for the locks of others to go; a
// file open for reading only (which no writer of this user can write) takes the shared lock,
// which keeps every other writer from writing it. SQLITE_OK or the failed lock's code.
int LockFile(sqlite3_file* file, bool readOnly, int busyTimeoutMs) {
  const sqlite3_io_methods& methods = *file->pMethods;
  int code = SQLITE_OK;
  for (int waited = 0; waited <= busyTimeoutMs; waited += kLockRetryMs) {
    code = methods.xLock(file, SQLITE_LOCK_SHARED);
    if (code == SQLITE_OK && !readOnly) code = methods.xLock(file, SQLITE_LOCK_EXCLUSIVE);
    if (!IsBusy(code)) break;
    sqlite3_sleep(kLockRetryMs);
  }
  if (code != SQLITE_OK) methods.xUnlock(file, SQLITE_LOCK_NONE);
  return code;
}

}  // namespace

StoreResult<WriteLock> WriteLock::Take(FileSystem& fileSystem, const fs::path& file,
                                       int busyTimeoutMs) {
  for (int place = 0; place < kPlacesTried; ++place) {
    const PathInfo info = fileSystem.Examine(file);
    if (!info.exists) return WriteLock{};  // gone meanwhile: there is nothing to lock or move
    if (info.targetMissing) {
      // A link to nothing: no writer can hold it, and the link alone is kept aside.
      if (fileSystem.NameTaken(JournalOf(file))) {
        return Refused(UnplayedJournalReason(JournalOf(file), "the link leads to no file"));
      }
      return WriteLock{};
    }
    if (info.error == 0 && !info.isRegular) {
      return Refused("in its place is " + WhatIsThere(info) + ", not a file of saved draws");
    }
    auto opened = OpenExisting(file, busyTimeoutMs);
    if (!opened) {
      return Refused("the file in place could not be opened to take its write lock (" +
                     opened.Error().reason + "); nothing was changed");
    }
    WriteLock lock;
    lock.db_ = std::move(opened.Value());
    sqlite3* db = lock.db_.get();
    const int begin = Exec(db, "BEGIN EXCLUSIVE");
    if (IsBusy(begin)) return Refused(SqliteReason(db, begin));
    if (begin != SQLITE_OK) {
      // Not a database SQLite can take: its file's own lock keeps every writer out all the same.
      sqlite3_file* held = FileOf(db);
      const int code =
          held != nullptr ? LockFile(held, IsReadOnly(db), busyTimeoutMs) : SQLITE_CANTOPEN;
      if (code != SQLITE_OK) return Refused(SqliteReason(nullptr, code));
      lock.heldFile_ = held;
      // The transaction plays back a crash's journal; one still there could not be.
      if (fileSystem.NameTaken(JournalOf(file))) {
        return Refused(UnplayedJournalReason(JournalOf(file), SqliteReason(db, begin)));
      }
    }
    if (!HasMoved(db)) return lock;
  }
  return Refused(kReplacedMeanwhile);
}

WriteLock::~WriteLock() { Release(); }

WriteLock::WriteLock(WriteLock&& other) noexcept
    : db_(std::move(other.db_)), heldFile_(std::exchange(other.heldFile_, nullptr)) {}

WriteLock& WriteLock::operator=(WriteLock&& other) noexcept {
  if (this != &other) {
    Release();
    db_ = std::move(other.db_);
    heldFile_ = std::exchange(other.heldFile_, nullptr);
  }
  return *this;
}

void WriteLock::Release() {
  if (heldFile_ != nullptr) {
    heldFile_->pMethods->xUnlock(heldFile_, SQLITE_LOCK_NONE);
  } else if (db_ != nullptr && sqlite3_get_autocommit(db_.get()) == 0) {
    // Nothing was written in the transaction: ending it only gives the lock back.
    Exec(db_.get(), "ROLLBACK");
  }
  heldFile_ = nullptr;
  db_.reset();
}

}  // namespace lotto::store
