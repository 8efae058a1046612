// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exact law of the total of numbers that a run of fair draws shares with six numbers picked
// before each draw. Whatever rule picks the six from the earlier draws, a fair draw is
// independent of them, so the numbers it shares are hypergeometric, C(6, k) C(43, 6 - k) /
// C(49, 6), and independent from draw to draw: the total over n draws has the n-fold convolution
// of that law. It is worked out by squaring (n = 2^a + 2^b + ...), each convolution keeping the
// totals whose chance is above 1e-30 of the likeliest, so that n draws cost about 10^3 n steps
// and every tail chance down to 1e-25 is exact to rounding.

#include <vector>

namespace lotto {

class SharedTotalLaw {
 public:
  explicit SharedTotalLaw(int draws);

  int Draws() const { return draws_; }
  // P(total >= shared); 1 at or below the least total, 0 above the kept totals.
  double UpperTail(long long shared) const;
  // The chance of exactly `shared`.
  double Chance(long long shared) const;
  double Mean() const;

 private:
  int draws_ = 0;
  long long offset_ = 0;         // the total of chances_[0]
  std::vector<double> chances_;  // totals offset_, offset_ + 1, ...
  std::vector<double> fromTop_;  // fromTop_[i]: the sum of chances_[i..]
};

}  // namespace lotto
