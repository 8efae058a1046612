// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The local search that shrinks a wheel: simulated annealing over a fixed number of tickets
// with the count of unmet M-sets as the cost, after K. J. Nurmela and P. R. J. Östergård,
// "Upper bounds for covering designs by simulated annealing", Congressus Numerantium 96
// (1993), 93-111. A move picks an unmet M-set at random and a ticket that shares the most
// points with it (T - 1 when the neighbourhood is complete), and swaps one of the ticket's
// other points for one of the set's, so that the ticket then meets the set. A move that raises
// the cost by d is taken with the chance exp(-d / temperature); the temperature may fall by a
// fixed factor after a fixed number of moves, starting again from the top once it has cooled
// out (the search holds it constant: see wheel_search.cpp).
//
// Once no M-set is unmet the wheel is kept, the ticket whose loss uncovers the fewest sets is
// dropped, and the annealing goes on with one ticket fewer, until the lower bound is reached or
// the move budget is spent; when the patience runs out before the next complete wheel, the
// tickets start afresh at random. Under a prescribed symmetry the tickets searched are orbit
// representatives, a move changes a whole orbit, and a drop removes one.
//
// Everything is decided by the seed and the budget, never by the clock: the same seed and
// budget give the same wheel on every machine.

#include <cstdint>
#include <functional>
#include <vector>

#include "analysis/wheel/wheel_subsets.h"
#include "analysis/wheel/wheel_symmetry.h"

namespace lotto::wheel {

struct AnnealingSchedule {
  double startTemperature = 0.6;  // in M-sets of an average class
  double cooling = 0.999;         // the factor after each level of moves
  std::uint32_t movesPerLevel = 1000;
  double lowestTemperature = 0.15;  // below it the temperature starts from the top again
  // Moves without reaching a complete wheel after which the tickets start afresh at random.
  std::uint64_t patience = 0;  // 0: never
};

// What the annealing works on; everything outlives it.
struct ShrinkProblem {
  const SubsetIndex& sets;    // the M-subsets of the pool
  const SetClasses& classes;  // their orbits under the symmetry
  const Symmetry& symmetry;
  int hold = 0;  // T
};

struct ShrinkOutcome {
  std::vector<PointMask> tickets;  // the smallest complete wheel found, every orbit expanded
  std::uint64_t moves = 0;
  bool stopped = false;  // shouldStop ended it before the budget was spent
};

// `start` (orbit representatives) meets every M-set. The search ends once the wheel has
// `fewest` tickets or fewer. shouldStop is asked every few thousand moves with the moves made
// so far (it may read the clock: only a stop makes the outcome depend on time).
ShrinkOutcome ShrinkWheel(const ShrinkProblem& problem, const std::vector<PointMask>& start,
                          std::size_t fewest, std::uint64_t seed, std::uint64_t moveBudget,
                          const AnnealingSchedule& schedule,
                          const std::function<bool(std::uint64_t)>& shouldStop);

}  // namespace lotto::wheel
