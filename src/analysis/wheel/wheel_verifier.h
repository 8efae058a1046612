// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The exhaustive check of a wheel, apart from the search that made it: every M-subset of the
// pool is tried against the tickets. A ticket holds T of an M-set exactly when some T-subset
// of the set lies on the ticket, so the check first marks every T-subset of the pool that some
// ticket holds and then looks at each M-set's T-subsets: C(M, T) look-ups a set, whatever the
// number of tickets. Tickets may hold numbers outside the pool; those never count.
//
// Also what a wheel does against one draw: how many tickets share how many numbers with it,
// and whether the draw meets the guarantee's condition at all.

#include <array>
#include <cstdint>
#include <vector>

#include "analysis/ticket_check.h"
#include "analysis/wheel/wheel_guarantee.h"
#include "data/draw.h"

namespace lotto::wheel {

inline constexpr int kMissedListed = 20;

struct WheelCheck {
  std::uint64_t sets = 0;                     // the M-subsets of the pool
  std::uint64_t missed = 0;                   // those that no ticket holds T of
  std::vector<std::vector<int>> firstMissed;  // up to `listed` of them, in lexicographic order
};

// `pool` holds 7 to 30 different numbers; a ticket six different numbers from 1 to 49.
WheelCheck CheckWheel(const std::vector<int>& pool, const Guarantee& guarantee,
                      const std::vector<Ticket>& tickets, int listed = kMissedListed);

// For 0 to 6: how many of the tickets share that many numbers with the draw.
std::array<int, kNumbersPerDraw + 1> SharedWithDraw(const std::vector<Ticket>& tickets,
                                                    const Draw& draw);

// Whether M or more of the draw's numbers are in the pool: the draws the guarantee speaks of.
bool DrawMeetsCondition(const std::vector<int>& pool, const Guarantee& guarantee, const Draw& draw);

}  // namespace lotto::wheel
