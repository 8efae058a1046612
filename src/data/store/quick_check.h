#pragma once
// SQLite's quick check of a whole file (its structure, and every NOT NULL and CHECK), on the
// reading connection or on a connection and thread of its own beside the reading.

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <thread>

#include "data/history_store.h"

namespace lotto::store {

// The check on `db`: none when it passed, else the damage it found with the first problem and
// how many more, or why it could not run. With `busy` given, a read lock that cannot be had at
// once sets it instead of being a problem.
std::optional<StoreError> QuickCheck(sqlite3* db, bool* busy = nullptr);

// The quick check on a connection of its own, in a thread of its own, so that it runs while the
// draws are read: on a long history each takes about as long as the other. It starts while the
// reading connection holds its read lock, which keeps every writer from committing until both
// are done, so the two see the same file. When it cannot take its own read lock at once (a
// writer already waits for the reader to finish) it does not wait, since the writer would wait
// for the reader and the reader for it: the reader then runs the check itself after reading.
class QuickCheckBeside {
 public:
  explicit QuickCheckBeside(std::filesystem::path file);
  ~QuickCheckBeside();
  QuickCheckBeside(const QuickCheckBeside&) = delete;
  QuickCheckBeside& operator=(const QuickCheckBeside&) = delete;

  // What the check found. `reader` runs it when it could not run beside the reading, or when
  // the file was replaced since the reader opened it, so that the check may have seen another.
  std::optional<StoreError> Result(sqlite3* reader);

 private:
  void Run();

  std::filesystem::path file_;
  std::optional<StoreError> problem_;
  bool checkOnReader_ = false;
  std::thread thread_;
};

}  // namespace lotto::store
