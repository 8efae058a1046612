// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/wheel/wheel_search.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <limits>
#include <numeric>
#include <thread>

#include "analysis/wheel/wheel_annealing.h"
#include "analysis/wheel/wheel_bounds.h"
#include "analysis/wheel/wheel_construction.h"
#include "analysis/wheel/wheel_random.h"
#include "analysis/wheel/wheel_subsets.h"
#include "analysis/wheel/wheel_symmetry.h"
#include "analysis/wheel/wheel_verifier.h"

namespace lotto::wheel {
namespace {

using Clock = std::chrono::steady_clock;

// A run's work, in the M-set updates its moves make: about 8 million moves of a covering with
// T = 3 or 4, a few seconds of one core.
constexpr std::uint64_t kWorkPerRun = 240'000'000;
constexpr std::uint64_t kFewestMovesPerRun = 20'000;
// Measured on the covering designs of 10 to 20 numbers: a constant temperature does better than
// a cooling one there, and no single temperature suits every symmetry, so the runs take turns.
constexpr double kRunTemperatures[] = {0.3, 0.4};
constexpr std::size_t kTemperatures = std::size(kRunTemperatures);
constexpr int kMostCyclesPerSymmetry = 3;
constexpr int kShortestCycle = 4;
constexpr int kMostFixedPoints = 5;

struct RunRecord {
  std::vector<PointMask> tickets;
  bool cut = false;
};

// Everything the runs share: read-only but for the atomics.
struct SearchContext {
  const SubsetIndex& sets;
  const SetClasses& singles;  // every M-set its own class
  const Symmetry& trivial;
  int hold;
  const std::vector<PointMask>& plainStart;
  std::size_t fewest;
  std::uint64_t movesPerRun;
  double temperatureScale;  // the M-sets one move touches, against a covering's ten
  std::uint64_t seed;
  Clock::time_point deadline;
  WheelSearchMonitor* monitor;
  std::vector<std::vector<int>> symmetries;
  std::atomic<int> nextRun{0};
  std::atomic<int> firstAtBound{std::numeric_limits<int>::max()};
};

std::uint64_t RunSeed(std::uint64_t seed, int run) {
  std::uint64_t state = seed ^ (0xD1B54A32D192ED03ULL * static_cast<std::uint64_t>(run + 1));
  return SplitMix64(state);
}

AnnealingSchedule RunSchedule(const SearchContext& context, int run, std::uint64_t budget) {
  const double temperature =
      kRunTemperatures[static_cast<std::size_t>(run) % kTemperatures] * context.temperatureScale;
  AnnealingSchedule schedule;
  schedule.startTemperature = temperature;
  schedule.lowestTemperature = temperature;
  schedule.cooling = 1.0;
  // A stuck descent starts afresh: the time to the next smaller wheel has a long tail.
  schedule.patience = std::max<std::uint64_t>(budget / 4, 1);
  return schedule;
}

RunRecord Run(SearchContext& context, int run) {
  std::uint64_t reported = 0;
  std::uint64_t done = 0;  // the moves of the run's earlier phase
  bool cut = false;        // by the clock or the caller, not because a lower run is done
  const auto shouldStop = [&](std::uint64_t moves) {
    if (context.monitor != nullptr) {
      context.monitor->moves += done + moves - reported;
      reported = done + moves;
    }
    if (context.firstAtBound.load() < run) return true;
    cut = Clock::now() >= context.deadline ||
          (context.monitor != nullptr && context.monitor->stop.load());
    return cut;
  };
  const std::uint64_t seed = RunSeed(context.seed, run);
  std::vector<PointMask> start = context.plainStart;
  const auto& cycles = context.symmetries[static_cast<std::size_t>(run) / kTemperatures];
  if (!cycles.empty()) {
    const Symmetry symmetry(context.sets.Points(), cycles);
    const SetClasses orbits = OrbitClasses(context.sets, symmetry);
    const std::uint64_t budget = context.movesPerRun / 2;
    ShrinkOutcome orbitWheel =
        ShrinkWheel(ShrinkProblem{context.sets, orbits, symmetry, context.hold},
                    GreedyWheel(context.sets, context.hold, kTicketSize, symmetry), context.fewest,
                    seed, budget, RunSchedule(context, run, budget), shouldStop);
    done = orbitWheel.moves;
    if (orbitWheel.tickets.size() < start.size()) start = std::move(orbitWheel.tickets);
  }
  const std::uint64_t budget = context.movesPerRun - std::min(done, context.movesPerRun);
  ShrinkOutcome outcome =
      cut ? ShrinkOutcome{start, 0, true}
          : ShrinkWheel(ShrinkProblem{context.sets, context.singles, context.trivial, context.hold},
                        start, context.fewest, seed + 1, budget, RunSchedule(context, run, budget),
                        shouldStop);
  if (outcome.tickets.size() <= context.fewest) {
    int current = context.firstAtBound.load();
    while (run < current && !context.firstAtBound.compare_exchange_weak(current, run)) {
    }
  }
  return RunRecord{std::move(outcome.tickets), cut};
}

// A run that fails (out of memory) leaves its record empty; the others go on.
void Work(SearchContext& context, std::vector<RunRecord>& records) {
  for (int run = context.nextRun++; run < static_cast<int>(records.size());
       run = context.nextRun++) {
    try {
      records[static_cast<std::size_t>(run)] = Run(context, run);
    } catch (const std::exception&) {
      records[static_cast<std::size_t>(run)] = RunRecord{};
    }
  }
}

std::vector<Ticket> TicketsOf(const std::vector<int>& pool, const std::vector<PointMask>& blocks) {
  std::vector<Ticket> tickets;
  tickets.reserve(blocks.size());
  for (const PointMask block : blocks) {
    Ticket ticket{};
    std::size_t place = 0;
    for (PointMask rest = block; rest != 0; rest &= rest - 1) {
      ticket[place++] = pool[static_cast<std::size_t>(std::countr_zero(rest))];
    }
    tickets.push_back(ticket);
  }
  std::sort(tickets.begin(), tickets.end());
  tickets.erase(std::unique(tickets.begin(), tickets.end()), tickets.end());
  return tickets;
}

// The M-set updates of one move: the sets it stops and starts meeting, and the fixed part.
std::uint64_t WorkPerMove(int points, const Guarantee& guarantee, std::size_t tickets) {
  const std::uint64_t pairs =
      ExactBinomial(kTicketSize - 1, guarantee.hold - 1) *
      ExactBinomial(points - kTicketSize - 1, guarantee.drawn - guarantee.hold);
  return 2 * pairs + 10 + tickets / 32;
}

// The first wheel in the order (size, run) that passes the check; the greedy start last.
void ChooseChecked(const std::vector<int>& pool, const Guarantee& guarantee,
                   const std::vector<RunRecord>& records, const std::vector<PointMask>& start,
                   WheelSearchResult& result) {
  std::vector<int> order(records.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    return records[static_cast<std::size_t>(a)].tickets.size() <
           records[static_cast<std::size_t>(b)].tickets.size();
  });
  for (const int run : order) {
    const RunRecord& record = records[static_cast<std::size_t>(run)];
    if (record.tickets.empty()) continue;
    std::vector<Ticket> tickets = TicketsOf(pool, record.tickets);
    if (CheckWheel(pool, guarantee, tickets, 0).missed == 0) {
      result.tickets = std::move(tickets);
      result.run = result.tickets.size() < start.size() ? run : -1;
      return;
    }
    ++result.rejected;
  }
  std::vector<Ticket> tickets = TicketsOf(pool, start);
  if (CheckWheel(pool, guarantee, tickets, 0).missed == 0) result.tickets = std::move(tickets);
}

}  // namespace

std::vector<std::vector<int>> RunSymmetries(int points) {
  std::vector<std::vector<int>> symmetries{{}};
  for (int cycles = 1; cycles <= kMostCyclesPerSymmetry; ++cycles) {
    for (int length = points / cycles; length >= kShortestCycle; --length) {
      if (points - cycles * length > kMostFixedPoints) break;
      symmetries.emplace_back(static_cast<std::size_t>(cycles), length);
    }
  }
  return symmetries;
}

std::uint64_t DefaultMovesPerRun(int points, const Guarantee& guarantee,
                                 std::size_t greedyTickets) {
  return std::max(kWorkPerRun / WorkPerMove(points, guarantee, greedyTickets), kFewestMovesPerRun);
}

WheelSearchResult SearchWheel(const std::vector<int>& pool, const Guarantee& guarantee,
                              const WheelSearchSettings& settings) {
  const Clock::time_point started = Clock::now();
  const int points = static_cast<int>(pool.size());
  const SubsetIndex sets(points, guarantee.drawn);
  const Symmetry trivial = Symmetry::Trivial(points);
  const SetClasses singles = OrbitClasses(sets, trivial);
  const std::vector<PointMask> start = GreedyWheel(sets, guarantee.hold, kTicketSize, trivial);
  WheelSearchResult result;
  result.lowerBound = WheelLowerBound(points, guarantee);
  result.constructed = start.size();
  const std::uint64_t moves = settings.movesPerRun != 0
                                  ? settings.movesPerRun
                                  : DefaultMovesPerRun(points, guarantee, start.size());
  // A covering's move touches ten M-sets; the temperatures are set for that.
  const double temperatureScale =
      static_cast<double>(WorkPerMove(points, guarantee, 0) - 10) / 20.0;
  std::vector<std::vector<int>> symmetries = RunSymmetries(points);
  const int runs = static_cast<int>(symmetries.size() * kTemperatures);
  SearchContext context{sets,
                        singles,
                        trivial,
                        guarantee.hold,
                        start,
                        static_cast<std::size_t>(result.lowerBound),
                        moves,
                        temperatureScale,
                        settings.seed,
                        started + settings.timeCap,
                        settings.monitor,
                        std::move(symmetries)};
  std::vector<RunRecord> records(static_cast<std::size_t>(runs));
  result.runs = runs;
  if (settings.monitor != nullptr) settings.monitor->budget = moves * records.size();
  const int cores = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
  const int threads = std::min(settings.threads > 0 ? settings.threads : cores, runs);
  if (start.size() > result.lowerBound) {
    std::vector<std::jthread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int i = 0; i < threads; ++i) workers.emplace_back([&] { Work(context, records); });
  }
  for (const RunRecord& record : records) result.cutShort = result.cutShort || record.cut;
  ChooseChecked(pool, guarantee, records, start, result);
  result.elapsed = Clock::now() - started;
  return result;
}

}  // namespace lotto::wheel
