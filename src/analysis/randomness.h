// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the draws behave like fair draws: the tests of statistics_pass.h over each period of
// the history (the latest 208, 104, 52, 26 and 12 draws and every draw), each with two p-values
// from R simulated fair histories of the same length and dates (null_simulation.h):
// - its own, p = (1 + the simulations at least as extreme) / (R + 1), which holds at any
//   length, where the chi-square law (given beside it) holds only for long stretches;
// - the family-wise one, by Westfall and Young's min-p over one fixed family: every test at
//   every period of at least 52 draws, whichever period is shown. Fair draws give a family-wise
//   p below 0.05 somewhere in the family only one time in twenty, so looking at every test and
//   period does not bring false alarms back.
// The reading uses the family-wise p. Periods of fewer than 52 draws are outside the family,
// "rough", with a p-value of their own and no reading.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/null_simulation.h"
#include "analysis/statistics_pass.h"
#include "data/draw.h"

namespace lotto {

class DrawHistory;

inline constexpr double kSignificanceLevel = 0.05;
// A period takes part in the family, and gets a reading, from this many draws on.
inline constexpr int kFamilyMinDraws = 52;
inline constexpr int kRandomnessPeriods = 6;

// The first archive index of a period's draws: the latest 208, 104, 52, 26 or 12 draws for
// periods 1 to 5 (all of them when there are fewer), every draw for period 6.
int PeriodFirstIndex(int totalDraws, int period);

struct RandomnessFigure {
  RandomnessTest test = RandomnessTest::Counts;
  int period = 0;  // 1 to 6
  int draws = 0;
  // None where the test has nothing to test (a single group to compare, no draw before).
  std::optional<double> statistic;
  int degreesOfFreedom = 0;
  std::optional<double> pChiSquare;  // the chi-square law's, for long stretches
  std::optional<double> pValue;      // from the simulations
  std::optional<double> pFamily;     // family-wise; none outside the family
  bool rough = false;                // fewer than kFamilyMinDraws draws
};

// "too few draws to test" without a statistic ("nothing to compare" for a homogeneity test
// with fewer than two groups), "rough (fewer than 52 draws): no reading" for a rough period,
// "evidence against fair draws" when the family-wise p is below 0.05, "no evidence against
// fair draws" at or above it; empty before the simulations.
std::string ReadingOf(const RandomnessFigure& figure);

struct RandomnessReport {
  int simulations = 0;
  std::uint64_t seed = 0;
  bool stopped = false;  // the run was stopped: statistics without p-values
  int familySize = 0;
  std::vector<RandomnessFigure> figures;  // every test at periods 1 to 6, period by period
};

// Every test at every period of the history, with its dates.
RandomnessReport TestRandomness(const DrawHistory& history, const SimulationSettings& settings = {},
                                SimulationControl* control = nullptr);
// The same for draws whose groups are given.
RandomnessReport TestRandomness(std::span<const Draw> archive, const DrawStructure& structure,
                                const SimulationSettings& settings = {},
                                SimulationControl* control = nullptr);
// The figures of one period (1 to 6), in the order of kRandomnessTests.
std::vector<RandomnessFigure> FiguresForPeriod(const RandomnessReport& report, int period);
// One period of draws without dates (no homogeneity test), with the default simulations.
std::vector<RandomnessFigure> TestRandomness(std::span<const Draw> archive, int period);

// One test's statistic over the draws first..last of an archive without dates, with its
// chi-square p-value and no simulations: the figure as the pass works it.
RandomnessFigure StretchFigure(RandomnessTest test, std::span<const Draw> archive, int first,
                               int last);

}  // namespace lotto
