// SPDX-License-Identifier: GPL-3.0-or-later
// SQLite's quick check, and the thread that runs it beside the reading of the draws.
#include "data/store/quick_check.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <system_error>

#include "data/store/connection.h"
#include "data/store/file_format.h"
#include "data/store/messages.h"
#include "data/store/printable.h"

namespace lotto::store {
namespace {

// The problems the check lists: the first, how many more, and the first page it could not read
// at all. A page that could not be read is not damage, however often it happens: the check
// names the read's own error ("unable to get the page. error code=266"), an I/O error, a lack
// of memory, or damage only where the code is SQLite's code for it.
struct Problems {
  std::string first;
  int more = 0;
  std::string unread;  // the line of the first page that could not be read
  int unreadCode = SQLITE_OK;
};

// The code a line of the check gives for a page it could not read, or SQLITE_OK.
int ReadErrorOf(const std::string& line) {
  constexpr std::string_view kCode = "error code=";
  const std::size_t at = line.find(kCode);
  if (at == std::string::npos) return SQLITE_OK;
  int code = SQLITE_OK;
  const char* digits = line.data() + at + kCode.size();
  std::from_chars(digits, line.data() + line.size(), code);
  return (code & 0xff) == SQLITE_CORRUPT ? SQLITE_OK : code;
}

// Counts the problems in one row of the check's answer: one a line, several lines to a row at
// times, and a line that only names the database before them.
void CountProblems(const std::string& text, Problems& problems) {
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line.rfind("*** in database ", 0) == 0) continue;
    if (const int code = ReadErrorOf(line); code != SQLITE_OK && problems.unread.empty()) {
      problems.unread = line;
      problems.unreadCode = code;
    }
    if (problems.first.empty()) {
      problems.first = line;
    } else {
      ++problems.more;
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
  Problems problems;
  for (std::string text = verdict != nullptr ? verdict : "no answer";;) {
    CountProblems(text, problems);
    if (check.Step() != SQLITE_ROW) break;
    const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
    text = row != nullptr ? row : "";
  }
  if (!problems.unread.empty()) {
    return StoreError{StoreError::Kind::Unreadable,
                      {},
                      CheckReadErrorReason(Printable(problems.unread), problems.unreadCode)};
  }
  if (problems.first.empty()) problems.first = "no problem named";
  std::string reason = "the database check found damage (" + Printable(problems.first);
  if (problems.more > 0) reason += " and " + std::to_string(problems.more) + " more";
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
