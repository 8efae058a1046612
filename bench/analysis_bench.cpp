// The analyses that are not screens, on every bench history: the walk-forward backtest of every
// hint (the goal: the whole built-in history in under a second, 10 000 draws in under ten), one
// hint at a time, the four fairness tests over the whole history and a ticket check.
//
// Names: Analysis/Backtest/AllHints/<history>, Analysis/Backtest/<hint>/<history>,
// Analysis/Randomness/<history>, Analysis/Check/<history>.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "analysis/backtest.h"
#include "analysis/randomness.h"
#include "analysis/ticket_check.h"
#include "bench_support.h"
#include "data/two_year_window.h"

namespace lotto::bench {
namespace {

void RegisterAll() {
  for (const NamedHistory& named : BenchHistories()) {
    const auto history = std::make_shared<DrawHistory>(named.history);
    const bool million = history->TotalDraws() > 100'000;
    if (!million) {
      benchmark::RegisterBenchmark(
          ("Analysis/Backtest/AllHints/" + named.name).c_str(),
          [history](benchmark::State& state) {
            for (auto _ : state) {
              for (Hint hint : kHints) {
                benchmark::DoNotOptimize(
                    RunBacktest(history->Archive(), hint, kFirstPeriod, kFirstTestedIndex));
              }
            }
          })
          ->Unit(benchmark::kMillisecond);
      for (Hint hint : kHints) {
        benchmark::RegisterBenchmark(
            ("Analysis/Backtest/" + std::string(HintName(hint)) + "/" + named.name).c_str(),
            [history, hint](benchmark::State& state) {
              for (auto _ : state) {
                benchmark::DoNotOptimize(
                    RunBacktest(history->Archive(), hint, kFirstPeriod, kFirstTestedIndex));
              }
            })
            ->Unit(benchmark::kMillisecond);
      }
    }
    benchmark::RegisterBenchmark(
        ("Analysis/Randomness/" + named.name).c_str(),
        [history](benchmark::State& state) {
          for (auto _ : state) {
            benchmark::DoNotOptimize(TestRandomness(history->Archive(), kWholeHistoryPeriod));
          }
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
