// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of each figure subcommand, made from the same functions the screens paint from:
// nothing here counts or fits on its own. Only the comparison with chance (the expected count
// and its distance in standard deviations) is the report's own, since no screen shows it.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/draw_history.h"
#include "data/history_store.h"
#include "data/two_year_window.h"
#include "report/csv.h"

namespace lotto {

// A count of draws that hold a number, against what chance alone gives: each draw holds a
// given number with probability 6/49, so over n draws the count is binomial with mean n p and
// standard deviation sqrt(n p (1 - p)).
struct ChanceFigures {
  double expected = 0.0;
  double z = 0.0;  // (count - expected) / standard deviation; 0 for no draws
};
ChanceFigures ChanceOf(int count, int draws);

CsvTable FrequencyTable(const TwoYearWindow& window, int period);
CsvTable RegressionTable(const TwoYearWindow& window, int number);
CsvTable ConjunctionTable(const TwoYearWindow& window, int number, int period);
CsvTable OverdueTable(const TwoYearWindow& window);
CsvTable SkippingTable(const DrawHistory& history, int number, int period);
CsvTable ChartTable(const DrawHistory& history, int toIndex);
CsvTable TrendTable(const DrawHistory& history, int number, int fromIndex);
// Indices from..to, each with the history's date; to may be the next draw. These two are made a
// row at a time, as they are written: a long history's table as strings would take many times
// the history's own memory. The history must outlive them.
CsvRows DatesTable(const DrawHistory& history, int fromIndex, int toIndex);
// Every draw with its extras (ExportHeader), then, when the history keeps payouts, "class K
// winners" and "class K payout" for classes 1 to ExportedPrizeClasses, each empty where the draw
// has no such figure: the names and forms import reads back.
CsvRows ExportTable(const DrawHistory& history);
// The highest prize class any draw of the history has a payout row for; 0 for none.
int ExportedPrizeClasses(const DrawHistory& history);
// The change log, the numbers as space-separated lists with the draw's extras after them
// (DrawList); "old" empty for a draw added.
CsvTable ChangesTable(const std::vector<ChangeRecord>& changes);

// The header of the export format without prize classes, which import accepts as its first
// line: index, date, the six numbers, bonus, extra, draw_number.
CsvRow ExportHeader();
// The date of a draw as the date screens write it: "Saturday November  5, 1983". The first form
// is the schedule's date of an index, the second the history's date of its draw (or of the next
// draw, at index TotalDraws()).
std::string DrawDateField(int index);
std::string DrawDateField(const DrawHistory& history, int index);

// The same text as DrawDateText(date) in a buffer of its own, for the rows written by the
// million: no string is made for it.
class DateChars {
 public:
  explicit DateChars(const CivilDate& date);
  std::string_view View() const { return {chars_.data(), size_}; }

 private:
  // The longest weekday and month names, the separators and two ints of 11 characters.
  std::array<char, 48> chars_;
  std::size_t size_ = 0;
};
// Numbers as a space-separated list: "4 9 17 20 43 44".
std::string NumberList(const Draw& draw);
// The same with what the draw has of its extras: "4 9 17 20 43 44 bonus 7 extra 3 draw 1234".
std::string DrawList(const Draw& draw, const DrawExtras& extras);

}  // namespace lotto
