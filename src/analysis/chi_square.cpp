// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/chi_square.h"

#include <boost/math/distributions/chi_squared.hpp>
#include <cmath>

namespace lotto {

std::optional<double> ChiSquareUpperTail(double statistic, int degreesOfFreedom) {
  if (degreesOfFreedom < 1 || !std::isfinite(statistic) || statistic < 0.0) return std::nullopt;
  const boost::math::chi_squared_distribution<double> law(degreesOfFreedom);
  return boost::math::cdf(boost::math::complement(law, statistic));
}

std::vector<Bin> MergeBins(const std::vector<Bin>& bins, double minExpected) {
  double remaining = 0.0;
  for (const Bin& bin : bins) remaining += bin.expected;
  std::vector<Bin> merged;
  Bin open;
  bool hasOpen = false;
  for (const Bin& bin : bins) {
    open.observed += bin.observed;
    open.expected += bin.expected;
    remaining -= bin.expected;
    hasOpen = true;
    if (open.expected >= minExpected && remaining >= minExpected) {
      merged.push_back(open);
      open = Bin{};
      hasOpen = false;
    }
  }
  if (hasOpen) merged.push_back(open);
  return merged;
}

double PearsonStatistic(const std::vector<Bin>& bins) {
  double sum = 0.0;
  for (const Bin& bin : bins) {
    if (bin.expected <= 0.0) continue;
    const double deviation = bin.observed - bin.expected;
    sum += deviation * deviation / bin.expected;
  }
  return sum;
}

}  // namespace lotto
