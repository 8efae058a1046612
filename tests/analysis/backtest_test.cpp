// The walk-forward backtest: the hints' figures kept draw by draw against the screens' own
// functions, a history rigged so that one hint wins and one loses, ties, and stepping.
#include "analysis/backtest.h"

#include <gtest/gtest.h>

#include <vector>

#include "data/builtin_history.h"
#include "screens/recent/frequency_window.h"
#include "screens/recent/overdue_window.h"
#include "screens/recent/regression_window.h"
#include "screens/recent/skipping_window.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

// The window the screens would show with the history ending just before draw t.
TwoYearWindow WindowBefore(std::span<const Draw> archive, int t) {
  return BuildTwoYearWindow(HistoryOf(std::vector<Draw>(archive.begin(), archive.begin() + t)));
}

TEST(Backtest, HintFiguresMatchTheScreensFunctionsAtEveryDraw) {
  const DrawHistory history = BuiltinHistory();
  const std::span<const Draw> archive = history.Archive();
  constexpr int kFirst = 208, kLast = 300;
  for (int period = 1; period <= 5; ++period) {
    HintWalk frequency(archive, Hint::Frequency, period, kFirst);
    HintWalk regression(archive, Hint::Regression, period, kFirst);
    HintWalk overdue(archive, Hint::Overdue, period, kFirst);
    HintWalk skipping(archive, Hint::Skipping, period, kFirst);
    for (int t = kFirst; t <= kLast; ++t) {
      SCOPED_TRACE(testing::Message() << "period " << period << " draw " << t);
      const TwoYearWindow window = WindowBefore(archive, t);
      const FrequencyFigures counts = ComputeFrequencyFigures(window, period);
      const NumberTable<double> overdueScores = OverdueRawScores(window);
      const HintScores frequencyScores = frequency.Scores();
      const HintScores regressionScores = regression.Scores();
      const HintScores overdueWalk = overdue.Scores();
      const HintScores skippingScores = skipping.Scores();
      for (int n = 1; n <= 49; ++n) {
        ASSERT_EQ(frequencyScores[n], counts.Counts[n]) << "number " << n;
        const RegressionFit fit = FitPeriod(DrawnRows(window, n), period);
        ASSERT_TRUE(fit.Factor.has_value());
        ASSERT_NEAR(regressionScores[n], *fit.Factor, 1e-9) << "number " << n;
        if (period == 1) {
          ASSERT_EQ(overdueWalk[n], overdueScores[n]) << "number " << n;
          // The open gap is the one count of the table's latest 12 draws that is not an
          // appearance among them (or none when the latest draw holds the number).
          const SkippingCounts table = CountGaps(archive, n, 12, t - 1);
          int appearances = 0, total = 0;
          for (int i = t - 12; i < t; ++i) appearances += DrawContains(archive[i], n) ? 1 : 0;
          for (int count : table.GapCounts) total += count;
          const int open = static_cast<int>(skippingScores[n]);
          ASSERT_EQ(total - appearances, open == 0 ? 0 : 1) << "number " << n;
          if (open > 0) {
            ASSERT_GE(table.GapCounts[std::min(open, kOpenEndedGap)], 1);
          }
        }
      }
      frequency.Advance();
      regression.Advance();
      overdue.Advance();
      skipping.Advance();
    }
  }
}

// Eight blocks of six numbers drawn in turn (49 never): the block due is the one drawn eight
// draws ago, whose numbers have the longest open gaps after 49, so skipping shares five numbers
// every draw. The latest 12 draws hold the four blocks before the due one twice, so frequency
// over the past 6 weeks picks among those and never shares a number.
std::vector<Draw> BlockHistory(int draws) {
  std::vector<Draw> history;
  for (int i = 0; i < draws; ++i) {
    Draw draw{};
    for (int j = 0; j < 6; ++j) draw[j] = static_cast<std::uint8_t>(6 * (i % 8) + j + 1);
    history.push_back(draw);
  }
  return history;
}

TEST(Backtest, OnARiggedHistorySkippingWinsAndFrequencyLoses) {
  const std::vector<Draw> history = BlockHistory(300);
  const BacktestResult skipping = RunBacktest(history, Hint::Skipping, 1, kFirstTestedIndex);
  EXPECT_EQ(skipping.draws, 92);
  EXPECT_DOUBLE_EQ(skipping.mean, 5.0);
  EXPECT_EQ(skipping.shared[5], 92);
  EXPECT_EQ(skipping.period, 0);
  EXPECT_EQ(ReadingOf(skipping), "better than chance");

  const BacktestResult frequency = RunBacktest(history, Hint::Frequency, 5, kFirstTestedIndex);
  EXPECT_EQ(frequency.draws, 92);
  EXPECT_DOUBLE_EQ(frequency.mean, 0.0);
  EXPECT_EQ(frequency.shared[0], 92);
  EXPECT_EQ(frequency.period, 5);
  EXPECT_EQ(ReadingOf(frequency), "worse than chance");
}

TEST(Backtest, TheIntervalIsTheMeanPlusOrMinus196StandardErrors) {
  // Draws alternate between sharing 6 and 0 with the fixed frequency pick 1..6 when the
  // blocks are 1..6 and 7..12 and every number outside them ties at zero.
  std::vector<Draw> history;
  for (int i = 0; i < 308; ++i) {
    history.push_back(i % 2 == 0 ? Draw{1, 2, 3, 4, 5, 6} : Draw{7, 8, 9, 10, 11, 12});
  }
  const BacktestResult result = RunBacktest(history, Hint::Frequency, 1, 208);
  // Counts tie at 104 for 1..12, so the lower numbers 1..6 are picked every draw.
  EXPECT_EQ(result.draws, 100);
  EXPECT_DOUBLE_EQ(result.mean, 3.0);
  const double halfWidth = 1.959963984540054 * std::sqrt(9.0 * 100 / 99 / 100);
  EXPECT_NEAR(result.low95, 3.0 - halfWidth, 1e-12);
  EXPECT_NEAR(result.high95, 3.0 + halfWidth, 1e-12);
}

TEST(Backtest, TiesGoToTheLowerNumber) {
  HintScores scores{};
  EXPECT_EQ(TopSix(scores), (Pick{1, 2, 3, 4, 5, 6}));
  scores[49] = 1.0;
  scores[30] = 1.0;
  EXPECT_EQ(TopSix(scores), (Pick{1, 2, 3, 4, 30, 49}));
  scores[2] = -1.0;
  EXPECT_EQ(TopSix(scores), (Pick{1, 3, 4, 5, 30, 49}));
}

TEST(Backtest, SteppingInChunksGivesTheWholeRunsFigures) {
  const DrawHistory history = BuiltinHistory();
  for (Hint hint : kHints) {
    SCOPED_TRACE(HintName(hint));
    const BacktestResult whole = RunBacktest(history.Archive(), hint, 2, 300);
    Backtest stepped(history.Archive(), hint, 2, 300);
    EXPECT_EQ(stepped.Total(), 1017 - 300);
    while (!stepped.Finished()) stepped.Step(37);
    const BacktestResult result = stepped.Result();
    EXPECT_EQ(result.draws, whole.draws);
    EXPECT_EQ(result.shared, whole.shared);
    EXPECT_DOUBLE_EQ(result.mean, whole.mean);
  }
}

TEST(Backtest, RandomPicksAreSixDifferentNumbersAndTheSameEveryRun) {
  const DrawHistory history = BuiltinHistory();
  HintWalk first(history.Archive(), Hint::Random, 1, 208);
  HintWalk second(history.Archive(), Hint::Random, 1, 208);
  for (int i = 0; i < 50; ++i) {
    const Pick pick = first.PickNext();
    EXPECT_EQ(pick, second.PickNext());
    for (int j = 0; j < 6; ++j) {
      EXPECT_GE(pick[j], 1);
      EXPECT_LE(pick[j], 49);
      if (j > 0) {
        EXPECT_LT(pick[j - 1], pick[j]);
      }
    }
    first.Advance();
    second.Advance();
  }
}

TEST(Backtest, AHistoryTooShortOrAStartPastTheEndTestsNothing) {
  const std::vector<Draw> tooShort = BlockHistory(150);
  const std::vector<Draw> longer = BlockHistory(260);
  for (Hint hint : kHints) {
    SCOPED_TRACE(HintName(hint));
    const BacktestResult none = RunBacktest(tooShort, hint, 1, kFirstTestedIndex);
    EXPECT_EQ(none.draws, 0);
    EXPECT_EQ(ReadingOf(none), "no draws to test");
    EXPECT_EQ(RunBacktest(longer, hint, 5, 400).draws, 0);
  }
}

TEST(Backtest, HintsAreNamedAsTheCommandLineGivesThem) {
  for (Hint hint : kHints) EXPECT_EQ(HintNamed(HintName(hint)), hint);
  EXPECT_FALSE(HintNamed("hot").has_value());
}

}  // namespace
}  // namespace lotto::test
