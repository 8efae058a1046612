// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of a ticket checked in its game's prize classes (analysis/prize_check.h), as the
// report writes them and the "Check My Numbers..." dialog shows them: one row for each draw that
// gives the ticket a class, and one for each class with how often it came against how often
// fair draws give it.

#include "analysis/prize_check.h"
#include "data/draw_history.h"
#include "report/csv.h"

namespace lotto {

// Decimals of the expected counts: the report's, as its other summaries write them, and the
// dialog's, as a reader takes them in.
inline constexpr int kReportExpectedPlaces = 6;
inline constexpr int kShownExpectedPlaces = 2;

// index,date,shared,shared_numbers,draw_number,bonus,extra,class,payout for every draw that
// wins a class, in the order of the draws: the date as the report writes dates, the shared
// numbers ascending and space-separated, the draw number, bonus and extra digit empty where
// the draw has none, the class's name, and what one winning ticket was paid in the currency's
// units with two decimals ("1234.50"), empty where the game's file gave no payout.
CsvTable PrizeCheckTable(const DrawHistory& history, const PrizeCheck& check);

// class,seen,expected for every class of the rule sets met, highest first; expected with the
// places asked for.
CsvTable PrizeSummaryTable(const PrizeCheck& check, int expectedPlaces = kReportExpectedPlaces);

// A payout in cents as "1234.50"; empty for ClassPayout::kUnknown.
std::string PayoutField(std::int64_t cents);

}  // namespace lotto
