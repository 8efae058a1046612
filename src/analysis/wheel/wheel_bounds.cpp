// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/wheel/wheel_bounds.h"

#include <algorithm>
#include <vector>

#include "analysis/wheel/wheel_subsets.h"

namespace lotto::wheel {
namespace {

std::uint64_t CeilDiv(std::uint64_t numerator, std::uint64_t denominator) {
  return (numerator + denominator - 1) / denominator;
}

// The work ProvenLowerBound may do: a few tenths of a second.
constexpr std::uint64_t kMostSetChecks = 30'000'000;

bool Holds(const std::vector<PointMask>& wheel, const SubsetIndex& sets, int hold) {
  for (std::uint32_t rank = 0; rank < sets.Count(); ++rank) {
    const PointMask set = sets.Mask(rank);
    if (std::none_of(wheel.begin(), wheel.end(),
                     [&](PointMask ticket) { return PointCount(ticket & set) >= hold; })) {
      return false;
    }
  }
  return true;
}

// Every wheel of `size` tickets whose first ticket is the first one of all.
bool SomeWheelHolds(const SubsetIndex& tickets, const SubsetIndex& sets, int hold, int size) {
  std::vector<std::uint32_t> chosen(static_cast<std::size_t>(size));
  for (int i = 0; i < size; ++i)
    chosen[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(i);
  std::vector<PointMask> wheel(chosen.size());
  const auto last = tickets.Count();
  while (true) {
    for (std::size_t i = 0; i < chosen.size(); ++i) wheel[i] = tickets.Mask(chosen[i]);
    if (Holds(wheel, sets, hold)) return true;
    // The next choice of the others in lexicographic order; the first stays.
    std::size_t place = chosen.size() - 1;
    while (place > 0 && chosen[place] == last - chosen.size() + place) --place;
    if (place == 0) return false;
    ++chosen[place];
    for (std::size_t next = place + 1; next < chosen.size(); ++next) {
      chosen[next] = chosen[next - 1] + 1;
    }
  }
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
  const std::uint64_t bound =
      guarantee.hold == guarantee.drawn
          ? SchoenheimBound(v, kTicketSize, guarantee.hold)
          : CeilDiv(ExactBinomial(v, guarantee.drawn), SetsMetByTicket(v, guarantee));
  return ProvenLowerBound(v, guarantee, bound);
}

std::uint64_t ProvenLowerBound(int v, const Guarantee& guarantee, std::uint64_t bound) {
  const SubsetIndex tickets(v, kTicketSize);
  const SubsetIndex sets(v, guarantee.drawn);
  while (bound > 1 && bound <= tickets.Count()) {
    const std::uint64_t wheels =
        ExactBinomial(static_cast<int>(tickets.Count()) - 1, static_cast<int>(bound) - 1);
    if (wheels == 0 || wheels > kMostSetChecks / sets.Count() / bound) break;
    if (SomeWheelHolds(tickets, sets, guarantee.hold, static_cast<int>(bound))) break;
    ++bound;
  }
  return bound;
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
