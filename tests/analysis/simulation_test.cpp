// SPDX-License-Identifier: GPL-3.0-or-later
// The null simulations: the groups a history's dates give, fair draws that depend on the seed
// and the simulation alone, and p-values that do not depend on the threads that work them.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "analysis/combinatorics.h"
#include "analysis/draw_structure.h"
#include "analysis/fair_draws.h"
#include "analysis/null_simulation.h"
#include "analysis/randomness.h"
#include "data/builtin_history.h"
#include "data/draw_history.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

TEST(Simulation, EqualDatesInARunAreTheDrawsOfADay) {
  // Wednesday and Saturday 1989-12-27 and -30 (two draws), Saturday 1990-01-06 (three draws).
  const std::int64_t wednesday = DayNumber({1989, 12, 27});
  const std::int64_t saturday = DayNumber({1989, 12, 30});
  const std::int64_t nextSaturday = DayNumber({1990, 1, 6});
  const std::vector<std::int64_t> days{wednesday,    saturday,     saturday,
                                       nextSaturday, nextSaturday, nextSaturday};
  const std::vector<DrawDay> drawDays = DrawDaysOf(days);
  const int places[] = {1, 1, 2, 1, 2, 3};
  const int ofDay[] = {1, 2, 2, 3, 3, 3};
  for (std::size_t i = 0; i < days.size(); ++i) {
    EXPECT_EQ(drawDays[i].place, places[i]) << i;
    EXPECT_EQ(drawDays[i].drawsThatDay, ofDay[i]) << i;
  }
  const DrawStructure structure = StructureOf(drawDays);
  EXPECT_EQ(structure.groups[static_cast<std::size_t>(Grouping::Decade)], 2);
  EXPECT_EQ(structure.groups[static_cast<std::size_t>(Grouping::Weekday)], 2);
  EXPECT_EQ(structure.groups[static_cast<std::size_t>(Grouping::Place)], 3);
  EXPECT_EQ(GroupDraws(structure, Grouping::Decade, 0, 5), (std::vector<int>{3, 3}));
  EXPECT_EQ(GroupDraws(structure, Grouping::Weekday, 0, 5), (std::vector<int>{1, 5}));
  // The Wednesday's single draw has no place to compare.
  EXPECT_EQ(GroupDraws(structure, Grouping::Place, 0, 5), (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(GroupDraws(structure, Grouping::Place, 3, 5), (std::vector<int>{1, 1, 1}));

  // A history holding the same dates gives the same groups.
  std::vector<DatedDraw> rows;
  for (std::int64_t day : days) rows.push_back({DateFromDayNumber(day), {1, 2, 3, 4, 5, 6}});
  const DrawStructure fromHistory = StructureOf(DrawHistory::FromDatedDraws(rows));
  EXPECT_EQ(fromHistory.cellOf, structure.cellOf);
  EXPECT_EQ(fromHistory.groupOfCell, structure.groupOfCell);
}

TEST(Simulation, FairDrawsAreSixDifferentNumbersEquallyLikelyAndFixedBySeedAndSimulation) {
  constexpr int kDraws = 98'000;
  std::array<double, kHighestNumber + 1> counts{};
  std::array<double, kHighestNumber> lowest{};
  FairDrawSource source(kDefaultSimulationSeed, 3);
  for (int i = 0; i < kDraws; ++i) {
    const std::uint64_t bits = source.Next();
    ASSERT_EQ(std::popcount(bits), 6);
    ASSERT_EQ(bits & ~(((std::uint64_t{1} << 49) - 1) << 1), 0u);
    for (int n = 1; n <= 49; ++n)
      counts[static_cast<std::size_t>(n)] += ((bits >> n) & 1) != 0 ? 1 : 0;
    lowest[static_cast<std::size_t>(std::countr_zero(bits) - 1)] += 1;
  }
  // Pearson's sum over the counts (times 48/43 for draws of six different numbers), below its
  // 0.1 % point, 84 for 48 degrees; and the lowest number against its exact law,
  // C(49 - n, 5) / C(49, 6), 30 and more pooled, below the 0.1 % point of 29 degrees.
  double squares = 0.0, lowestSquares = 0.0, pooled = 0.0, pooledExpected = 0.0;
  for (int n = 1; n <= 49; ++n) {
    const double expected = kDraws * 6.0 / 49.0;
    squares += std::pow(counts[static_cast<std::size_t>(n)] - expected, 2) / expected;
    const double lowestExpected = kDraws * Binomial(49 - n, 5) / Binomial(49, 6);
    const double seen = lowest[static_cast<std::size_t>(n - 1)];
    if (n < 30) {
      lowestSquares += std::pow(seen - lowestExpected, 2) / lowestExpected;
    } else {
      pooled += seen;
      pooledExpected += lowestExpected;
    }
  }
  lowestSquares += std::pow(pooled - pooledExpected, 2) / pooledExpected;
  EXPECT_LT(squares * 48.0 / 43.0, 84.0);
  EXPECT_LT(lowestSquares, 58.3);

  FairDrawSource again(kDefaultSimulationSeed, 3), other(kDefaultSimulationSeed, 4),
      otherSeed(kDefaultSimulationSeed + 1, 3);
  FairDrawSource first(kDefaultSimulationSeed, 3);
  int same = 0, sameOther = 0, sameSeed = 0;
  for (int i = 0; i < 100; ++i) {
    const std::uint64_t bits = first.Next();
    same += again.Next() == bits ? 1 : 0;
    sameOther += other.Next() == bits ? 1 : 0;
    sameSeed += otherSeed.Next() == bits ? 1 : 0;
  }
  EXPECT_EQ(same, 100);
  EXPECT_EQ(sameOther, 0);
  EXPECT_EQ(sameSeed, 0);
}

TEST(Simulation, TheSameSeedGivesTheSameFiguresWhateverTheThreads) {
  const DrawHistory history = BuiltinHistory();
  const RandomnessReport one = TestRandomness(history, {199, 5, 1});
  const RandomnessReport many = TestRandomness(history, {199, 5, 7});
  const RandomnessReport otherSeed = TestRandomness(history, {199, 6, 7});
  ASSERT_EQ(one.figures.size(), 9u * 6u);
  int differ = 0;
  for (std::size_t f = 0; f < one.figures.size(); ++f) {
    EXPECT_EQ(one.figures[f].pValue, many.figures[f].pValue) << f;
    EXPECT_EQ(one.figures[f].pFamily, many.figures[f].pFamily) << f;
    differ += one.figures[f].pValue != otherSeed.figures[f].pValue ? 1 : 0;
  }
  EXPECT_GT(differ, 10);
  // Periods 1 to 3 of every test but the draws of a day (one draw a day) and the decades of
  // periods 1 to 3 (all in the 1990s), and every test but that one over the whole history.
  EXPECT_EQ(one.familySize, 3 * 7 + 8);
}

TEST(Simulation, AStoppedRunGivesNoPValues) {
  const DrawHistory history = BuiltinHistory();
  SimulationControl control;
  control.stop = true;
  const RandomnessReport report = TestRandomness(history, {9999, 5, 4}, &control);
  EXPECT_TRUE(report.stopped);
  EXPECT_EQ(control.done, 0);
  for (const RandomnessFigure& figure : report.figures) EXPECT_FALSE(figure.pValue.has_value());
}

}  // namespace
}  // namespace lotto::test
