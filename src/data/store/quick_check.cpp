// SQLite's quick check, and the thread that runs it beside the reading of the draws.
#include "data/store/quick_check.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <system_error>

#include "data/store/connection.h"
#include "data/store/file_format.h"
#include "data/store/printable.h"

namespace lotto::store {
namespace {

// Counts the problems in one row of the check's answer: one a line, several lines to a row at
// times, and a line that only names the database before them.
void CountProblems(const std::string& text, std::string& first, int& more) {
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
}

}  // namespace

std::optional<StoreError> QuickCheck(sqlite3* db, bool* busy) {
  Statement check(db, "PRAGMA quick_check");
  const int code = check.Prepared() ? check.Step() : check.Code();
  if (busy != nullptr && IsBusy(code)) {
    *busy = true;
    return std::nullopt;
  }
  if (code != SQLITE_ROW) return CodeError(db, code);
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
  if (verdict != nullptr && std::strcmp(verdict, "ok") == 0) return std::nullopt;
  // The first problem, and how many more. The count is of what the check could list; a later
  // row that fails to come adds nothing.
  std::string first;
  int more = 0;
  for (std::string text = verdict != nullptr ? verdict : "no answer";;) {
    CountProblems(text, first, more);
    if (check.Step() != SQLITE_ROW) break;
    const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
    text = row != nullptr ? row : "";
  }
  if (first.empty()) first = "no problem named";
  std::string reason = "the database check found damage (" + Printable(first);
  if (more > 0) reason += " and " + std::to_string(more) + " more";
  return StoreError{StoreError::Kind::Damaged, {}, reason + ")"};
}

QuickCheckBeside::QuickCheckBeside(std::filesystem::path file) : file_(std::move(file)) {
  try {
    thread_ = std::thread([this] { Run(); });
  } catch (const std::system_error&) {
    checkOnReader_ = true;
  }
}

QuickCheckBeside::~QuickCheckBeside() {
  if (thread_.joinable()) thread_.join();
}

std::optional<StoreError> QuickCheckBeside::Result(sqlite3* reader, bool allTaken) {
  if (thread_.joinable()) thread_.join();
  if (checkOnReader_ || HasMoved(reader)) return QuickCheck(reader);
  const bool damaged = problem_ && problem_->kind == StoreError::Kind::Damaged;
  if (checksLeftOut_ && (!allTaken || damaged)) return QuickCheck(reader);
  return problem_;
}

void QuickCheckBeside::Run() {
  // Opened for writing although it only reads: on a read-only connection the quick check
  // leaves out the CHECK constraints.
  auto opened = OpenExisting(file_, 0);
  if (!opened) {
    checkOnReader_ = true;
    return;
  }
  sqlite3* db = opened.Value().get();
  // The check reads every page once and keeps only the path to the one it checks: a small
  // cache checks as fast as a large one (145 ms at a million draws with 16 KiB, 64 or 256), and
  // leaves less memory held beside the history that the reading builds.
  Exec(db, "PRAGMA cache_size = -64");
  if (Exec(db, "BEGIN") != SQLITE_OK) {
    checkOnReader_ = true;
    return;
  }
  checksLeftOut_ =
      OnlyTheDrawsChecks(db) && Exec(db, "PRAGMA ignore_check_constraints = ON") == SQLITE_OK;
  problem_ = QuickCheck(db, &checkOnReader_);
  Exec(db, "ROLLBACK");
}

}  // namespace lotto::store
