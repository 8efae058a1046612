// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/analysis_tables.h"

#include <string>

#include "report/report_tables.h"

namespace lotto {
namespace {

constexpr int kExpectedPlaces = 6;
constexpr int kStatisticPlaces = 3;
constexpr int kPValuePlaces = 6;
constexpr int kCountPlaces = 2;

std::string OptionalField(const std::optional<double>& value, int places) {
  return value ? DecimalField(*value, places) : std::string();
}

std::string Numbers(const std::vector<int>& numbers) {
  std::string list;
  for (int number : numbers) {
    if (!list.empty()) list += ' ';
    list += std::to_string(number);
  }
  return list;
}

}  // namespace

CsvTable CheckTable(const DrawHistory& history, const TicketCheck& check) {
  CsvTable table{{"index", "date", "shared", "shared_numbers"}, {}};
  for (const TicketMatch& match : check.matches) {
    table.rows.push_back({std::to_string(match.index), DrawDateField(history, match.index),
                          std::to_string(match.numbers.size()), Numbers(match.numbers)});
  }
  return table;
}

CsvTable CheckSummaryTable(const TicketCheck& check) {
  CsvTable table{{"shared", "seen", "expected"}, {}};
  for (const SharedSummary& row : check.summary) {
    table.rows.push_back({std::to_string(row.shared), std::to_string(row.seen),
                          DecimalField(row.expected, kExpectedPlaces)});
  }
  return table;
}

CsvTable RandomnessTable(std::span<const RandomnessFigure> figures) {
  CsvTable table{
      {"test", "period", "statistic", "p_value", "p_family", "reading", "df", "p_chi_square"}, {}};
  for (const RandomnessFigure& figure : figures) {
    table.rows.push_back(
        {std::string(RandomnessTestName(figure.test)), std::to_string(figure.period),
         OptionalField(figure.statistic, kStatisticPlaces),
         OptionalField(figure.pValue, kPValuePlaces), OptionalField(figure.pFamily, kPValuePlaces),
         ReadingOf(figure),
         figure.statistic ? std::to_string(figure.degreesOfFreedom) : std::string(),
         OptionalField(figure.pChiSquare, kPValuePlaces)});
  }
  return table;
}

CsvTable RandomnessTable(const DrawHistory& history, int period,
                         const SimulationSettings& settings) {
  return RandomnessTable(FiguresForPeriod(TestRandomness(history, settings), period));
}

CsvTable BacktestTable(std::span<const BacktestResult> results) {
  CsvTable table{{"hint", "period", "draws", "shared_total", "expected_total", "shared3",
                  "expected3", "shared4", "expected4", "shared5", "expected5", "shared6",
                  "expected6", "p_value", "p_family", "reading"},
                 {}};
  for (const BacktestResult& result : results) {
    CsvRow row{std::string(HintName(result.hint)),
               result.period > 0 ? std::to_string(result.period) : std::string(),
               std::to_string(result.draws), std::to_string(result.sharedTotal),
               DecimalField(result.draws * kChanceMean, kCountPlaces)};
    for (int shared = 3; shared <= kNumbersPerDraw; ++shared) {
      row.push_back(std::to_string(result.shared[static_cast<std::size_t>(shared)]));
      row.push_back(DecimalField(ExpectedDraws(result, shared), kCountPlaces));
    }
    row.push_back(OptionalField(result.pValue, kPValuePlaces));
    row.push_back(OptionalField(result.pAdjusted, kPValuePlaces));
    row.push_back(ReadingOf(result));
    table.rows.push_back(std::move(row));
  }
  return table;
}

CsvTable BacktestTable(std::span<const BacktestResult> family, int period,
                       std::optional<Hint> hint) {
  return BacktestTable(RowsForPeriod(family, period, hint));
}

}  // namespace lotto
