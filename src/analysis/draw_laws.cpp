// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/draw_laws.h"

#include <algorithm>

#include "analysis/combinatorics.h"

namespace lotto {

std::array<double, kGreatestSum + 1> SumChances() {
  // ways[k][s]: the sets of k numbers from those seen so far with sum s.
  std::array<std::array<double, kGreatestSum + 1>, kNumbersPerDraw + 1> ways{};
  ways[0][0] = 1.0;
  for (int number = 1; number <= kHighestNumber; ++number) {
    for (int k = kNumbersPerDraw; k >= 1; --k) {
      for (int s = kGreatestSum; s >= number; --s) {
        ways[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)] +=
            ways[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(s - number)];
      }
    }
  }
  std::array<double, kGreatestSum + 1> chances{};
  const double draws = Binomial(kHighestNumber, kNumbersPerDraw);
  for (std::size_t s = 0; s < chances.size(); ++s) chances[s] = ways[kNumbersPerDraw][s] / draws;
  return chances;
}

SumBinning SumBins() {
  const auto chances = SumChances();
  SumBinning binning;
  double below = 0.0;  // the chance of the sums before the open bin
  int bin = 0;
  for (int s = 0; s <= kGreatestSum; ++s) {
    binning.binOfSum[static_cast<std::size_t>(s)] = bin;
    binning.chances[static_cast<std::size_t>(bin)] += chances[static_cast<std::size_t>(s)];
    below += chances[static_cast<std::size_t>(s)];
    if (bin < kSumBins - 1 && below >= (bin + 1.0) / kSumBins) ++bin;
  }
  return binning;
}

std::array<double, kNeighbourBins> NeighbourChances() {
  std::array<double, kNeighbourBins> chances{};
  const double draws = Binomial(kHighestNumber, kNumbersPerDraw);
  const int runs = kNumbersPerDraw - 1;                     // 5
  const int spaces = kHighestNumber - kNumbersPerDraw + 1;  // 44
  for (int j = 0; j <= runs; ++j) {
    const std::size_t bin = static_cast<std::size_t>(std::min(j, kNeighbourBins - 1));
    chances[bin] += Binomial(runs, j) * Binomial(spaces, kNumbersPerDraw - j) / draws;
  }
  return chances;
}

std::array<double, kSharedBins> SharedChances() {
  std::array<double, kSharedBins> chances{};
  for (int k = 0; k <= kNumbersPerDraw; ++k) {
    chances[static_cast<std::size_t>(std::min(k, kSharedBins - 1))] += HypergeometricShared(k);
  }
  return chances;
}

}  // namespace lotto
