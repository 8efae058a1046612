// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history file's write lock, held while a new history takes the file's place: SQLite's own
// exclusive lock on the file, which every writer of it takes before it writes, so that a save of
// another program (a second import, the program's entry screen) either finishes before the file
// is moved aside or finds afterwards that the file it opened has moved (SQLite refuses it with
// SQLITE_READONLY_DBMOVED) and writes nothing.
//
// The lock is an exclusive SQLite transaction on the file: taking it plays back the journal that
// a crashed save left beside it, so that the file is moved whole and without a journal. A file
// that SQLite cannot take as a database (damaged, or none at all) is locked at the level of its
// file instead, as strongly as its open mode allows; a journal still beside it then is one that
// could not be played back, and nothing is moved. A link to nothing is moved without a lock, as
// no writer can hold it; a file that cannot be opened now is not moved at all, since a journal
// beside it could then not be played back first.

#include <sqlite3.h>

#include <filesystem>

#include "data/history_store.h"
#include "data/store/connection.h"
#include "data/store/file_system.h"

namespace lotto::store {

class WriteLock {
 public:
  // Takes the lock on `file`, waiting up to `busyTimeoutMs` for a writer that holds it. NotSaved
  // with the reason when it cannot be had (a writer holds the file for longer, a journal that
  // could not be played back, a folder in the file's place): nothing may then be moved.
  static StoreResult<WriteLock> Take(FileSystem& fileSystem, const std::filesystem::path& file,
                                     int busyTimeoutMs);

  WriteLock() = default;
  ~WriteLock();
  WriteLock(WriteLock&& other) noexcept;
  WriteLock& operator=(WriteLock&& other) noexcept;
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

 private:
  void Release();

  Connection db_;
  sqlite3_file* heldFile_ = nullptr;  // locked at the file's level, not by a transaction
};

}  // namespace lotto::store
