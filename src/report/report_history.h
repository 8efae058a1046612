// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history a report works on, chosen as the program chooses it: the user's saved history
// when there is one, else the built-in one; or the file named by --history; or the built-in
// history by --builtin. A file that exists is checked by the same store the program loads it
// with, and one that fails the check stops the report (exit code 1) rather than letting it
// print figures of other draws than the user's; one that passes but cannot be written (a
// read-only file system, folder or file) stops an import only.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "data/draw_history.h"
#include "data/history_store.h"
#include "report/report_options.h"

namespace lotto {

struct ReportHistory {
  DrawHistory history;
  // The store of the saved history's file, loaded (also when the file does not exist yet, for
  // an import to create it); none for the built-in history.
  std::optional<HistoryStore> store;
  bool fromFile = false;  // the history was read from the store's file
  // import --new only: why the file in place could not be used (it is kept aside all the same).
  std::optional<std::string> unusableReason;
};

// savedFile: the program's saved history (empty when no data folder is known).
std::variant<ReportHistory, ReportError> LoadReportHistory(const ReportOptions& options,
                                                           const std::filesystem::path& savedFile);

// The change log of the history LoadReportHistory would choose, read without its draws:
// empty for the built-in history and for no saved file; a named file that does not exist, or
// one the store refuses, is an error as there.
std::variant<std::vector<ChangeRecord>, ReportError> LoadReportChangeLog(
    const ReportOptions& options, const std::filesystem::path& savedFile);

// The program's saved history file in the user's data folder, as the program finds it.
std::filesystem::path ProgramSavedHistoryFile();

}  // namespace lotto
