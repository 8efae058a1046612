// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What can be said of a wheel before any is built: the fewest tickets any wheel of a guarantee
// can have, and how often a draw meets the guarantee's condition at all.
//
// For "t if t" a wheel is a covering design C(v, 6, t), and Schönheim's bound holds:
// C(v, k, t) >= ceil(v / k * C(v - 1, k - 1, t - 1)), iterated down to t = 0. For "T if M" with
// T < M the bound is the count: a ticket meets at most so many M-sets of the pool in T or more
// numbers, and every M-set must be met. Where the pool is small enough, the bound is then raised
// by trying every wheel of that many tickets (ProvenLowerBound).

#include <cstdint>

#include "analysis/wheel/wheel_guarantee.h"

namespace lotto::wheel {

// Schönheim's bound L(v, k, t).
std::uint64_t SchoenheimBound(int v, int k, int t);

// The M-sets of a pool of v numbers that one ticket of six pool numbers meets in T or more.
std::uint64_t SetsMetByTicket(int v, const Guarantee& guarantee);

// `bound` raised for as long as every wheel of `bound` tickets can be tried within a fixed
// amount of work (a few million set checks) and none of them holds: all tickets are alike
// under a relabelling of the pool, so the first one is fixed.
std::uint64_t ProvenLowerBound(int v, const Guarantee& guarantee, std::uint64_t bound);

// The lower bound the program knows for a pool of v numbers: Schönheim's for T = M, the
// counting bound otherwise, each raised by ProvenLowerBound.
std::uint64_t WheelLowerBound(int v, const Guarantee& guarantee);

// The draws of six from 49 that hold M or more of the pool's v numbers, of all C(49, 6).
struct ConditionChance {
  std::uint64_t draws = 0;
  std::uint64_t allDraws = 0;  // 13 983 816
};
ConditionChance GuaranteeConditionChance(int v, const Guarantee& guarantee);

// C(n, k) exactly for n up to 49; 0 where k < 0 or k > n.
std::uint64_t ExactBinomial(int n, int k);

}  // namespace lotto::wheel
