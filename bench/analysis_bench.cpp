// SPDX-License-Identifier: GPL-3.0-or-later
// The analyses that are not screens, each beside a floor measured in the same run:
// - the backtest of the whole family (every hint at every period, with its exact p-values and
//   Holm's adjustment) on the built-in history and 10 000 draws, against its floor: as many
//   walks of the period's window counts updated draw by draw, the six highest found by one
//   pass over the 49 counts and the draw scored against them; and each hint's walk alone;
// - the fairness tests with 9 999 simulated fair histories of 5 000 draws on every core,
//   against their floor: generating the same 9 999 x 5 000 fair draws and tallying each
//   number's count once, on as many threads; both again on one thread with 999 simulations,
//   for the cost of one simulated draw;
// - the fairness figures of the history itself (one pass, no simulations) and a ticket check
//   on every bench history.
//
// Names: Analysis/Backtest/AllHints/<history>, Analysis/Backtest/Floor/<history>,
// Analysis/Backtest/<hint>/<history>, Analysis/Randomness/{Simulations,Floor}/5k,
// Analysis/Randomness/{Simulations,Floor}OneThread/5k, Analysis/Randomness/Observed/<history>,
// Analysis/Check/<history>.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "analysis/backtest.h"
#include "analysis/fair_draws.h"
#include "analysis/randomness.h"
#include "analysis/ticket_check.h"
#include "bench_support.h"
#include "data/two_year_window.h"

namespace lotto::bench {
namespace {

constexpr int kFamilyWalks = 13;
constexpr int kSimulatedDraws = 5000;

// The floor of one walk: the period's window counts, the six highest by one pass, the draw's
// shared numbers.
std::int64_t FloorWalk(std::span<const Draw> archive) {
  std::array<int, kHighestNumber + 1> counts{};
  const int length = PeriodLength[kFirstPeriod];
  const int size = static_cast<int>(archive.size());
  for (int i = kFirstTestedIndex - length; i < kFirstTestedIndex; ++i) {
    for (auto n : archive[static_cast<std::size_t>(i)]) ++counts[n];
  }
  std::int64_t shared = 0;
  for (int t = kFirstTestedIndex; t < size; ++t) {
    std::array<int, kNumbersPerDraw> top{}, keys{};
    int filled = 0;
    for (int n = 1; n <= kHighestNumber; ++n) {
      const int key = counts[static_cast<std::size_t>(n)];
      if (filled == kNumbersPerDraw && key <= keys[kNumbersPerDraw - 1]) continue;
      int slot = filled < kNumbersPerDraw ? filled++ : kNumbersPerDraw - 1;
      for (; slot > 0 && key > keys[static_cast<std::size_t>(slot - 1)]; --slot) {
        keys[static_cast<std::size_t>(slot)] = keys[static_cast<std::size_t>(slot - 1)];
        top[static_cast<std::size_t>(slot)] = top[static_cast<std::size_t>(slot - 1)];
      }
      keys[static_cast<std::size_t>(slot)] = key;
      top[static_cast<std::size_t>(slot)] = n;
    }
    std::uint64_t pick = 0, drawn = 0;
    for (int n : top) pick |= std::uint64_t{1} << n;
    for (auto n : archive[static_cast<std::size_t>(t)]) drawn |= std::uint64_t{1} << n;
    shared += std::popcount(pick & drawn);
    for (auto n : archive[static_cast<std::size_t>(t - length)]) --counts[n];
    for (auto n : archive[static_cast<std::size_t>(t)]) ++counts[n];
  }
  return shared;
}

// The floor of the simulations: the same fair draws, each number's count tallied, on the same
// number of threads taking simulations from one counter.
std::int64_t FloorSimulations(int simulations, int draws, int threads) {
  std::atomic<int> next{0};
  std::atomic<std::int64_t> total{0};
  auto work = [&] {
    std::int64_t mine = 0;
    for (int r; (r = next.fetch_add(8)) < simulations;) {
      for (int s = r; s < std::min(r + 8, simulations); ++s) {
        FairDrawSource source(kDefaultSimulationSeed, static_cast<std::uint64_t>(s));
        std::array<int, kHighestNumber + 1> counts{};
        for (int t = 0; t < draws; ++t) {
          for (std::uint64_t bits = source.Next(); bits != 0; bits &= bits - 1) {
            ++counts[static_cast<std::size_t>(std::countr_zero(bits))];
          }
        }
        mine += counts[7];
      }
    }
    total += mine;
  };
  {
    std::vector<std::jthread> workers;
    for (int i = 1; i < threads; ++i) workers.emplace_back(work);
    work();
  }
  return total;
}

int Cores() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

void RegisterBacktests(const std::string& name, const std::shared_ptr<DrawHistory>& history) {
  benchmark::RegisterBenchmark(
      ("Analysis/Backtest/AllHints/" + name).c_str(),
      [history](benchmark::State& state) {
        for (auto _ : state) {
          benchmark::DoNotOptimize(RunBacktestFamily(history->Archive(), kFirstTestedIndex));
        }
      })
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("Analysis/Backtest/Floor/" + name).c_str(),
                               [history](benchmark::State& state) {
                                 for (auto _ : state) {
                                   for (int walk = 0; walk < kFamilyWalks; ++walk) {
                                     benchmark::DoNotOptimize(FloorWalk(history->Archive()));
                                   }
                                 }
                               })
      ->Unit(benchmark::kMillisecond);
  for (Hint hint : kHints) {
    benchmark::RegisterBenchmark(
        ("Analysis/Backtest/" + std::string(HintName(hint)) + "/" + name).c_str(),
        [history, hint](benchmark::State& state) {
          for (auto _ : state) {
            Backtest backtest(history->Archive(), hint, kFirstPeriod, kFirstTestedIndex);
            backtest.Step(backtest.Total());
            benchmark::DoNotOptimize(backtest.Result());
          }
        })
        ->Unit(benchmark::kMillisecond);
  }
}

void RegisterSimulations() {
  const auto history = std::make_shared<DrawHistory>(GeneratedHistory(kSimulatedDraws));
  struct Run {
    const char* name;
    int simulations;
    int threads;
  };
  for (const Run run : {Run{"", kDefaultSimulations, Cores()}, Run{"OneThread", 999, 1}}) {
    benchmark::RegisterBenchmark(
        ("Analysis/Randomness/Simulations" + std::string(run.name) + "/5k").c_str(),
        [history, run](benchmark::State& state) {
          for (auto _ : state) {
            benchmark::DoNotOptimize(
                TestRandomness(*history, {run.simulations, kDefaultSimulationSeed, run.threads}));
          }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(
        ("Analysis/Randomness/Floor" + std::string(run.name) + "/5k").c_str(),
        [run](benchmark::State& state) {
          for (auto _ : state) {
            benchmark::DoNotOptimize(
                FloorSimulations(run.simulations, kSimulatedDraws, run.threads));
          }
        })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
}

void RegisterAll() {
  RegisterSimulations();
  for (const NamedHistory& named : BenchHistories()) {
    const auto history = std::make_shared<DrawHistory>(named.history);
    const bool million = history->TotalDraws() > 100'000;
    if (!million) RegisterBacktests(named.name, history);
    benchmark::RegisterBenchmark(
        ("Analysis/Randomness/Observed/" + named.name).c_str(),
        [history](benchmark::State& state) {
          const DrawStructure structure = StructureOf(*history);
          std::vector<int> firsts;
          for (int period = 1; period <= kRandomnessPeriods; ++period) {
            firsts.push_back(PeriodFirstIndex(history->TotalDraws(), period));
          }
          const PassLayout layout = MakeLayout(structure, firsts);
          for (auto _ : state) benchmark::DoNotOptimize(FiguresOf(history->Archive(), layout));
        })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Analysis/Check/" + named.name).c_str(),
                                 [history](benchmark::State& state) {
                                   const Ticket ticket{4, 9, 17, 20, 43, 44};
                                   for (auto _ : state) {
                                     benchmark::DoNotOptimize(CheckTicket(
                                         history->Archive(), ticket, 0, history->TotalDraws() - 1));
                                   }
                                 })
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace
}  // namespace lotto::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  lotto::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
