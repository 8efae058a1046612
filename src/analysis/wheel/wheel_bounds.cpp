#include "analysis/wheel/wheel_bounds.h"

#include <algorithm>

namespace lotto::wheel {
namespace {

std::uint64_t CeilDiv(std::uint64_t numerator, std::uint64_t denominator) {
  return (numerator + denominator - 1) / denominator;
}

}  // namespace

std::uint64_t ExactBinomial(int n, int k) {
  if (k < 0 || n < 0 || k > n) return 0;
  k = std::min(k, n - k);
  std::uint64_t value = 1;
  // Each partial product is itself a binomial coefficient, so the division is exact.
  for (int i = 1; i <= k; ++i) {
    value = value * static_cast<std::uint64_t>(n - k + i) / static_cast<std::uint64_t>(i);
  }
  return value;
}

std::uint64_t SchoenheimBound(int v, int k, int t) {
  std::uint64_t bound = 1;
  // From the innermost term outwards: L(v - t + 1, k - t + 1, 1), then up to L(v, k, t).
  for (int level = t - 1; level >= 0; --level) {
    bound = CeilDiv(static_cast<std::uint64_t>(v - level) * bound,
                    static_cast<std::uint64_t>(k - level));
  }
  return bound;
}

std::uint64_t SetsMetByTicket(int v, const Guarantee& guarantee) {
  std::uint64_t met = 0;
  for (int shared = guarantee.hold; shared <= std::min(kTicketSize, guarantee.drawn); ++shared) {
    met += ExactBinomial(kTicketSize, shared) *
           ExactBinomial(v - kTicketSize, guarantee.drawn - shared);
  }
  return met;
}

std::uint64_t WheelLowerBound(int v, const Guarantee& guarantee) {
  if (guarantee.hold == guarantee.drawn) return SchoenheimBound(v, kTicketSize, guarantee.hold);
  return CeilDiv(ExactBinomial(v, guarantee.drawn), SetsMetByTicket(v, guarantee));
}

ConditionChance GuaranteeConditionChance(int v, const Guarantee& guarantee) {
  ConditionChance chance;
  chance.allDraws = ExactBinomial(kHighestNumber, kNumbersPerDraw);
  for (int inPool = guarantee.drawn; inPool <= kNumbersPerDraw; ++inPool) {
    chance.draws +=
        ExactBinomial(v, inPool) * ExactBinomial(kHighestNumber - v, kNumbersPerDraw - inPool);
  }
  return chance;
}

}  // namespace lotto::wheel
