// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tables and sentences of a wheel as lotto-report wheel writes them and the program's
// Tickets dialogs show them: the tickets (ticket,n1,...,n6), the M-sets a checked wheel misses
// (missed,n1,...,nM), and what the tickets would have won over a history beside as many random
// tickets (class,wins,expected_wins,draws_won,expected_draws_won) with the sentence that says
// how the expectations are found.

#include <string>
#include <vector>

#include "analysis/ticket_check.h"
#include "analysis/wheel/wheel_guarantee.h"
#include "analysis/wheel/wheel_past.h"
#include "analysis/wheel/wheel_verifier.h"
#include "data/draw_history.h"
#include "report/csv.h"

namespace lotto {

CsvTable WheelTicketTable(const std::vector<Ticket>& tickets);

// The first missed sets of the check, numbered from 1.
CsvTable MissedSetsTable(const wheel::Guarantee& guarantee, const wheel::WheelCheck& check);

// One row a class, highest first, then the row of any class; decimals with 6 places.
CsvTable PastWinsTable(const wheel::PastWins& past);

// What the rows hold in a sentence: over which draws, in which classes, the wins of the tickets
// and the draws they were won in beside the expectations of as many independent random tickets,
// how those are found, and that the guarantee changes which draws win, not how much is won.
std::string PastWinsNote(const DrawHistory& history, std::size_t tickets,
                         const wheel::PastWins& past);

// 13983816 as "13 983 816".
std::string GroupedDigits(std::uint64_t value);

}  // namespace lotto
