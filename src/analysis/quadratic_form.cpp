// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/quadratic_form.h"

#include <algorithm>
#include <vector>

namespace lotto {

namespace {
constexpr double kPivotTolerance = 1e-10;
}

QuadraticForm GeneralizedQuadraticForm(std::span<const double> v, std::span<const double> u,
                                       int size) {
  const auto n = static_cast<std::size_t>(size);
  std::vector<double> a(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(n * n));
  double largest = 0.0;
  for (std::size_t i = 0; i < n; ++i) largest = std::max(largest, a[i * n + i]);
  QuadraticForm form;
  if (largest <= 0.0) return form;
  std::vector<double> z(u.begin(), u.begin() + static_cast<std::ptrdiff_t>(n));
  // Column by column: a pivot kept divides its column below into L, and the rows below lose
  // its part (the Schur complement); a pivot left out is a direction V does not vary in.
  for (std::size_t j = 0; j < n; ++j) {
    const double pivot = a[j * n + j];
    if (pivot <= kPivotTolerance * largest) continue;
    ++form.rank;
    form.value += z[j] * z[j] / pivot;
    for (std::size_t i = j + 1; i < n; ++i) {
      const double factor = a[i * n + j] / pivot;
      if (factor == 0.0) continue;
      z[i] -= factor * z[j];
      for (std::size_t k = j + 1; k <= i; ++k) a[i * n + k] -= factor * a[k * n + j];
    }
  }
  return form;
}

}  // namespace lotto
