// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of the ticket check, the fairness tests and the backtest, made from the analysis
// functions; the program's dialogs show the same rows.

#include <optional>
#include <span>

#include "analysis/backtest.h"
#include "analysis/randomness.h"
#include "analysis/ticket_check.h"
#include "data/draw_history.h"
#include "report/csv.h"

namespace lotto {

// index,date,shared,shared_numbers for every draw that shares three or more numbers.
CsvTable CheckTable(const DrawHistory& history, const TicketCheck& check);
// shared,seen,expected for 3 to 6 shared numbers.
CsvTable CheckSummaryTable(const TicketCheck& check);
// test,period,statistic,p_value,p_family,reading,df,p_chi_square for the figures given.
CsvTable RandomnessTable(std::span<const RandomnessFigure> figures);
// The same for one period (1 to 6) of the history, every test with its dates, from the
// simulations the settings ask for.
CsvTable RandomnessTable(const DrawHistory& history, int period,
                         const SimulationSettings& settings = {});
// hint,period,draws,shared_total,expected_total, shared3,expected3 ... shared6,expected6,
// p_value,p_family,reading: the results given, whose p_family is Holm's over the whole family.
CsvTable BacktestTable(std::span<const BacktestResult> results);
// The same for the rows of the family (RunBacktestFamily) shown for a period (1 to 5), or for
// one hint at it.
CsvTable BacktestTable(std::span<const BacktestResult> family, int period,
                       std::optional<Hint> hint = std::nullopt);

}  // namespace lotto
