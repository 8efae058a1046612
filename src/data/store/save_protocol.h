// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a save reaches the file. A change to an open file is one transaction: it checks that the
// file still holds what memory shows, writes each changed draw and its log row (with the numbers
// and extras it replaced), an added draw's payouts and the history's changed facts, and commits.
// When the commit, or a step after it, reports an error, the change may be in the file all the
// same, so the file is read back on a connection of its own to see which: HistoryStore turns that
// answer into the outcome (saved, not saved, or unconfirmed). A first save or a new history writes
// a whole new file here before it is put in place.

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/draw_history.h"
#include "data/history_store.h"

namespace lotto::store {

// A fact of the history to write (kGameFact, kSourceFact): its new value, empty to remove it.
struct FactChange {
  const char* name = nullptr;
  std::string value;
};

// The fact's value in memory.
const std::string& FactOf(const DrawHistory& history, const char* name);

// How far one attempt at writing changes to the open file came.
struct CommitAttempt {
  bool committed = false;   // the commit succeeded
  bool committing = false;  // COMMIT was asked for, so the change may be in the file
  std::string reason;       // why it failed, when it did
};

// Writes `changes` and `facts` over `history` (which the file must still hold) in one
// transaction on `db`.
CommitAttempt CommitChanges(sqlite3* db, const DrawHistory& history,
                            const std::vector<DrawChange>& changes,
                            const std::vector<FactChange>& facts);

enum class InFile { Yes, No, Unknown };

// Whether the file holds `changes` (all or none, as one transaction wrote them), read back on
// connections of its own (up to three tries); such a connection rolls back a journal a failed
// commit left behind.
InFile ReadBack(const std::filesystem::path& file, const DrawHistory& history,
                const std::vector<DrawChange>& changes, const std::vector<FactChange>& facts,
                int busyTimeoutMs);

// Writes into the empty file at `path` the whole archive of `history` with `changes` laid over
// it, its payouts and facts (`facts` over them), the header and a log row for each change, in
// one transaction. Why not, when it fails.
std::optional<std::string> WriteWholeFile(const std::filesystem::path& path,
                                          const DrawHistory& history,
                                          const std::vector<DrawChange>& changes,
                                          const std::vector<FactChange>& facts, int busyTimeoutMs);

}  // namespace lotto::store
