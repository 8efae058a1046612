// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "data/draw_calendar.h"
#include "report/prize_tables.h"
#include "screens/dated/frequency_chart_window.h"
#include "screens/dated/trend_graph_window.h"
#include "screens/recent/conjunction_window.h"
#include "screens/recent/frequency_window.h"
#include "screens/recent/overdue_window.h"
#include "screens/recent/regression_window.h"
#include "screens/recent/skipping_window.h"

namespace lotto {
namespace {

// Regression and chance figures carry six places; the overdue rating two, as the bar shows it.
constexpr int kFigurePlaces = 6;
constexpr int kRatingPlaces = 2;
constexpr double kDrawChance = static_cast<double>(kNumbersPerDraw) / kHighestNumber;

std::string Decimal(double value) { return DecimalField(value, kFigurePlaces); }
std::string Decimal(const std::optional<double>& value) {
  return value ? Decimal(*value) : std::string();
}

// The bonus, extra digit and draw number, each an empty field where the draw has none.
void WriteExtras(const DrawExtras& extras, CsvLine& line) {
  if (extras.Empty()) {
    line.EmptyFields(3);
    return;
  }
  if (extras.HasBonus()) {
    line.Number(extras.bonus);
  } else {
    line.Text({});
  }
  if (extras.HasExtra()) {
    line.Number(extras.extra);
  } else {
    line.Text({});
  }
  if (extras.HasDrawNumber()) {
    line.Number(extras.drawNumber);
  } else {
    line.Text({});
  }
}

// Classes 1 to `classes`: the winners and the payout, empty where they are not known.
void WritePayouts(const std::vector<ClassPayout>& payouts, int classes, CsvLine& line) {
  auto next = payouts.begin();
  for (int prizeClass = 1; prizeClass <= classes; ++prizeClass) {
    while (next != payouts.end() && next->prizeClass < prizeClass) ++next;
    const bool given = next != payouts.end() && next->prizeClass == prizeClass;
    if (given && next->winners >= 0) {
      line.Number(next->winners);
    } else {
      line.Text({});
    }
    line.Text(given ? PayoutField(next->payoutCents) : std::string());
  }
}

CsvTable CountsAgainstChance(const NumberTable<int>& counts, int draws) {
  CsvTable table{{"number", "count", "expected", "z"}, {}};
  for (int n = 1; n <= kHighestNumber; ++n) {
    const ChanceFigures chance = ChanceOf(counts[n], draws);
    table.rows.push_back({std::to_string(n), std::to_string(counts[n]), Decimal(chance.expected),
                          Decimal(chance.z)});
  }
  return table;
}

}  // namespace

ChanceFigures ChanceOf(int count, int draws) {
  ChanceFigures figures;
  figures.expected = draws * kDrawChance;
  const double deviation = std::sqrt(draws * kDrawChance * (1.0 - kDrawChance));
  if (deviation > 0.0) figures.z = (count - figures.expected) / deviation;
  return figures;
}

CsvTable FrequencyTable(const TwoYearWindow& window, int period) {
  const FrequencyFigures figures = ComputeFrequencyFigures(window, period);
  return CountsAgainstChance(figures.Counts, PeriodLength[period]);
}

CsvTable RegressionTable(const TwoYearWindow& window, int number) {
  const RegressionFigures figures = ComputeRegressionFigures(window, number);
  CsvTable table{{"period", "factor", "correlation", "determination", "frequency"}, {}};
  for (int period = kFirstPeriod; period <= kLastWindowPeriod; ++period) {
    const RegressionFit& fit = figures.Fits[period];
    table.rows.push_back({std::to_string(period), Decimal(fit.Factor), Decimal(fit.Correlation),
                          Decimal(fit.DeterminationPercent), Decimal(fit.FrequencyPercent)});
  }
  return table;
}

CsvTable ConjunctionTable(const TwoYearWindow& window, int number, int period) {
  const ConjunctionFigures figures = ComputeConjunctionFigures(window, number, period);
  CsvTable table{{"number", "count"}, {}};
  for (int n = 1; n <= kHighestNumber; ++n) {
    if (n != number) table.rows.push_back({std::to_string(n), std::to_string(figures.Counts[n])});
  }
  table.rows.push_back({"drawn", std::to_string(figures.DrawnCount)});
  return table;
}

CsvTable OverdueTable(const TwoYearWindow& window) {
  const OverdueFigures figures = ComputeOverdueFigures(window);
  CsvTable table{{"number", "score", "rating"}, {}};
  for (int n = 1; n <= kHighestNumber; ++n) {
    table.rows.push_back({std::to_string(n), Decimal(figures.Scores[n]),
                          DecimalField(figures.RatingOf(n), kRatingPlaces)});
  }
  return table;
}

CsvTable SkippingTable(const DrawHistory& history, int number, int period) {
  const SkippingCounts counts =
      CountGaps(history.Archive(), number, PeriodSizeOf(period), history.TotalDraws() - 1);
  CsvTable table{{"gap", "count"}, {}};
  for (int gap = 0; gap < kGapCells; ++gap) {
    const std::string label =
        gap == kOpenEndedGap ? std::to_string(gap) + "+" : std::to_string(gap);
    table.rows.push_back({label, std::to_string(counts.GapCounts[gap])});
  }
  return table;
}

CsvTable ChartTable(const DrawHistory& history, int toIndex) {
  const ChartFigures figures = ComputeChartFigures(history, toIndex);
  return CountsAgainstChance(figures.Counts, toIndex + 1);
}

CsvTable TrendTable(const DrawHistory& history, int number, int fromIndex) {
  const TrendFigures figures = ComputeTrendFigures(history.Archive(), number, fromIndex);
  CsvTable table{{"x", "y"}, {}};
  table.rows.push_back(
      {std::to_string(kTrendStartX), std::to_string(static_cast<int>(kTrendStartLevel))});
  for (const TrendPoint& point : figures.Points) {
    table.rows.push_back({std::to_string(point.x), std::to_string(point.y)});
  }
  return table;
}

CsvRows DatesTable(const DrawHistory& history, int fromIndex, int toIndex) {
  const int count = toIndex >= fromIndex ? toIndex - fromIndex + 1 : 0;
  return {{"index", "date"}, count, [&history, fromIndex](int i, CsvLine& line) {
            const int index = fromIndex + i;
            line.Number(index);
            line.Text(DateChars(history.DateOf(index)).View());
          }};
}

CsvRows ExportTable(const DrawHistory& history) {
  const int classes = ExportedPrizeClasses(history);
  CsvRow header = ExportHeader();
  for (int prizeClass = 1; prizeClass <= classes; ++prizeClass) {
    header.push_back("class " + std::to_string(prizeClass) + " winners");
    header.push_back("class " + std::to_string(prizeClass) + " payout");
  }
  return {std::move(header), history.TotalDraws(), [&history, classes](int index, CsvLine& line) {
            line.Number(index);
            line.Text(DateChars(history.DateOf(index)).View());
            for (const auto number : history.ArchiveDraw(index)) line.Number(number);
            WriteExtras(history.ExtrasOf(index), line);
            if (classes > 0) WritePayouts(history.PayoutsOf(index), classes, line);
          }};
}

CsvTable ChangesTable(const std::vector<ChangeRecord>& changes) {
  CsvTable table{{"time", "index", "old", "new"}, {}};
  for (const ChangeRecord& change : changes) {
    table.rows.push_back({change.time, std::to_string(change.drawIndex),
                          change.old ? DrawList(*change.old, change.oldExtras) : std::string(),
                          DrawList(change.numbers, change.extras)});
  }
  return table;
}

std::string DrawList(const Draw& draw, const DrawExtras& extras) {
  std::string list = NumberList(draw);
  if (extras.HasBonus()) list += " bonus " + std::to_string(extras.bonus);
  if (extras.HasExtra()) list += " extra " + std::to_string(extras.extra);
  if (extras.HasDrawNumber()) list += " draw " + std::to_string(extras.drawNumber);
  return list;
}

CsvRow ExportHeader() {
  return {"index", "date", "n1", "n2", "n3", "n4", "n5", "n6", "bonus", "extra", "draw_number"};
}

int ExportedPrizeClasses(const DrawHistory& history) {
  int classes = 0;
  for (const auto& [index, payouts] : history.Payouts()) {
    for (const ClassPayout& payout : payouts) classes = std::max(classes, payout.prizeClass);
  }
  return classes;
}

std::string DrawDateField(int index) { return DrawDateText(DrawDateOf(index), kDateSeparator); }

std::string DrawDateField(const DrawHistory& history, int index) {
  return DrawDateText(history.DateOf(index), kDateSeparator);
}

DateChars::DateChars(const CivilDate& date) {
  const DrawDate shown = DrawDateOn(date);
  const bool monthInRange = shown.month >= 1 && shown.month <= 12;
  char* at = chars_.data();
  char* const end = chars_.data() + chars_.size();
  const auto put = [&at](std::string_view text) { at = std::copy(text.begin(), text.end(), at); };
  put(shown.weekday);
  put(kDateSeparator);
  put(MonthNames[monthInRange ? static_cast<std::size_t>(shown.month) : 0]);
  put(shown.day >= 0 && shown.day < 10 ? "  " : " ");
  at = std::to_chars(at, end, shown.day).ptr;
  put(", ");
  at = std::to_chars(at, end, shown.year).ptr;
  size_ = static_cast<std::size_t>(at - chars_.data());
}

std::string NumberList(const Draw& draw) {
  std::string list;
  for (auto value : draw) {
    if (!list.empty()) list += ' ';
    list += std::to_string(value);
  }
  return list;
}

}  // namespace lotto
