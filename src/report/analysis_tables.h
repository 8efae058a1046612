#pragma once
// The rows of the ticket check, the fairness tests and the backtest, made from the analysis
// functions; the program's dialogs show the same rows.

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
// hint,period,draws,mean,low95,high95,shared3,shared4,shared5,shared6,chance_mean,reading.
CsvTable BacktestTable(std::span<const BacktestResult> results);

}  // namespace lotto
