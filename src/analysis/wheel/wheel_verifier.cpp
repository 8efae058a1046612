// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/wheel/wheel_verifier.h"

#include <algorithm>

#include "analysis/wheel/wheel_subsets.h"

namespace lotto::wheel {
namespace {

// The ticket's numbers that are in the pool, as points (pool indices).
PointMask PoolPoints(const std::vector<int>& pool, const Ticket& ticket) {
  PointMask points = 0;
  for (const int number : ticket) {
    const auto found = std::find(pool.begin(), pool.end(), number);
    if (found != pool.end()) points |= PointBit(static_cast<int>(found - pool.begin()));
  }
  return points;
}

// Per rank of a T-subset of the pool: 1 when some ticket holds it.
std::vector<std::uint8_t> HeldSubsets(const SubsetIndex& subsets, const std::vector<int>& pool,
                                      const std::vector<Ticket>& tickets) {
  std::vector<std::uint8_t> held(subsets.Count(), 0);
  for (const Ticket& ticket : tickets) {
    ForEachSubset(PoolPoints(pool, ticket), subsets.Size(),
                  [&](PointMask subset) { held[subsets.Rank(subset)] = 1; });
  }
  return held;
}

// Steps the ascending indices to the next M-subset in lexicographic order; false after the
// last.
bool NextCombination(std::vector<int>& indices, int points) {
  const int size = static_cast<int>(indices.size());
  int place = size - 1;
  while (place >= 0 && indices[static_cast<std::size_t>(place)] == points - size + place) --place;
  if (place < 0) return false;
  ++indices[static_cast<std::size_t>(place)];
  for (int next = place + 1; next < size; ++next) {
    indices[static_cast<std::size_t>(next)] = indices[static_cast<std::size_t>(next - 1)] + 1;
  }
  return true;
}

}  // namespace

WheelCheck CheckWheel(const std::vector<int>& pool, const Guarantee& guarantee,
                      const std::vector<Ticket>& tickets, int listed) {
  const int points = static_cast<int>(pool.size());
  const SubsetIndex subsets(points, guarantee.hold);
  const std::vector<std::uint8_t> held = HeldSubsets(subsets, pool, tickets);
  WheelCheck check;
  std::vector<int> indices(static_cast<std::size_t>(guarantee.drawn));
  for (int i = 0; i < guarantee.drawn; ++i) indices[static_cast<std::size_t>(i)] = i;
  do {
    ++check.sets;
    PointMask set = 0;
    for (const int index : indices) set |= PointBit(index);
    bool met = false;
    ForEachSubset(set, guarantee.hold,
                  [&](PointMask subset) { met = met || held[subsets.Rank(subset)] != 0; });
    if (met) continue;
    ++check.missed;
    if (static_cast<int>(check.firstMissed.size()) < listed) {
      std::vector<int> numbers;
      numbers.reserve(indices.size());
      for (const int index : indices) numbers.push_back(pool[static_cast<std::size_t>(index)]);
      check.firstMissed.push_back(numbers);
    }
  } while (NextCombination(indices, points));
  return check;
}

std::array<int, kNumbersPerDraw + 1> SharedWithDraw(const std::vector<Ticket>& tickets,
                                                    const Draw& draw) {
  std::array<int, kNumbersPerDraw + 1> counts{};
  for (const Ticket& ticket : tickets) {
    int shared = 0;
    for (const int number : ticket) shared += DrawContains(draw, number) ? 1 : 0;
    ++counts[static_cast<std::size_t>(shared)];
  }
  return counts;
}

bool DrawMeetsCondition(const std::vector<int>& pool, const Guarantee& guarantee,
                        const Draw& draw) {
  int inPool = 0;
  for (const int number : pool) inPool += DrawContains(draw, number) ? 1 : 0;
  return inPool >= guarantee.drawn;
}

}  // namespace lotto::wheel
