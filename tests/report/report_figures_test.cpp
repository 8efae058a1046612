// SPDX-License-Identifier: GPL-3.0-or-later
// Every figure subcommand against the figures the screens paint from and the values their
// tests pin, run in-process on the built-in history.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <numeric>

#include "data/builtin_history.h"
#include "data/draw_calendar.h"
#include "data/history_store.h"
#include "report/csv.h"
#include "report/report_tables.h"
#include "report_run.h"
#include "screens/dated/frequency_chart_window.h"
#include "screens/recent/conjunction_window.h"
#include "screens/recent/frequency_window.h"
#include "screens/recent/overdue_window.h"
#include "screens/recent/regression_window.h"
#include "screens/recent/skipping_window.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

// The rows of a successful run, header first, each split into fields.
std::vector<std::vector<std::string>> Table(const std::vector<std::string>& args) {
  std::vector<std::string> withHistory = args;
  withHistory.push_back("--builtin");
  const ReportRun run = RunInProcess(withHistory);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : Lines(run.out)) rows.push_back(Fields(line));
  return rows;
}

double Number(const std::string& field) { return std::stod(field); }

TEST(ReportChance, ExpectedCountAndBinomialDeviation) {
  const ChanceFigures figures = ChanceOf(36, 208);
  EXPECT_NEAR(figures.expected, 208.0 * 6 / 49, 1e-12);
  const double deviation = std::sqrt(208.0 * 6 / 49 * 43 / 49);
  EXPECT_NEAR(figures.z, (36 - 208.0 * 6 / 49) / deviation, 1e-12);
  EXPECT_EQ(ChanceOf(0, 0).z, 0.0);
}

TEST(ReportFrequency, CountsAreTheAnalyzersForEveryPeriod) {
  const TwoYearWindow window = BuildTwoYearWindow(BuiltinHistory());
  for (int period = 1; period <= 5; ++period) {
    SCOPED_TRACE(period);
    const auto rows = Table({"frequency", "--period", std::to_string(period)});
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"number", "count", "expected", "z"}));
    const FrequencyFigures figures = ComputeFrequencyFigures(window, period);
    int total = 0;
    for (int n = 1; n <= 49; ++n) {
      const auto& row = rows[n];
      EXPECT_EQ(row[0], std::to_string(n));
      EXPECT_EQ(row[1], std::to_string(figures.Counts[n]));
      EXPECT_EQ(row[2], DecimalField(PeriodLength[period] * 6.0 / 49, 6));
      EXPECT_EQ(row[3], DecimalField(ChanceOf(figures.Counts[n], PeriodLength[period]).z, 6));
      total += std::stoi(row[1]);
    }
    EXPECT_EQ(total, 6 * PeriodLength[period]);
  }
  // The default is the two years: 208 x 6 / 49 expected.
  EXPECT_EQ(Table({"frequency"})[1][2], "25.469388");
}

TEST(ReportRegression, FitsOfTheAnalyzerWithDashesLeftEmpty) {
  const TwoYearWindow window = BuildTwoYearWindow(BuiltinHistory());
  for (int number : {1, 17, 49}) {
    SCOPED_TRACE(number);
    const auto rows = Table({"regression", "--number", std::to_string(number)});
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"period", "factor", "correlation", "determination",
                                                 "frequency"}));
    const RegressionFigures figures = ComputeRegressionFigures(window, number);
    for (int period = 1; period <= 5; ++period) {
      const RegressionFit& fit = figures.Fits[period];
      const auto& row = rows[period];
      ASSERT_EQ(row.size(), 5u);
      EXPECT_EQ(row[0], std::to_string(period));
      ASSERT_TRUE(fit.Factor.has_value());
      EXPECT_NEAR(Number(row[1]), *fit.Factor, 5e-7);
      EXPECT_NEAR(Number(row[4]), fit.FrequencyPercent, 5e-7);
      if (fit.Correlation) {
        EXPECT_NEAR(Number(row[2]), *fit.Correlation, 5e-7);
        EXPECT_NEAR(Number(row[3]), *fit.DeterminationPercent, 5e-7);
      } else {
        EXPECT_EQ(row[2], "");
        EXPECT_EQ(row[3], "");
      }
    }
  }
}

// A number never drawn in the latest 12 draws: the screen shows dashes for r and r squared and
// a flat trend; the report leaves those two fields empty and writes the zeros.
TEST(ReportRegression, ANumberMissingFromThePeriodHasEmptyCorrelation) {
  std::vector<Draw> latest(12, Draw{1, 2, 3, 4, 5, 6});
  const TwoYearWindow window = BuildTwoYearWindow(EvenHistory(416, latest));
  const CsvTable table = RegressionTable(window, 40);
  EXPECT_EQ(table.rows[4], (CsvRow{"5", "0.000000", "", "", "0.000000"}));
  const CsvTable drawnEveryTime = RegressionTable(window, 3);
  EXPECT_EQ(drawnEveryTime.rows[4], (CsvRow{"5", "0.000000", "", "", "100.000000"}));
}

TEST(ReportConjunction, TheOtherNumbersAndTheDrawnCount) {
  const TwoYearWindow window = BuildTwoYearWindow(BuiltinHistory());
  for (int period : {1, 5}) {
    for (int number : {1, 25, 49}) {
      SCOPED_TRACE(::testing::Message() << "period " << period << ", number " << number);
      const auto rows = Table(
          {"conjunction", "--number", std::to_string(number), "--period", std::to_string(period)});
      ASSERT_EQ(rows.size(), 50u);
      EXPECT_EQ(rows[0], (std::vector<std::string>{"number", "count"}));
      const ConjunctionFigures figures = ComputeConjunctionFigures(window, number, period);
      int sum = 0;
      for (std::size_t i = 1; i < 49; ++i) {
        const int other = std::stoi(rows[i][0]);
        EXPECT_NE(other, number);
        EXPECT_EQ(rows[i][1], std::to_string(figures.Counts[other]));
        sum += std::stoi(rows[i][1]);
      }
      EXPECT_EQ(rows[49], (std::vector<std::string>{"drawn", std::to_string(figures.DrawnCount)}));
      EXPECT_EQ(sum, 5 * figures.DrawnCount);
    }
  }
}

TEST(ReportOverdue, ScoresAndTheRatingsTheBarsShow) {
  const OverdueFigures figures = ComputeOverdueFigures(BuildTwoYearWindow(BuiltinHistory()));
  const auto rows = Table({"overdue"});
  ASSERT_EQ(rows.size(), 50u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"number", "score", "rating"}));
  int hottest = 0, coldest = 0;
  for (int n = 1; n <= 49; ++n) {
    SCOPED_TRACE(n);
    EXPECT_NEAR(Number(rows[n][1]), figures.Scores[n], 5e-7);
    EXPECT_EQ(rows[n][2], DecimalField(figures.BarHeights[n] / 33.0, 2));
    if (figures.Scores[n] == 0.0) hottest = n;
    if (figures.Scores[n] == figures.MaxScore) coldest = n;
  }
  ASSERT_NE(hottest, 0);
  EXPECT_EQ(rows[hottest][1], "0.000000");
  EXPECT_EQ(rows[hottest][2], "0.00");
  EXPECT_GE(Number(rows[coldest][2]), 9.0);
  EXPECT_LT(Number(rows[coldest][2]), 10.0);
}

// Number 7 drawn at indices 1000, 1001 and 1010 of 1017 draws only: in the latest 12 draws
// the appearance at 1010 skipped 8 draws and the open gap since then is 6.
TEST(ReportSkipping, GapsOfThePeriodAndTheOpenEnd) {
  std::vector<Draw> draws(1017, Draw{1, 2, 3, 4, 5, 6});
  for (int index : {1000, 1001, 1010}) draws[index] = Draw{7, 8, 9, 10, 11, 12};
  const DrawHistory history = HistoryOf(draws);
  const CsvTable sixWeeks = SkippingTable(history, 7, 5);
  ASSERT_EQ(sixWeeks.rows.size(), 100u);
  EXPECT_EQ(sixWeeks.header, (CsvRow{"gap", "count"}));
  for (int gap = 0; gap < 100; ++gap) {
    SCOPED_TRACE(gap);
    EXPECT_EQ(sixWeeks.rows[gap][1], (gap == 6 || gap == 8) ? "1" : "0");
  }
  EXPECT_EQ(sixWeeks.rows[99][0], "99+");
  // Since the first draw: the first appearance after 1000 draws counts in 99+, then 0 and 8.
  const CsvTable whole = SkippingTable(history, 7, 6);
  EXPECT_EQ(whole.rows[99][1], "1");
  EXPECT_EQ(whole.rows[0][1], "1");
  EXPECT_EQ(whole.rows[8][1], "1");
  EXPECT_EQ(whole.rows[6][1], "1");
}

TEST(ReportSkipping, BuiltInHistoryIsTheTablesCount) {
  const DrawHistory history = BuiltinHistory();
  const auto rows = Table({"skipping", "--number", "13", "--period", "6"});
  ASSERT_EQ(rows.size(), 101u);
  const SkippingCounts counts = CountGaps(history.Archive(), 13, kWholeHistory, 1016);
  for (int gap = 0; gap < 100; ++gap) {
    EXPECT_EQ(rows[gap + 1][1], std::to_string(counts.GapCounts[gap])) << gap;
  }
}

TEST(ReportChart, CountsToTheChosenDraw) {
  const auto whole = Table({"chart"});
  ASSERT_EQ(whole.size(), 50u);
  const ChartFigures figures = ComputeChartFigures(BuiltinHistory(), 1016);
  int lowest = 1000, highest = 0, total = 0;
  for (int n = 1; n <= 49; ++n) {
    const int count = std::stoi(whole[n][1]);
    EXPECT_EQ(count, figures.Counts[n]);
    lowest = std::min(lowest, count);
    highest = std::max(highest, count);
    total += count;
    EXPECT_EQ(whole[n][2], "124.530612");  // 1017 x 6 / 49
  }
  EXPECT_EQ(lowest, 77);
  EXPECT_EQ(highest, 154);
  EXPECT_EQ(total, 6 * 1017);

  // The first draw alone, 9 13 16 17 22 28: those six once each.
  const auto first = Table({"chart", "--to", "0"});
  for (int n = 1; n <= 49; ++n) {
    const bool drawn = DrawContains(Draw{9, 13, 16, 17, 22, 28}, n);
    EXPECT_EQ(first[n][1], drawn ? "1" : "0") << n;
  }
  EXPECT_EQ(first[1][2], "0.122449");
}

TEST(ReportTrend, EveryPointOfTheLineFromItsStart) {
  const auto rows = Table({"trend", "--number", "1", "--from", "0"});
  ASSERT_EQ(rows.size(), 602u);  // header, the start at (7, 220), 600 draws
  EXPECT_EQ(rows[0], (std::vector<std::string>{"x", "y"}));
  const std::vector<std::vector<std::string>> start(rows.begin() + 1, rows.begin() + 6);
  EXPECT_EQ(start, (std::vector<std::vector<std::string>>{
                       {"7", "220"}, {"8", "221"}, {"9", "222"}, {"10", "223"}, {"11", "215"}}));
  EXPECT_EQ(rows.back(), (std::vector<std::string>{"607", "76"}));
  EXPECT_EQ(Table({"trend", "--from", "1016"}).size(), 3u);  // the start and one draw
}

TEST(ReportDates, DatesAsTheDateScreensWriteThem) {
  const ReportRun run = RunInProcess({"dates", "--builtin"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1019u);  // header, 1017 draws, the next draw
  EXPECT_EQ(lines[0], "index,date");
  EXPECT_EQ(lines[1], "0,\"Saturday November  5, 1983\"");
  EXPECT_EQ(lines[375], "374,\"Wednesday January  2, 1991\"");
  EXPECT_EQ(lines[1017], "1016,\"Wednesday February 26, 1997\"");
  EXPECT_EQ(lines[1018], "1017,\"Saturday March  1, 1997\"");

  const ReportRun some = RunInProcess({"dates", "--from", "476", "--to", "476", "--builtin"});
  EXPECT_EQ(some.out, "index,date\n476,\"" + DrawDateText(DrawDateOf(476), " ") + "\"\n");
  EXPECT_NE(some.out.find("Tuesday"), std::string::npos);
}

// A history whose latest draw is on December 31, 9999, the last date kept, has no next draw to
// date: the rows end on it, and standard error says why.
TEST(ReportDates, NoNextDrawAfterTheLastDateKept) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string file = folder.filePath("history.sqlite").toStdString();
  {
    HistoryStore store(file);
    ASSERT_TRUE(
        store.StartNewHistory(DatedHistory(DrawDays(AddDays({9999, 12, 31}, -7 * 299), 300, {5}))));
  }
  const ReportRun run = RunInProcess({"dates", "--from", "298", "--history", file});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "index,date\n298,\"Friday December 24, 9999\"\n299,\"Friday December 31, 9999\"\n");
  EXPECT_EQ(run.err,
            "No draw can follow the one of Friday December 31, 9999, the last date kept: there is "
            "no next draw to date.\n");
}

TEST(ReportExport, EveryDrawInStoredOrder) {
  const ReportRun run = RunInProcess({"export", "--builtin"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 1018u);
  EXPECT_EQ(lines[0], "index,date,n1,n2,n3,n4,n5,n6,bonus,extra,draw_number");
  EXPECT_EQ(lines[1], "0,\"Saturday November  5, 1983\",9,13,16,17,22,28,,,");
  // The one draw not stored ascending keeps its order.
  EXPECT_EQ(lines[892].substr(lines[892].rfind('"')), "\",13,9,40,23,8,42,,,");
  EXPECT_EQ(lines[1017], "1016,\"Wednesday February 26, 1997\",4,9,17,20,43,44,,,");
}

// A history with dates of its own (weekly on Sundays from 1955) prints those dates, and the next
// draw's date follows its weekday.
TEST(ReportDates, AHistorysOwnDatesInDatesAndExport) {
  DrawHistory history = DatedHistory(DrawDays({1955, 1, 2}, 300, {0}));
  EXPECT_EQ(CsvText(DatesTable(history, 298, 300)),
            "index,date\n298,\"Sunday September 18, 1960\"\n299,\"Sunday September 25, 1960\"\n"
            "300,\"Sunday October  2, 1960\"\n");
  history.ReplaceDraw(0, {4, 8, 15, 16, 23, 42});
  const auto lines = Lines(CsvText(ExportTable(history)));
  ASSERT_EQ(lines.size(), 301u);
  EXPECT_EQ(lines[1], "0,\"Sunday January  2, 1955\",4,8,15,16,23,42,,,");
  EXPECT_EQ(lines[300], "299,\"Sunday September 25, 1960\",31,32,33,34,35,36,,,");
}

// The rows written by the million format their dates without DrawDateText: every weekday, month
// and day of a leap year and the year after it, and years of one to six digits, read the same.
TEST(ReportDates, TheRowsDatesReadAsTheScreensWriteThem) {
  std::vector<CivilDate> dates;
  for (int day = 0; day < 731; ++day) dates.push_back(AddDays(CivilDate{1996, 1, 1}, day));
  for (const int year : {1, 99, 1901, 9999, 10000, 123456}) dates.push_back({year, 12, 31});
  for (const CivilDate& date : dates) {
    SCOPED_TRACE(DrawDateText(date));
    EXPECT_EQ(DateChars(date).View(), DrawDateText(date));
  }
}

TEST(ReportChanges, TheBuiltInHistoryHasNone) {
  const ReportRun run = RunInProcess({"changes", "--builtin"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "time,index,old,new\n");
}

TEST(ReportCsv, FieldsAreQuotedOnlyWhenTheyMustBe) {
  struct Row {
    const char* text;
    const char* field;
  };
  const Row rows[] = {
      {"plain", "plain"},
      {"Saturday November  5, 1983", "\"Saturday November  5, 1983\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"\"\"", "\"\"\"\"\"\""},  // quotes only, side by side
      {"\"a,\"", "\"\"\"a,\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(CsvField(row.text), row.field);
  }
  EXPECT_EQ(DecimalField(-0.0000001, 6), "0.000000");
  EXPECT_EQ(DecimalField(-0.5, 2), "-0.50");
  EXPECT_EQ(DecimalField(std::nan(""), 2), "");
}

}  // namespace
}  // namespace lotto::test
