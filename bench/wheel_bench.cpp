// SPDX-License-Identifier: GPL-3.0-or-later
// The wheel search on the sizes it is held against: for each case the tickets reached with the
// default budget and time cap on every core, beside the best size known (the covering designs
// C(v, 6, t) are the "t if t" wheels) and the goal, at most 1.1 times the best known and the
// optimum itself where it is known. One iteration a case; the time is the wall-clock time of
// the whole search, checked wheel included.
//
// Names: Wheel/<case>/seed:<seed>. Counters: tickets, best_known, goal, lower_bound, met (1 when
// tickets <= goal). The seeds are 1 unless LOTTO_WHEEL_SEEDS lists others ("1,2,3").

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/wheel/wheel_search.h"

namespace lotto::wheel {
namespace {

struct WheelCase {
  const char* name;
  int pool;
  Guarantee guarantee;
  int bestKnown;
  bool optimal;  // the best known is proven optimal: the goal is the size itself
};

const WheelCase kCases[] = {
    {"C(8,6,4)", 8, {4, 4}, 7, true},      {"C(10,6,4)", 10, {4, 4}, 20, false},
    {"C(12,6,3)", 12, {3, 3}, 15, true},   {"C(15,6,4)", 15, {4, 4}, 117, false},
    {"C(16,6,3)", 16, {3, 3}, 38, false},  {"C(17,6,3)", 17, {3, 3}, 44, false},
    {"C(18,6,4)", 18, {4, 4}, 236, false}, {"C(20,6,3)", 20, {3, 3}, 71, false},
    {"3if6/12", 12, {3, 6}, 2, true},      {"4if6/9", 9, {4, 6}, 3, true},
    {"4if6/12", 12, {4, 6}, 6, false},
};

int Goal(const WheelCase& wheelCase) {
  return wheelCase.optimal ? wheelCase.bestKnown : wheelCase.bestKnown * 11 / 10;
}

std::vector<std::uint64_t> Seeds() {
  std::vector<std::uint64_t> seeds;
  const char* listed = std::getenv("LOTTO_WHEEL_SEEDS");
  std::istringstream text(listed != nullptr ? listed : "1");
  for (std::string seed; std::getline(text, seed, ',');) seeds.push_back(std::stoull(seed));
  return seeds;
}

void RegisterAll() {
  for (const std::uint64_t seed : Seeds()) {
    for (const WheelCase& wheelCase : kCases) {
      benchmark::RegisterBenchmark(
          ("Wheel/" + std::string(wheelCase.name) + "/seed:" + std::to_string(seed)).c_str(),
          [wheelCase, seed](benchmark::State& state) {
            std::vector<int> pool(static_cast<std::size_t>(wheelCase.pool));
            std::iota(pool.begin(), pool.end(), 1);
            WheelSearchSettings settings;
            settings.seed = seed;
            WheelSearchResult result;
            for (auto _ : state) result = SearchWheel(pool, wheelCase.guarantee, settings);
            const auto tickets = static_cast<double>(result.tickets.size());
            state.counters["tickets"] = tickets;
            state.counters["best_known"] = wheelCase.bestKnown;
            state.counters["goal"] = Goal(wheelCase);
            state.counters["lower_bound"] = static_cast<double>(result.lowerBound);
            state.counters["met"] = tickets <= Goal(wheelCase) ? 1 : 0;
            state.counters["cut_short"] = result.cutShort ? 1 : 0;
          })
          ->Iterations(1)
          ->UseRealTime()
          ->Unit(benchmark::kSecond);
    }
  }
}

}  // namespace
}  // namespace lotto::wheel

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  lotto::wheel::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
