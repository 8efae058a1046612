// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The simulated fair histories behind every p-value of the fairness tests: R histories of the
// same length and dates as the one tested, each drawn from its own generator (fair_draws.h) and
// run through one StatisticsPass, spread over every core. Simulation r's figures depend only on
// the seed and r, so a run gives the same figures whatever the number of threads. A caller on
// another thread can follow the simulations done and stop the run.

#include <atomic>
#include <cstdint>
#include <vector>

#include "analysis/fair_draws.h"
#include "analysis/statistics_pass.h"

namespace lotto {

inline constexpr int kDefaultSimulations = 9999;

struct SimulationSettings {
  int simulations = kDefaultSimulations;
  std::uint64_t seed = kDefaultSimulationSeed;
  int threads = 0;  // 0: one per core
};

// Shared between a run and the thread that watches it.
struct SimulationControl {
  std::atomic<int> done{0};
  std::atomic<bool> stop{false};
};

// The statistic of every figure of every simulation, simulation by simulation (figures as
// StatisticsPass::Finish lays them out); empty when the run was stopped.
std::vector<double> SimulateStatistics(const PassLayout& layout, const SimulationSettings& settings,
                                       SimulationControl* control = nullptr);

}  // namespace lotto
