// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chi-square machinery the fairness tests share: the upper-tail probability of a statistic
// under the chi-square law (from Boost.Math, not from code of ours), and the merging of
// neighbouring bins of a frequency table until every bin expects enough observations for that
// law to hold. Knows nothing of draws.

#include <optional>
#include <vector>

namespace lotto {

// The smallest expected count a bin may have before it is merged with its neighbour.
inline constexpr double kMinExpectedPerBin = 5.0;

// P(X >= statistic) for X chi-square with `degreesOfFreedom` (at least 1); none for fewer
// degrees of freedom or a statistic that is not a finite number at least 0.
std::optional<double> ChiSquareUpperTail(double statistic, int degreesOfFreedom);

struct Bin {
  double observed = 0.0;
  double expected = 0.0;
};

// Neighbouring bins merged from the first on: a bin closes once it expects at least
// minExpected and the bins after it together expect at least as much; otherwise the rest joins
// it. So every merged bin expects at least minExpected unless all of them together do not.
std::vector<Bin> MergeBins(const std::vector<Bin>& bins, double minExpected = kMinExpectedPerBin);

// Pearson's sum of (observed - expected)^2 / expected over the bins; bins that expect nothing
// are left out.
double PearsonStatistic(const std::vector<Bin>& bins);

}  // namespace lotto
