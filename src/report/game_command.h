// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// lotto-report's commands of the history's game: `game` shows it or sets it in the saved
// history, and `check` holds a ticket against the draws by the numbers shared (the plain game)
// or in the prize classes of the history's game (report/prize_tables.h).

#include "report/report_command.h"
#include "report/report_history.h"
#include "report/report_options.h"

namespace lotto {

int RunGameCommand(const ReportEnvironment& environment, const ReportOptions& options,
                   ReportHistory& loaded);

// The options come with their defaults set (--from and --to).
int RunCheckCommand(const ReportEnvironment& environment, const ReportOptions& options,
                    const DrawHistory& history);

}  // namespace lotto
