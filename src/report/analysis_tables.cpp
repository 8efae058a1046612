#include "report/analysis_tables.h"

#include <string>

#include "report/report_tables.h"

namespace lotto {
namespace {

constexpr int kExpectedPlaces = 6;
constexpr int kStatisticPlaces = 3;
constexpr int kPValuePlaces = 6;
constexpr int kMeanPlaces = 4;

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

CsvTable RandomnessTable(std::span<const RandomnessResult> results) {
  CsvTable table{{"test", "statistic", "df", "p_value", "reading"}, {}};
  for (const RandomnessResult& result : results) {
    table.rows.push_back(
        {std::string(RandomnessTestName(result.test)),
         result.statistic ? DecimalField(*result.statistic, kStatisticPlaces) : std::string(),
         result.statistic ? std::to_string(result.degreesOfFreedom) : std::string(),
         result.pValue ? DecimalField(*result.pValue, kPValuePlaces) : std::string(),
         std::string(ReadingOf(result))});
  }
  return table;
}

CsvTable BacktestTable(std::span<const BacktestResult> results) {
  CsvTable table{{"hint", "period", "draws", "mean", "low95", "high95", "shared3", "shared4",
                  "shared5", "shared6", "chance_mean", "reading"},
                 {}};
  for (const BacktestResult& result : results) {
    const bool any = result.draws > 0;
    auto figure = [&](double value) {
      return any ? DecimalField(value, kMeanPlaces) : std::string();
    };
    table.rows.push_back({std::string(HintName(result.hint)),
                          result.period > 0 ? std::to_string(result.period) : std::string(),
                          std::to_string(result.draws), figure(result.mean), figure(result.low95),
                          figure(result.high95), std::to_string(result.shared[3]),
                          std::to_string(result.shared[4]), std::to_string(result.shared[5]),
                          std::to_string(result.shared[6]), DecimalField(kChanceMean, kMeanPlaces),
                          std::string(ReadingOf(result))});
  }
  return table;
}

}  // namespace lotto
