// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// lotto-report from its command line to its exit code: the options, the history, one
// subcommand, and every failure as one line on standard error.

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "report/csv.h"
#include "report/report_options.h"

namespace lotto {

struct ReportEnvironment {
  std::ostream& out;
  std::ostream& err;
  // The program's saved history; empty when no data folder is known.
  std::filesystem::path savedHistoryFile;
};

// The failure as one line on standard error, after the program's name; its exit code.
int ReportFailure(const ReportEnvironment& environment, const ReportError& error);
// The table to standard output, or to the file of -o (completely or not at all).
int EmitTable(const ReportEnvironment& environment, const ReportOptions& options,
              const CsvTable& table);

// args without the program name. `render` needs a QApplication.
int RunReport(const std::vector<std::string>& args, const ReportEnvironment& environment);

// The program: the program's own data folder, standard output and error, and for `render` a
// QApplication on the offscreen platform unless the user chose another.
// Any exception ends it with status 1 and a line on standard error.
int RunReportMain(int argc, char** argv);
int RunReportProgram(int argc, char** argv);

}  // namespace lotto
