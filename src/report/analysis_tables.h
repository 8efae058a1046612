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
// test,statistic,df,p_value,reading.
CsvTable RandomnessTable(std::span<const RandomnessResult> results);
// hint,period,draws,shared_total,expected_total, shared3,expected3 ... shared6,expected6,
// p_value,p_family,reading: the results given, whose p_family is Holm's over the whole family.
CsvTable BacktestTable(std::span<const BacktestResult> results);
// The same for the rows of the family (RunBacktestFamily) shown for a period (1 to 5), or for
// one hint at it.
CsvTable BacktestTable(std::span<const BacktestResult> family, int period,
                       std::optional<Hint> hint = std::nullopt);

}  // namespace lotto
