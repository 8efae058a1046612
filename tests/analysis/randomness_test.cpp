// The four fairness tests: statistics worked out by hand on small fixtures, the gaps against
// the Skipping Habit Table's counts, and the statistics' behaviour on simulated fair draws.
#include "analysis/randomness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "data/builtin_history.h"
#include "screens/recent/skipping_window.h"

namespace lotto::test {
namespace {

constexpr Draw kLow{1, 2, 3, 4, 5, 6};
constexpr Draw kNext{7, 8, 9, 10, 11, 12};

std::vector<Draw> Repeated(const Draw& draw, int count) {
  return std::vector<Draw>(static_cast<std::size_t>(count), draw);
}

// 49 draws cycling through 1..49, so that every number is drawn six times.
std::vector<Draw> EvenDraws() {
  std::vector<Draw> draws(49);
  for (int i = 0; i < 49 * 6; ++i) draws[i / 6][i % 6] = static_cast<std::uint8_t>(i % 49 + 1);
  return draws;
}

TEST(Randomness, CountsStatisticWorkedByHand) {
  // Seven draws of 1..6: counts 7 for six numbers, 0 for 43; expected 42/49 = 6/7 each.
  // Pearson's sum is 6 (43/7)^2 / (6/7) + 43 (6/7) = 301; over the variance of fair counts,
  // 7 (6/49)(43/49)(49/48), the sum of squares 6 (43/7)^2 + 43 (6/7)^2 = 258 gives 336.
  const RandomnessResult result = CountsTest(Repeated(kLow, 7), 0, 6);
  ASSERT_TRUE(result.statistic.has_value());
  EXPECT_NEAR(*result.statistic, 336.0, 1e-9);
  EXPECT_EQ(result.degreesOfFreedom, 48);
  EXPECT_LT(*result.pValue, 1e-40);
  EXPECT_EQ(ReadingOf(result), "evidence against fair draws");

  const RandomnessResult even = CountsTest(EvenDraws(), 0, 48);
  EXPECT_NEAR(*even.statistic, 0.0, 1e-9);
  EXPECT_NEAR(*even.pValue, 1.0, 1e-12);
  EXPECT_EQ(ReadingOf(even), "no evidence against fair draws");
}

TEST(Randomness, PairsStatisticWorkedByHand) {
  // Seven draws of 1..6: the 15 pairs among them drawn 7 times, the other 1161 never; each
  // expects 7 x 15/1176 = 5/56. The deviations' squares sum to 5805/8; their part along the
  // numbers' own counts is |r|^2 / 47 with r = 215/7 for 1..6 and -30/7 for the rest, so
  // 6450/47. The fair covariances give eigenvalues 1075/18424 and 645/60536 for the two
  // parts, and (6450/47 / (1075/18424) + (5805/8 - 6450/47) / (645/60536)) / 7 = 8225.
  const RandomnessResult result = PairsTest(Repeated(kLow, 7), 0, 6);
  ASSERT_TRUE(result.statistic.has_value());
  EXPECT_NEAR(*result.statistic, 8225.0, 1e-6);
  EXPECT_EQ(result.degreesOfFreedom, 1175);
}

TEST(Randomness, SuccessiveStatisticWorkedByHand) {
  // 21 draws alternating 1..6 and 7..12: 20 successive pairs, none sharing a number. The
  // hypergeometric law expects 8.719 pairs sharing none and 8.260 sharing one; the rest
  // (2.648, 0.353 ...) expects too little and joins the bin of one: 11.281. So
  // (20 - 8.719)^2 / 8.719 + (0 - 11.281)^2 / 11.281 = 25.875 with one degree of freedom.
  std::vector<Draw> draws;
  for (int i = 0; i < 21; ++i) draws.push_back(i % 2 == 0 ? kLow : kNext);
  const RandomnessResult result = SuccessiveTest(draws, 0, 20);
  EXPECT_EQ(result.observations, 20);
  ASSERT_TRUE(result.statistic.has_value());
  EXPECT_NEAR(*result.statistic, 25.8752, 1e-4);
  EXPECT_EQ(result.degreesOfFreedom, 1);
  EXPECT_NEAR(*result.pValue, std::erfc(std::sqrt(*result.statistic / 2)), 1e-15);
}

TEST(Randomness, TooFewDrawsGiveNoTest) {
  const std::vector<Draw> draws = Repeated(kLow, 3);
  const RandomnessResult successive = SuccessiveTest(draws, 0, 2);
  EXPECT_FALSE(successive.statistic.has_value());
  EXPECT_EQ(ReadingOf(successive), "too few draws to test");
  EXPECT_FALSE(CountsTest(draws, 2, 1).statistic.has_value());
}

// The gaps the test counts are the Skipping Habit Table's, without the open gap after the
// number's latest appearance: for every number and period the table's counts minus ours
// leave exactly one count, the open gap, or none when the latest draw holds the number.
TEST(Randomness, GapsAreTheSkippingTablesCountsWithoutTheOpenGap) {
  const DrawHistory history = BuiltinHistory();
  const std::span<const Draw> archive = history.Archive();
  const int last = history.TotalDraws() - 1;
  for (int period = 1; period <= 5; ++period) {
    const int first = PeriodFirstIndex(history.TotalDraws(), period);
    for (int number = 1; number <= 49; ++number) {
      SCOPED_TRACE(testing::Message() << "period " << period << " number " << number);
      const std::vector<Draw> single = [&] {
        // Only this number's appearances, so that the pooled counts are its own.
        std::vector<Draw> draws(archive.begin(), archive.end());
        for (Draw& draw : draws) {
          draw = DrawContains(draw, number) ? Draw{static_cast<std::uint8_t>(number)} : Draw{};
        }
        return draws;
      }();
      const std::vector<int> ours = ClosedGapCounts(single, first, last);
      const SkippingCounts table = CountGaps(archive, number, PeriodSizeOf(period), last);
      int left = 0;
      for (int cell = 0; cell < kGapCells; ++cell) {
        int mine = 0;
        for (std::size_t gap = 0; gap < ours.size(); ++gap) {
          if (std::min(static_cast<int>(gap), kOpenEndedGap) == cell) mine += ours[gap];
        }
        const int difference = table.GapCounts[static_cast<std::size_t>(cell)] - mine;
        ASSERT_GE(difference, 0);
        left += difference;
      }
      EXPECT_EQ(left, DrawContains(archive[static_cast<std::size_t>(last)], number) ? 0 : 1);
    }
  }
}

// On fair draws each statistic averages its degrees of freedom. Pearson's plain sum over the
// 49 counts would average 43 instead, and over the pairs its spread would be far too wide.
TEST(Randomness, StatisticsOfSimulatedFairDrawsAverageTheirDegreesOfFreedom) {
  std::mt19937 generator(7);
  constexpr int kRuns = 400;
  constexpr int kDraws = 60;
  double counts = 0.0, pairs = 0.0, pairSquares = 0.0, gaps = 0.0, gapDf = 0.0;
  std::array<int, 49> numbers{};
  std::iota(numbers.begin(), numbers.end(), 1);
  for (int run = 0; run < kRuns; ++run) {
    std::vector<Draw> draws(kDraws);
    for (Draw& draw : draws) {
      std::shuffle(numbers.begin(), numbers.end(), generator);
      std::copy_n(numbers.begin(), 6, draw.begin());
    }
    counts += *CountsTest(draws, 0, kDraws - 1).statistic;
    const double pair = *PairsTest(draws, 0, kDraws - 1).statistic;
    pairs += pair;
    pairSquares += pair * pair;
    const RandomnessResult gap = GapsTest(draws, 0, kDraws - 1);
    gaps += *gap.statistic;
    gapDf += gap.degreesOfFreedom;
  }
  // Standard errors of the means: sqrt(2 x 48 / 400) = 0.49, sqrt(2 x 1175 / 400) = 2.4.
  EXPECT_NEAR(counts / kRuns, 48.0, 1.5);
  EXPECT_NEAR(pairs / kRuns, 1175.0, 7.5);
  const double pairVariance = pairSquares / kRuns - (pairs / kRuns) * (pairs / kRuns);
  EXPECT_NEAR(pairVariance, 2 * 1175.0, 2 * 1175.0 * 0.25);
  EXPECT_NEAR(gaps / kRuns, gapDf / kRuns, 1.0);
}

TEST(Randomness, PeriodsAreTheLatestDrawsOrTheWholeHistory) {
  EXPECT_EQ(PeriodFirstIndex(1017, 1), 809);
  EXPECT_EQ(PeriodFirstIndex(1017, 5), 1005);
  EXPECT_EQ(PeriodFirstIndex(1017, 6), 0);
  EXPECT_EQ(PeriodFirstIndex(100, 1), 0);
}

}  // namespace
}  // namespace lotto::test
