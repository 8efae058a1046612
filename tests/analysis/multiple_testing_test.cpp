// SPDX-License-Identifier: GPL-3.0-or-later
// Holm's adjustment, the Monte Carlo p-value and Westfall and Young's min-p worked by hand.
#include "analysis/multiple_testing.h"

#include <gtest/gtest.h>

#include <vector>

namespace lotto::test {
namespace {

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-15) << i;
}

TEST(MultipleTesting, HolmMultipliesTheKthSmallestByTheFiguresLeftAndKeepsTheOrder) {
  struct Row {
    const char* name;
    std::vector<double> p, adjusted;
  };
  const Row rows[] = {
      // 0.005 x 4, 0.01 x 3, 0.03 x 2, then 0.04 x 1 raised to the 0.06 before it
      {"four", {0.01, 0.04, 0.03, 0.005}, {0.03, 0.06, 0.06, 0.02}},
      {"capped at one", {0.5, 0.9}, {1.0, 1.0}},
      {"ties", {0.02, 0.02}, {0.04, 0.04}},
      {"one", {0.3}, {0.3}},
      {"none", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ExpectNear(HolmAdjusted(row.p), row.adjusted);
  }
}

TEST(MultipleTesting, MonteCarloPCountsTheObservedAndTheSimulationsReachingIt) {
  EXPECT_DOUBLE_EQ(MonteCarloPValue(5.0, std::vector<double>{1, 5, 7, 2}), 3.0 / 5.0);
  EXPECT_DOUBLE_EQ(MonteCarloPValue(8.0, std::vector<double>{1, 5, 7, 2}), 1.0 / 5.0);
  EXPECT_DOUBLE_EQ(MonteCarloPValue(0.0, std::vector<double>{1, 5, 7, 2}), 1.0);
}

TEST(MultipleTesting, WestfallYoungTakesTheSmallestPOfEveryHistory) {
  // Figure A's p-values among all five histories (observed first): 0.4, 1, 0.8, 0.6, 0.2;
  // figure B's: 1, 0.8, 0.6, 0.4, 0.2. The smallest of each history: 0.4, 0.8, 0.6, 0.4, 0.2,
  // so three of five are at most A's 0.4 and all five at most B's 1.
  const FamilyStatistics two{{10, 0}, {{1, 2, 3, 11}, {5, 6, 7, 8}}, {}};
  const FamilyPValues p = WestfallYoungMinP(two);
  ExpectNear(p.single, {0.4, 1.0});
  ExpectNear(p.family, {0.6, 1.0});

  // A figure counted twice costs nothing: the family of copies gives its own p-value.
  const FamilyStatistics copies{{10, 10}, {{1, 2, 3, 11}, {1, 2, 3, 11}}, {}};
  ExpectNear(WestfallYoungMinP(copies).family, {0.4, 0.4});
  EXPECT_TRUE(WestfallYoungMinP({}).family.empty());
}

TEST(MultipleTesting, WestfallYoungCountsATieOnlyWhenItsOrderReachesTheObserveds) {
  // A's p-values 0.4, 0.4, 1, 1, 1; B's 1, 1, 0.2, 1, 1: the smallest 0.4, 0.4, 0.2, 1, 1.
  // The first simulation ties the observed history's 0.4.
  FamilyStatistics ties{{3, 0}, {{3, 1, 1, 1}, {0, 9, 0, 0}}, {}};
  ExpectNear(WestfallYoungMinP(ties).family, {0.6, 1.0});
  ties.tieOrder = {0.5, 0.7, 0.1, 0.1, 0.1};
  ExpectNear(WestfallYoungMinP(ties).family, {0.6, 1.0});
  ties.tieOrder = {0.5, 0.2, 0.9, 0.9, 0.9};
  // Never below A's own 0.4.
  ExpectNear(WestfallYoungMinP(ties).family, {0.4, 1.0});
}

}  // namespace
}  // namespace lotto::test
