// SPDX-License-Identifier: GPL-3.0-or-later
// check, randomness and backtest on the command line: their rows on the built-in history and
// on a saved history rigged so that one hint wins and one loses, and every bad option as one
// line with exit code 2.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>
#include <filesystem>

#include "analysis/ticket_check.h"
#include "data/builtin_history.h"
#include "data/history_store.h"
#include "report/analysis_tables.h"
#include "report/csv.h"
#include "report_run.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::vector<std::string>> Rows(const ReportRun& run) {
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  std::vector<std::vector<std::string>> rows;
  for (const std::string& line : Lines(run.out)) rows.push_back(Fields(line));
  return rows;
}

TEST(ReportCheck, ListsTheDrawsSharingThreeOrMoreWithTheirDates) {
  // The first draw is 9 13 16 17 22 28 and the latest 4 9 17 20 43 44.
  const ReportRun run =
      RunInProcess({"check", "44", "9", "13", "16", "17", "20", "--builtin", "--from", "0"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = Lines(run.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines.front(), "index,date,shared,shared_numbers");
  EXPECT_EQ(lines[1], "0,\"Saturday November  5, 1983\",4,9 13 16 17");
  EXPECT_EQ(lines.back(), "1016,\"Wednesday February 26, 1997\",4,9 17 20 44");

  const auto ends = Rows(RunInProcess(
      {"check", "44", "9", "13", "16", "17", "20", "--builtin", "--from", "1", "--to", "1015"}));
  for (std::size_t i = 1; i < ends.size(); ++i) {
    EXPECT_NE(ends[i][0], "0");
    EXPECT_NE(ends[i][0], "1016");
  }
  EXPECT_EQ(ends.size(), lines.size() - 2);
}

TEST(ReportCheck, SummaryCountsEachSharedNumberAgainstChance) {
  const auto draws = Rows(RunInProcess({"check", "1", "2", "3", "4", "5", "6", "--builtin"}));
  const auto rows =
      Rows(RunInProcess({"check", "1", "2", "3", "4", "5", "6", "--builtin", "--summary"}));
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"shared", "seen", "expected"}));
  int listed = 0;
  for (int k = 3; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const auto& row = rows[static_cast<std::size_t>(k - 2)];
    EXPECT_EQ(row[0], std::to_string(k));
    EXPECT_EQ(row[2], DecimalField(1017 * SharedChance(k), 6));
    int seen = 0;
    // The date holds a quoted comma, so the shared count is the last field but one.
    for (std::size_t i = 1; i < draws.size(); ++i) {
      seen += draws[i][draws[i].size() - 2] == std::to_string(k);
    }
    EXPECT_EQ(row[1], std::to_string(seen));
    listed += seen;
  }
  EXPECT_EQ(listed + 1, static_cast<int>(draws.size()));
  // 1017 x C(6,3) C(43,3) / C(49,6) = 17.950461
  EXPECT_EQ(rows[1][2], "17.950461");
}

TEST(ReportRandomness, OneRowPerTestWithItsReading) {
  const char* names[] = {"counts",
                         "pairs",
                         "gaps",
                         "successive",
                         "sum",
                         "consecutive",
                         "homogeneity-decades",
                         "homogeneity-weekdays",
                         "homogeneity-draws-of-a-day"};
  for (const char* period : {"1", "5", "6"}) {
    SCOPED_TRACE(period);
    const auto rows = Rows(RunInProcess({"randomness", "--builtin", "--period", period}));
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"test", "period", "statistic", "p_value",
                                                 "p_family", "reading", "df", "p_chi_square"}));
    for (int i = 0; i < 6; ++i) {
      const auto& row = rows[static_cast<std::size_t>(i + 1)];
      EXPECT_EQ(row[0], names[i]);
      EXPECT_EQ(row[1], period);
      // (1 + simulations at least as extreme) / (9999 + 1)
      const double p = std::stod(row[3]);
      EXPECT_NEAR(p * 10000, std::round(p * 10000), 1e-6) << row[3];
      if (std::string(period) == "5") {
        EXPECT_EQ(row[4], "");
        EXPECT_EQ(row[5], "rough (fewer than 52 draws): no reading");
      } else {
        const double family = std::stod(row[4]);
        EXPECT_GE(family, p);
        EXPECT_EQ(row[5],
                  family < 0.05 ? "evidence against fair draws" : "no evidence against fair draws");
      }
    }
    EXPECT_EQ(rows[1][6], "48");
    EXPECT_EQ(rows[2][6], "1127");
    EXPECT_EQ(rows[4][6], "3");
    EXPECT_EQ(rows[5][6], "9");
  }
}

// The table the subcommand prints once it passes the history's dates and its --simulations
// and --seed: every homogeneity test the built-in schedule allows (Wednesdays and Saturdays,
// the 1980s and the 1990s, one draw a day), and the same figures for the same seed.
TEST(ReportRandomness, TheHistorysDatesGiveTheHomogeneityTests) {
  const DrawHistory history = BuiltinHistory();
  const SimulationSettings settings{199, 7, 0};
  const CsvTable table = RandomnessTable(history, 6, settings);
  ASSERT_EQ(table.rows.size(), 9u);
  const CsvRow& decades = table.rows[6];
  EXPECT_EQ(decades[0], "homogeneity-decades");
  EXPECT_EQ(decades[6], "48");
  EXPECT_EQ(table.rows[7][0], "homogeneity-weekdays");
  EXPECT_EQ(table.rows[7][6], "48");
  EXPECT_EQ(table.rows[8][5], "nothing to compare");
  EXPECT_EQ(table.rows[8][2], "");
  EXPECT_EQ(RandomnessTable(history, 6, settings).rows, table.rows);
}

// Eight blocks of six numbers drawn in turn, saved as the user's history: the block due has
// the longest open gaps after 49, which is never drawn, and the latest 12 draws hold the four
// blocks before it twice.
class RiggedHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    file_ = fs::path(folder_.path().toStdString()) / "history.sqlite";
    std::vector<Draw> draws;
    for (int i = 0; i < 300; ++i) {
      Draw draw{};
      for (int j = 0; j < 6; ++j) draw[j] = static_cast<std::uint8_t>(6 * (i % 8) + j + 1);
      draws.push_back(draw);
    }
    HistoryStore store(file_);
    ASSERT_TRUE(store.Load());
    const std::vector<Draw> first(draws.begin(), draws.begin() + 208);
    ASSERT_TRUE(store.AppendDraws(HistoryOf(first), {draws.begin() + 208, draws.end()}));
  }
  ReportRun Run(std::vector<std::string> args) const {
    args.push_back("--history");
    args.push_back(file_.string());
    return RunInProcess(args);
  }

  QTemporaryDir folder_;
  fs::path file_;
};

TEST_F(RiggedHistory, SkippingBeatsChanceAndFrequencyLosesToIt) {
  const auto rows = Rows(Run({"backtest", "--period", "5"}));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"hint", "period", "draws", "shared_total",
                                               "expected_total", "shared3", "expected3", "shared4",
                                               "expected4", "shared5", "expected5", "shared6",
                                               "expected6", "p_value", "p_family", "reading"}));
  EXPECT_EQ(rows[1],
            (std::vector<std::string>{"frequency", "5", "92", "0", "67.59", "0", "1.62", "0",
                                      "0.09", "0", "0.00", "0", "0.00", "1.000000", "1.000000",
                                      "matched no more numbers than fair draws give"}));
  EXPECT_EQ(rows[4], (std::vector<std::string>{
                         "skipping", "", "92", "460", "67.59", "0", "1.62", "0", "0.09", "92",
                         "0.00", "0", "0.00", "0.000000", "0.000000",
                         "matched more numbers than fair draws give (adjusted p < 0.0001); the "
                         "chance of your next ticket is unchanged"}));
  const char* hints[] = {"frequency", "overdue", "regression", "skipping", "random"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(rows[static_cast<std::size_t>(i + 1)][0], hints[i]);

  const auto one = Rows(Run({"backtest", "--hint", "skipping", "--from", "290"}));
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[1][0], "skipping");
  EXPECT_EQ(one[1][2], "10");
}

TEST(ReportAnalysisOptions, BadOptionsAreOneLineWithExitCode2) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> said;
  };
  const Row rows[] = {
      {"five numbers", {"check", "1", "2", "3", "4", "5"}, {"six numbers", "5 given"}},
      {"seven numbers", {"check", "1", "2", "3", "4", "5", "6", "7"}, {"\"7\""}},
      {"a number twice", {"check", "1", "2", "3", "4", "5", "1"}, {"1 is given twice"}},
      {"a number past 49", {"check", "1", "2", "3", "4", "5", "50"}, {"50", "1 to 49"}},
      {"zero", {"check", "0", "2", "3", "4", "5", "6"}, {"0", "1 to 49"}},
      {"not a number", {"check", "1", "2", "3", "4", "5", "six"}, {"\"six\""}},
      {"check past the latest",
       {"check", "1", "2", "3", "4", "5", "6", "--to", "1017"},
       {"--to", "0 to 1016"}},
      {"check backwards",
       {"check", "1", "2", "3", "4", "5", "6", "--from", "9", "--to", "8"},
       {"--to", "9 to 1016"}},
      {"summary elsewhere", {"randomness", "--summary"}, {"--summary", "check"}},
      {"randomness period 7", {"randomness", "--period", "7"}, {"--period", "1 to 6"}},
      {"randomness takes no from", {"randomness", "--from", "3"}, {"randomness", "--from"}},
      {"unknown hint", {"backtest", "--hint", "hot"}, {"\"hot\"", "frequency", "random"}},
      {"hint without a name", {"backtest", "--hint"}, {"--hint"}},
      {"hint elsewhere",
       {"check", "1", "2", "3", "4", "5", "6", "--hint", "random"},
       {"--hint", "backtest"}},
      {"backtest period 6", {"backtest", "--period", "6"}, {"--period", "1 to 5"}},
      {"backtest too early", {"backtest", "--from", "207"}, {"--from", "208 to 1016"}},
      {"backtest past the latest", {"backtest", "--from", "1017"}, {"--from", "208 to 1016"}},
      {"too few simulations",
       {"randomness", "--simulations", "98"},
       {"--simulations", "99 to 99999"}},
      {"a negative seed", {"randomness", "--seed", "-1"}, {"--seed", "0 to 18446744073709551615"}},
      {"simulations elsewhere",
       {"backtest", "--simulations", "999"},
       {"backtest takes no --simulations"}},
      {"after no date", {"backtest", "--after", "soon"}, {"--after", "\"soon\" is not a date"}},
      {"after a slashed day of either order",
       {"backtest", "--after", "03/04/1990"},
       {"--after", "not a date"}},
      {"after elsewhere",
       {"randomness", "--after", "1990-01-01"},
       {"--after is an option of backtest only"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = row.args;
    args.push_back("--builtin");
    const ReportRun run = RunInProcess(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.rfind("lotto-report: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    for (const std::string& part : row.said) {
      EXPECT_NE(run.err.find(part), std::string::npos) << part << " in: " << run.err;
    }
  }
}

// The simulations and their seed as the line gives them: the same seed the same p-values, another
// seed others, and p-values on the grid of 1 / (R + 1).
TEST(ReportRandomness, TheLineChoosesTheSimulationsAndTheirSeed) {
  auto run = [](const char* seed) {
    return Rows(RunInProcess({"randomness", "--builtin", "--simulations", "199", "--seed", seed}));
  };
  const auto first = run("5");
  EXPECT_EQ(run("5"), first);
  EXPECT_NE(run("6"), first);
  for (std::size_t i = 1; i < 7; ++i) {
    const double p = std::stod(first[i][3]);
    EXPECT_NEAR(p * 200, std::round(p * 200), 1e-6) << first[i][3];
  }
}

// --after scores only the draws held after the day: the same rows as --from at the first draw
// after it, the later of the two counting; a day after every draw is a data error.
TEST(ReportBacktest, AfterADateScoresTheDrawsHeldAfterIt) {
  const DrawHistory history = BuiltinHistory();
  // Draw 900 is held on a Wednesday or a Saturday; the day after it is before draw 901.
  const CivilDate day = history.DateOf(900);
  const std::string iso = std::to_string(day.year) + "-" + (day.month < 10 ? "0" : "") +
                          std::to_string(day.month) + "-" + (day.day < 10 ? "0" : "") +
                          std::to_string(day.day);
  const auto after = Rows(RunInProcess({"backtest", "--builtin", "--after", iso}));
  EXPECT_EQ(after, Rows(RunInProcess({"backtest", "--builtin", "--from", "901"})));
  EXPECT_EQ(after[1][2], "116");
  EXPECT_EQ(Rows(RunInProcess({"backtest", "--builtin", "--after", iso, "--from", "950"})),
            Rows(RunInProcess({"backtest", "--builtin", "--from", "950"})));
  const ReportRun none = RunInProcess({"backtest", "--builtin", "--after", "1997-02-26"});
  EXPECT_EQ(none.exitCode, 1);
  EXPECT_EQ(none.err,
            "lotto-report: no draw is held after Wednesday February 26, 1997 from index 208 on: "
            "there is nothing to score\n");
}

TEST(ReportAnalysisOptions, BacktestHelpSaysHowTiesAreBroken) {
  const ReportRun run = RunInProcess({"backtest", "--help"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("ties in a ranking go to the lower number"), std::string::npos);
  for (const char* name : {"check", "randomness", "backtest"}) {
    EXPECT_NE(RunInProcess({"--help"}).out.find(std::string("  ") + name), std::string::npos);
  }
}

}  // namespace
}  // namespace lotto::test
