// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A wheel for a pool and a guarantee, as few tickets as the search finds. A fixed list of
// annealing runs, spread over the machine's cores (std::thread), each with its own prescribed
// symmetry (the trivial one first, then cycles of equal length with a few fixed points) and its
// own temperature: a run anneals orbit representatives from the greedy start under its
// symmetry, then anneals single tickets from the better of that wheel and the plain greedy one.
//
// Run i has its own seed, made from the search's seed and i, and its own move budget, fixed by
// the pool size and the guarantee, so what it finds does not depend on the machine, the number
// of threads or the order they run in; the wheel kept is the smallest, the lowest run first on a
// tie. A run stops early when a run of a lower number has reached the lower bound (it could not
// be chosen any more), and every run stops at the time cap: only then can the outcome depend on
// the machine, and the result says so. Whatever wheel is returned has passed the exhaustive
// check.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <vector>

#include "analysis/ticket_check.h"
#include "analysis/wheel/wheel_guarantee.h"

namespace lotto::wheel {

inline constexpr int kDefaultSeconds = 30;
inline constexpr std::uint64_t kDefaultSeed = 1;

// What a caller on another thread may watch and do while the search runs.
struct WheelSearchMonitor {
  std::atomic<bool> stop{false};         // set to end every run at its next check
  std::atomic<std::uint64_t> moves{0};   // the moves made so far, all runs together
  std::atomic<std::uint64_t> budget{0};  // the moves all runs may make, once known
};

struct WheelSearchSettings {
  std::uint64_t seed = kDefaultSeed;
  std::chrono::milliseconds timeCap{kDefaultSeconds * 1000};
  std::uint64_t movesPerRun = 0;  // 0: DefaultMovesPerRun
  int threads = 0;                // 0: one a core, never more than the runs
  WheelSearchMonitor* monitor = nullptr;
};

struct WheelSearchResult {
  std::vector<Ticket> tickets;  // ascending numbers, checked; empty only if nothing passed
  std::uint64_t lowerBound = 0;
  std::size_t constructed = 0;  // the tickets of the plain greedy start
  int runs = 0;
  int run = -1;           // the run that found the wheel; -1: the greedy start itself
  bool cutShort = false;  // the time cap or a stop ended some run before its budget
  int rejected = 0;       // wheels of runs that failed the exhaustive check (none should)
  std::chrono::duration<double> elapsed{};
};

// The symmetries of the runs for a pool of `points` numbers, as cycle lengths; the first is
// the trivial one (no cycles).
std::vector<std::vector<int>> RunSymmetries(int points);

// The moves a run may make by default: fewer where a move touches more M-sets.
std::uint64_t DefaultMovesPerRun(int points, const Guarantee& guarantee, std::size_t greedyTickets);

// `pool`: 7 to 30 different numbers, ascending; the guarantee as ParseGuarantee accepts it.
WheelSearchResult SearchWheel(const std::vector<int>& pool, const Guarantee& guarantee,
                              const WheelSearchSettings& settings);

}  // namespace lotto::wheel
