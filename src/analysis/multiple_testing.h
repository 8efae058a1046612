// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// p-values that allow for looking at many figures at once. Holm's step-down adjustment turns the
// p-values of a fixed family into ones that keep the chance of any false alarm in the family at
// the level they are read at (Holm 1979). The Monte Carlo p-value counts how many simulated
// statistics reach the observed one, the observed counted among them, and Westfall and Young's
// single-step min-p adjustment (1993) does the same for the smallest p-value of a family across
// the same simulations, so that it keeps the dependence between the family's figures. Knows
// nothing of draws.

#include <span>
#include <vector>

namespace lotto {

// Holm's adjusted p-values, in the order given: the k-th smallest p times (m - k + 1), made
// non-decreasing in that order and at most 1. Ties keep their order of appearance.
std::vector<double> HolmAdjusted(std::span<const double> pValues);

// (1 + the simulated statistics at least as large as `observed`) / (simulations + 1).
double MonteCarloPValue(double observed, std::span<const double> simulated);

// The statistics of the observed history and of each simulation for every figure of a family,
// larger meaning further from fair draws.
struct FamilyStatistics {
  std::vector<double> observed;                // one per figure
  std::vector<std::vector<double>> simulated;  // per figure, one per simulation
  // Per history (the observed first, then the simulations), a number that orders histories
  // whose smallest p-values are equal; none: equal ones count as reaching the observed.
  std::vector<double> tieOrder;
};

struct FamilyPValues {
  std::vector<double> single;  // each figure's own Monte Carlo p-value
  std::vector<double> family;  // adjusted for every figure of the family
};

// The observed history and the simulations are exchangeable under fair draws, so each one's
// p-value for a figure is its rank among all of them; the family-wise p-value of a figure is the
// share of them whose smallest p-value over the family is at most the figure's observed one.
// Those smallest p-values take few values (multiples of 1 / (R + 1)), and counting every tie
// would make the family-wise p-value needlessly large; with tieOrder given (independent
// uniform numbers, say) a tie counts only when its number is at least the observed history's,
// which keeps the family-wise false alarm at its level exactly. It is never below the
// figure's own p-value.
FamilyPValues WestfallYoungMinP(const FamilyStatistics& statistics);

}  // namespace lotto
