// SPDX-License-Identifier: GPL-3.0-or-later
// The fairness tests on simulated histories from a sampler other than the null simulations'
// (tools/planted_draws.h): on fair draws every test's p-values are uniform and the family-wise
// false alarm is about 5 %; each test finds the bias it is made for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/draw_structure.h"
#include "analysis/randomness.h"
#include "planted_draws.h"

namespace lotto::test {
namespace {

using sampling::Bias;
using sampling::PlantedBias;

// Kolmogorov and Smirnov's distance of the p-values from the uniform law.
double UniformDistance(std::vector<double> p) {
  std::sort(p.begin(), p.end());
  const double n = static_cast<double>(p.size());
  double distance = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto below = static_cast<double>(i);
    distance = std::max({distance, (below + 1) / n - p[i], p[i] - below / n});
  }
  return distance;
}

struct Runs {
  std::vector<RandomnessReport> reports;
};

Runs RunHistories(int histories, int draws, PlantedBias bias, int simulations) {
  const DrawStructure structure = StructureOf(DrawDaysOf(sampling::PlantedDays(draws)));
  Runs runs;
  for (int h = 0; h < histories; ++h) {
    const auto seed = static_cast<std::uint32_t>(1000 + h);
    const std::vector<Draw> history = sampling::PlantedDraws(draws, bias, seed);
    runs.reports.push_back(TestRandomness(history, structure, {simulations, seed, 0}));
  }
  return runs;
}

TEST(Calibration, OnFairDrawsThePValuesAreUniformAndTheFamilyWiseFalseAlarmFivePercent) {
  // Enough simulations that a family-wise p can fall below 0.05 for a family of 34.
  constexpr int kHistories = 250;
  const Runs runs = RunHistories(kHistories, 300, {}, 999);
  // Each figure of the family: at the 0.1 % point of the distance for 250 p-values.
  const double limit = 1.95 / std::sqrt(kHistories);
  const std::size_t figures = runs.reports.front().figures.size();
  int checked = 0;
  for (std::size_t f = 0; f < figures; ++f) {
    std::vector<double> p;
    for (const RandomnessReport& report : runs.reports) {
      if (report.figures[f].pFamily) p.push_back(*report.figures[f].pValue);
    }
    if (p.empty()) continue;
    const RandomnessFigure& figure = runs.reports.front().figures[f];
    SCOPED_TRACE(testing::Message()
                 << RandomnessTestName(figure.test) << " period " << figure.period);
    ASSERT_EQ(p.size(), static_cast<std::size_t>(kHistories));
    EXPECT_LT(UniformDistance(p), limit);
    ++checked;
  }
  // Every test at periods 1 (208 draws), 2, 3 and the whole history, but the decades of the
  // latest 104 and 52 (all in the 1990s).
  EXPECT_EQ(checked, 9 * 4 - 2);
  int alarms = 0;
  for (const RandomnessReport& report : runs.reports) {
    const bool any = std::any_of(report.figures.begin(), report.figures.end(), [](const auto& f) {
      return ReadingOf(f) == "evidence against fair draws";
    });
    alarms += any ? 1 : 0;
  }
  const double rate = static_cast<double>(alarms) / kHistories;
  EXPECT_GE(rate, 0.02);
  EXPECT_LE(rate, 0.08);
}

TEST(Calibration, EachTestFindsTheBiasItIsMadeFor) {
  struct Row {
    const char* name;
    PlantedBias bias;
    RandomnessTest test;
  };
  const Row rows[] = {
      {"balls 1 to 5 weighted 1.5", {Bias::UnequalBalls, 1.5}, RandomnessTest::Counts},
      {"a number carried over half the time", {Bias::CarriedOver, 0.5}, RandomnessTest::Successive},
      {"neighbours together three times in ten",
       {Bias::NeighboursTogether, 0.3},
       RandomnessTest::Consecutive},
      {"numbers not drawn for 10 draws weighted 1.5",
       {Bias::CoolNumbersDue, 1.5},
       RandomnessTest::Gaps},
      {"numbers of the latest 3 draws weighted 1.5",
       {Bias::HotNumbersStay, 1.5},
       RandomnessTest::Gaps},
  };
  constexpr int kHistories = 6;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Runs runs = RunHistories(kHistories, 1000, row.bias, 999);
    int found = 0;
    for (const RandomnessReport& report : runs.reports) {
      const std::vector<RandomnessFigure> whole = FiguresForPeriod(report, kRandomnessPeriods);
      found +=
          ReadingOf(whole[static_cast<std::size_t>(row.test)]) == "evidence against fair draws";
    }
    EXPECT_GE(found, 5);
  }
}

}  // namespace
}  // namespace lotto::test
