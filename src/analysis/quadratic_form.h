// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// U' V^- U for a symmetric positive semi-definite V, with V^- a generalized inverse, and the
// rank of V: what a score test needs when its variance has directions of no variation (bins
// that sum to a fixed total, bins that never held a number). Worked by a Cholesky-type
// factorisation that leaves out every pivot below 1e-10 of V's largest diagonal entry; for U in
// the range of V the result does not depend on which generalized inverse is taken.

#include <span>

namespace lotto {

struct QuadraticForm {
  double value = 0.0;
  int rank = 0;
};

// V as `size` rows of `size` (row-major; only the lower triangle is read) and U of `size`.
QuadraticForm GeneralizedQuadraticForm(std::span<const double> v, std::span<const double> u,
                                       int size);

}  // namespace lotto
