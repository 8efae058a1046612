// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/shared_law.h"

#include <algorithm>

#include "analysis/combinatorics.h"

namespace lotto {
namespace {

constexpr double kKeptShare = 1e-30;

struct Law {
  long long offset = 0;
  std::vector<double> chances;
};

// The chances of the ends below kKeptShare of the largest left out.
Law Trimmed(Law law) {
  const double largest = *std::max_element(law.chances.begin(), law.chances.end());
  const double floor = largest * kKeptShare;
  auto first =
      std::find_if(law.chances.begin(), law.chances.end(), [&](double c) { return c >= floor; });
  auto last =
      std::find_if(law.chances.rbegin(), law.chances.rend(), [&](double c) { return c >= floor; });
  const auto dropped = first - law.chances.begin();
  std::vector<double> kept(first, last.base());
  return {law.offset + dropped, std::move(kept)};
}

Law Convolved(const Law& a, const Law& b) {
  std::vector<double> sum(a.chances.size() + b.chances.size() - 1, 0.0);
  for (std::size_t i = 0; i < a.chances.size(); ++i) {
    const double ai = a.chances[i];
    double* out = sum.data() + i;
    for (std::size_t j = 0; j < b.chances.size(); ++j) out[j] += ai * b.chances[j];
  }
  return Trimmed({a.offset + b.offset, std::move(sum)});
}

}  // namespace

SharedTotalLaw::SharedTotalLaw(int draws) : draws_(std::max(draws, 0)) {
  Law power;
  for (int k = 0; k <= kNumbersPerDraw; ++k) power.chances.push_back(HypergeometricShared(k));
  Law total{0, {1.0}};
  for (int rest = draws_; rest > 0; rest /= 2) {
    if (rest % 2 == 1) total = Convolved(total, power);
    if (rest > 1) power = Convolved(power, power);
  }
  offset_ = total.offset;
  chances_ = std::move(total.chances);
  fromTop_.assign(chances_.size() + 1, 0.0);
  for (std::size_t i = chances_.size(); i-- > 0;) fromTop_[i] = fromTop_[i + 1] + chances_[i];
}

double SharedTotalLaw::UpperTail(long long shared) const {
  if (shared <= offset_) return 1.0;
  const long long index = shared - offset_;
  if (index >= static_cast<long long>(chances_.size())) return 0.0;
  return std::min(fromTop_[static_cast<std::size_t>(index)], 1.0);
}

double SharedTotalLaw::Chance(long long shared) const {
  const long long index = shared - offset_;
  if (index < 0 || index >= static_cast<long long>(chances_.size())) return 0.0;
  return chances_[static_cast<std::size_t>(index)];
}

double SharedTotalLaw::Mean() const { return draws_ * kNumbersPerDraw * kNumberChance; }

}  // namespace lotto
