// SPDX-License-Identifier: GPL-3.0-or-later
// The fairness statistics worked out by hand on small fixtures, the exact laws they are held
// against, the groups of the homogeneity tests, and the p-values from the simulations.
#include "analysis/randomness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "analysis/chi_square.h"
#include "analysis/draw_laws.h"
#include "analysis/quadratic_form.h"
#include "data/draw_history.h"
#include "support/fixtures.h"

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

std::vector<Draw> Alternating(int count) {
  std::vector<Draw> draws;
  for (int i = 0; i < count; ++i) draws.push_back(i % 2 == 0 ? kLow : kNext);
  return draws;
}

TEST(Randomness, StatisticsWorkedByHand) {
  struct Row {
    const char* name;
    RandomnessTest test;
    std::vector<Draw> draws;
    double statistic;
    int degreesOfFreedom;
  };
  const Row rows[] = {
      // Counts 7 for six numbers, 0 for 43, each expecting 42/49 = 6/7: the squares
      // 6 (43/7)^2 + 43 (6/7)^2 = 258 over the fair variance 7 (6/49)(43/49)(49/48).
      {"counts", RandomnessTest::Counts, Repeated(kLow, 7), 336.0, 48},
      {"even counts", RandomnessTest::Counts, EvenDraws(), 0.0, 48},
      // The 15 pairs of 1..6 drawn 7 times, the other 1161 never, each expecting 5/56: the
      // squares sum to 5805/8, their part along the numbers' own counts is 6450/47, and the
      // rest over the pair part's eigenvalue 645/60536, per draw, is 7889.
      {"pairs", RandomnessTest::Pairs, Repeated(kLow, 7), 7889.0, 1127},
      // 20 successive pairs sharing nothing against 20 x (0.43596, 0.41302, 0.13238, 0.01864).
      {"successive", RandomnessTest::Successive, Alternating(21), 25.875244855, 3},
      // Ten draws each holding five neighbouring pairs, against 10 x (0.50480, 0.38831,
      // 0.09708, 0.00981).
      {"consecutive", RandomnessTest::Consecutive, Repeated(kLow, 10), 1009.1245791, 3},
      // 1..6 twice, then 7..12: before the second and third draws six numbers have gap 0, so
      // U = 2 (-36/49) + 6 = 222/49 and V = 2 (258/48)(6/49)(43/49) in that bin: 17.7696.
      {"gaps", RandomnessTest::Gaps, {kLow, kLow, kNext}, 17.769605192, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const RandomnessFigure figure =
        StretchFigure(row.test, row.draws, 0, static_cast<int>(row.draws.size()) - 1);
    ASSERT_TRUE(figure.statistic.has_value());
    EXPECT_NEAR(*figure.statistic, row.statistic, 1e-6);
    EXPECT_EQ(figure.degreesOfFreedom, row.degreesOfFreedom);
    EXPECT_EQ(figure.pChiSquare, ChiSquareUpperTail(*figure.statistic, row.degreesOfFreedom));
  }
}

TEST(Randomness, TooFewDrawsGiveNoTest) {
  const RandomnessFigure successive =
      StretchFigure(RandomnessTest::Successive, Repeated(kLow, 1), 0, 0);
  EXPECT_FALSE(successive.statistic.has_value());
  EXPECT_EQ(ReadingOf(successive), "too few draws to test");
  EXPECT_FALSE(StretchFigure(RandomnessTest::Counts, Repeated(kLow, 3), 2, 1).statistic);
  const RandomnessFigure homogeneity =
      StretchFigure(RandomnessTest::Weekdays, Repeated(kLow, 60), 0, 59);
  EXPECT_EQ(ReadingOf(homogeneity), "nothing to compare");
}

// Every one of the C(49, 6) draws, against the laws the sum and consecutive tests use.
TEST(Randomness, TheLawsOfTheSumAndOfNeighboursCountEveryDraw) {
  std::vector<double> sums(kGreatestSum + 1, 0.0);
  std::array<double, kNeighbourBins> neighbours{};
  double draws = 0;
  for (int a = 1; a <= 44; ++a)
    for (int b = a + 1; b <= 45; ++b)
      for (int c = b + 1; c <= 46; ++c)
        for (int d = c + 1; d <= 47; ++d)
          for (int e = d + 1; e <= 48; ++e)
            for (int f = e + 1; f <= 49; ++f) {
              const std::uint64_t bits =
                  (1ull << a) | (1ull << b) | (1ull << c) | (1ull << d) | (1ull << e) | (1ull << f);
              sums[static_cast<std::size_t>(a + b + c + d + e + f)] += 1;
              neighbours[std::min(std::popcount(bits & (bits >> 1)), 3)] += 1;
              draws += 1;
            }
  const auto sumChances = SumChances();
  for (std::size_t s = 0; s < sums.size(); ++s) {
    ASSERT_NEAR(sumChances[s], sums[s] / draws, 1e-15) << "sum " << s;
  }
  const auto neighbourChances = NeighbourChances();
  for (std::size_t j = 0; j < neighbours.size(); ++j) {
    EXPECT_NEAR(neighbourChances[j], neighbours[j] / draws, 1e-15) << j;
  }
  // Ten bins of about a tenth each, neighbouring sums together.
  const SumBinning bins = SumBins();
  double total = 0.0;
  for (double chance : bins.chances) {
    EXPECT_NEAR(chance, 0.1, 0.02);
    total += chance;
  }
  EXPECT_NEAR(total, 1.0, 1e-12);
  EXPECT_EQ(bins.binOfSum[kLeastSum], 0);
  EXPECT_EQ(bins.binOfSum[kGreatestSum], kSumBins - 1);
  EXPECT_TRUE(std::is_sorted(bins.binOfSum.begin(), bins.binOfSum.end()));
}

// A matrix of the multinomial's form, diag(pi) - pi pi': on U summing to zero its generalized
// inverse gives Pearson's sum of U^2 / pi, and its rank is one less than its bins with a share.
TEST(Randomness, TheQuadraticFormTakesAGeneralizedInverse) {
  const std::vector<double> pi{0.5, 0.3, 0.2, 0.0};
  const std::vector<double> u{0.4, -0.1, -0.3, 0.0};
  std::vector<double> v(16, 0.0);
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 4; ++j) v[i * 4 + j] = (i == j ? pi[i] : 0.0) - pi[i] * pi[j];
  const QuadraticForm form = GeneralizedQuadraticForm(v, u, 4);
  EXPECT_NEAR(form.value, 0.16 / 0.5 + 0.01 / 0.3 + 0.09 / 0.2, 1e-12);
  EXPECT_EQ(form.rank, 2);
  EXPECT_EQ(GeneralizedQuadraticForm(std::vector<double>(16, 0.0), u, 4).rank, 0);
}

TEST(Randomness, PeriodsAreTheLatestDrawsOrTheWholeHistory) {
  EXPECT_EQ(PeriodFirstIndex(1017, 1), 809);
  EXPECT_EQ(PeriodFirstIndex(1017, 5), 1005);
  EXPECT_EQ(PeriodFirstIndex(1017, 6), 0);
  EXPECT_EQ(PeriodFirstIndex(100, 1), 0);
}

}  // namespace
}  // namespace lotto::test
