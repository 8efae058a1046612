// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/combinatorics.h"

namespace lotto {

double Binomial(int n, int k) {
  if (k < 0 || k > n) return 0.0;
  double value = 1.0;
  for (int i = 1; i <= k; ++i) value = value * (n - k + i) / i;
  return value;
}

double HypergeometricShared(int shared) {
  return Binomial(kNumbersPerDraw, shared) *
         Binomial(kHighestNumber - kNumbersPerDraw, kNumbersPerDraw - shared) /
         Binomial(kHighestNumber, kNumbersPerDraw);
}

}  // namespace lotto
