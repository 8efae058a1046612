// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// lotto-report import: a file of draws read whole, then either made a new saved history (--new,
// the history in place kept aside) of the game --game names or the file's columns show, or held
// against the saved history and its new draws added (import_plan.h). Each draw keeps its bonus
// number, extra digit, draw number and prize classes' figures, and the summary says what was
// kept, which game the history has, and which of the file's columns were left out.

#include "report/report_command.h"
#include "report/report_history.h"
#include "report/report_options.h"

namespace lotto {

int RunImportCommand(const ReportEnvironment& environment, const ReportOptions& options,
                     ReportHistory& loaded);

// "1 draw", "12 draws".
std::string DrawCount(std::size_t count);

}  // namespace lotto
