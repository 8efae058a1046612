// SPDX-License-Identifier: GPL-3.0-or-later
// The walk-forward backtest: the hints' figures kept draw by draw against the screens' own
// functions, a history rigged so that one hint wins and one loses, the exact law of the shared
// total, the family and its adjusted p-values, ties, stepping and the draws after a date.
#include "analysis/backtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "analysis/combinatorics.h"
#include "analysis/multiple_testing.h"
#include "analysis/shared_law.h"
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
      // Each walk picks what its scores rank highest, found in one pass over whole-number keys.
      for (HintWalk* walk : {&frequency, &regression, &overdue, &skipping}) {
        ASSERT_EQ(walk->PickNext(), TopSix(walk->Scores()));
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
  EXPECT_EQ(skipping.sharedTotal, 460);
  EXPECT_EQ(skipping.shared[5], 92);
  EXPECT_EQ(skipping.period, 0);
  EXPECT_LT(*skipping.pAdjusted, 1e-20);
  EXPECT_EQ(ReadingOf(skipping),
            "matched more numbers than fair draws give (adjusted p < 0.0001); the chance of "
            "your next ticket is unchanged");

  const BacktestResult frequency = RunBacktest(history, Hint::Frequency, 5, kFirstTestedIndex);
  EXPECT_EQ(frequency.draws, 92);
  EXPECT_DOUBLE_EQ(frequency.mean, 0.0);
  EXPECT_EQ(frequency.shared[0], 92);
  EXPECT_EQ(frequency.period, 5);
  EXPECT_EQ(*frequency.pValue, 1.0);
  EXPECT_EQ(ReadingOf(frequency), "matched no more numbers than fair draws give");
}

// The total over n fair draws against the convolution worked one draw at a time.
TEST(Backtest, TheSharedTotalHasTheConvolutionOfTheHypergeometricLaw) {
  std::vector<double> law{1.0};
  for (int draws = 1; draws <= 400; ++draws) {
    std::vector<double> next(law.size() + 6, 0.0);
    for (std::size_t total = 0; total < law.size(); ++total) {
      for (int k = 0; k <= 6; ++k) next[total + k] += law[total] * HypergeometricShared(k);
    }
    law = next;
    if (draws != 1 && draws != 2 && draws != 37 && draws != 400) continue;
    SCOPED_TRACE(draws);
    const SharedTotalLaw exact(draws);
    double tail = 0.0;
    for (std::size_t total = law.size(); total-- > 0;) {
      tail += law[total];
      const auto shared = static_cast<long long>(total);
      ASSERT_NEAR(exact.UpperTail(shared), tail, 1e-14 + 1e-12 * tail) << "total " << total;
      ASSERT_NEAR(exact.Chance(shared), law[total], 1e-14 + 1e-12 * law[total]);
    }
    EXPECT_EQ(exact.UpperTail(0), 1.0);
    EXPECT_EQ(exact.UpperTail(6 * draws + 1), 0.0);
    EXPECT_DOUBLE_EQ(exact.Mean(), draws * 36.0 / 49.0);
  }
  // One draw shares all six with chance 1 / C(49, 6).
  EXPECT_NEAR(SharedTotalLaw(1).UpperTail(6), 1.0 / 13983816.0, 1e-22);
  // Far in the tail of 10 000 draws: kept as long as it is above 1e-30 of the likeliest total.
  const SharedTotalLaw many(10'000);
  EXPECT_NEAR(many.UpperTail(7347), 0.5, 0.01);
  EXPECT_GT(many.UpperTail(7347 + 76 * 8), 0.0);
  EXPECT_LT(many.UpperTail(7347 + 76 * 8), 1e-14);
}

TEST(Backtest, TheFamilyIsEveryHintAtEveryPeriodAndEachPValueIsHolmAdjustedOverIt) {
  const std::vector<BacktestMember> family = BacktestFamily();
  ASSERT_EQ(family.size(), 13u);
  EXPECT_EQ(family[0].hint, Hint::Frequency);
  EXPECT_EQ(family[4].period, 5);
  EXPECT_EQ(family[5].hint, Hint::Overdue);
  EXPECT_EQ(family[5].period, 0);
  EXPECT_EQ(family[12].hint, Hint::Random);

  // Draws alternate between 1..6 and 7..12, so at every period the frequency hint ties 1..12
  // and picks 1..6 (the lower numbers): 6 and 0 in turn, 300 over 100 draws.
  std::vector<Draw> history;
  for (int i = 0; i < 308; ++i) {
    history.push_back(i % 2 == 0 ? Draw{1, 2, 3, 4, 5, 6} : Draw{7, 8, 9, 10, 11, 12});
  }
  const std::vector<BacktestResult> results = RunBacktestFamily(history, kFirstTestedIndex);
  ASSERT_EQ(results.size(), 13u);
  std::vector<double> pValues;
  for (const BacktestResult& result : results) {
    EXPECT_EQ(result.draws, 100);
    EXPECT_DOUBLE_EQ(*result.pValue, SharedTotalLaw(100).UpperTail(result.sharedTotal));
    pValues.push_back(*result.pValue);
  }
  EXPECT_EQ(results[0].sharedTotal, 300);
  const std::vector<double> adjusted = HolmAdjusted(pValues);
  for (std::size_t i = 0; i < results.size(); ++i) {
    EXPECT_DOUBLE_EQ(*results[i].pAdjusted, adjusted[i]) << i;
  }
  const std::vector<BacktestResult> shown = RowsForPeriod(results, 3);
  ASSERT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown[0].period, 3);
  EXPECT_EQ(shown[1].hint, Hint::Overdue);
  EXPECT_EQ(shown[2].hint, Hint::Regression);
  EXPECT_EQ(shown[2].period, 3);
  EXPECT_EQ(RowsForPeriod(results, 2, Hint::Skipping).front().hint, Hint::Skipping);
  const BacktestResult alone = RunBacktest(history, Hint::Regression, 3, kFirstTestedIndex);
  EXPECT_EQ(alone.pAdjusted, shown[2].pAdjusted);
  EXPECT_DOUBLE_EQ(ExpectedDraws(alone, 3), 100 * HypergeometricShared(3));
}

TEST(Backtest, TiesGoToTheLowerNumber) {
  HintScores scores{};
  EXPECT_EQ(TopSix(scores), (Pick{1, 2, 3, 4, 5, 6}));
  scores[49] = 1.0;
  scores[30] = 1.0;
  EXPECT_EQ(TopSix(scores), (Pick{1, 2, 3, 4, 30, 49}));
  scores[2] = -1.0;
  EXPECT_EQ(TopSix(scores), (Pick{1, 3, 4, 5, 30, 49}));
  // Against a sort of all 49 on scores of few values, so that ties fall everywhere.
  std::mt19937 random(11);
  for (int run = 0; run < 200; ++run) {
    for (int n = 1; n <= 49; ++n) scores[n] = static_cast<double>(random() % 5);
    std::vector<int> numbers(49);
    std::iota(numbers.begin(), numbers.end(), 1);
    std::stable_sort(numbers.begin(), numbers.end(),
                     [&](int a, int b) { return scores[a] > scores[b]; });
    Pick expected{};
    std::copy_n(numbers.begin(), 6, expected.begin());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(TopSix(scores), expected) << "run " << run;
  }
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

TEST(Backtest, OnlyTheDrawsAfterADateAreScored) {
  // Draws on Wednesdays and Saturdays from Saturday, January 1, 2000.
  const std::vector<CivilDate> dates = DrawDays({2000, 1, 1}, 300, {3, 6});
  const DrawHistory history = DatedHistory(dates);
  struct Row {
    const char* name;
    CivilDate after;
    int first;
  };
  const Row rows[] = {
      {"before the first draw", {1999, 6, 1}, kFirstTestedIndex},
      {"the day of draw 250", dates[250], 251},
      {"between draws 250 and 251", AddDays(dates[250], 1), 251},
      {"the latest draw", dates.back(), 300},
      {"after it", {2020, 1, 1}, 300},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int first = FirstDrawAfter(history, row.after);
    EXPECT_EQ(first, row.first);
    EXPECT_EQ(RunBacktest(history.Archive(), Hint::Skipping, 1, first).draws, 300 - row.first);
  }
}

TEST(Backtest, HintsAreNamedAsTheCommandLineGivesThem) {
  for (Hint hint : kHints) EXPECT_EQ(HintNamed(HintName(hint)), hint);
  EXPECT_FALSE(HintNamed("hot").has_value());
}

}  // namespace
}  // namespace lotto::test
