// SPDX-License-Identifier: GPL-3.0-or-later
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
// draws are read. It starts while the reading connection holds its read lock, which keeps every
// writer from committing until both are done, so the two see the same file. When it cannot take
// its own read lock at once (a writer already waits for the reader to finish) it does not wait,
// since the writer would wait for the reader and the reader for it: the reader then runs the
// check itself after reading.
//
// The check evaluates every CHECK constraint on every row, nearly half of its work, and would
// take longer than the reading of the draws. When the only CHECKs in the file are those of the
// draws table as this version writes it (OnlyTheDrawsChecks), which every draw the reading takes
// holds, the check beside leaves them out; then, should the reading not take every draw or the
// check find damage, the whole check runs on the reader to decide, so that the verdict and its
// words are those of the whole check in every case.
class QuickCheckBeside {
 public:
  explicit QuickCheckBeside(std::filesystem::path file);
  ~QuickCheckBeside();
  QuickCheckBeside(const QuickCheckBeside&) = delete;
  QuickCheckBeside& operator=(const QuickCheckBeside&) = delete;

  // What the check found, once the reading on `reader` took every draw (`allTaken`) or not.
  // `reader` runs it when it could not run beside the reading, when the file was replaced since
  // the reader opened it (so that the check may have seen another), or as said above.
  std::optional<StoreError> Result(sqlite3* reader, bool allTaken);

 private:
  void Run();

  std::filesystem::path file_;
  std::optional<StoreError> problem_;
  bool checkOnReader_ = false;
  bool checksLeftOut_ = false;  // the check beside left out the draws' CHECK constraints
  std::thread thread_;
};

}  // namespace lotto::store
