// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/null_simulation.h"

#include <algorithm>
#include <thread>

namespace lotto {
namespace {

// Simulations a thread takes at a time: few enough that the threads end together.
constexpr int kChunk = 8;

void SimulateChunks(const PassLayout& layout, const SimulationSettings& settings,
                    std::atomic<int>& nextSimulation, std::vector<double>& statistics,
                    SimulationControl& control) {
  const std::size_t figureCount = kTestCount * layout.periodFirst.size();
  StatisticsPass pass(layout);
  std::vector<PassFigure> figures(figureCount);
  for (;;) {
    const int start = nextSimulation.fetch_add(kChunk);
    if (start >= settings.simulations) return;
    const int end = std::min(start + kChunk, settings.simulations);
    for (int r = start; r < end; ++r) {
      if (control.stop.load(std::memory_order_relaxed)) return;
      FairDrawSource source(settings.seed, static_cast<std::uint64_t>(r));
      pass.Start();
      for (int t = 0; t < layout.draws; ++t) {
        pass.Add(source.Next());
      }
      pass.Finish(figures);
      double* row = statistics.data() + static_cast<std::size_t>(r) * figureCount;
      for (std::size_t f = 0; f < figureCount; ++f) row[f] = figures[f].statistic;
      control.done.fetch_add(1, std::memory_order_relaxed);
    }
  }
}

}  // namespace

std::vector<double> SimulateStatistics(const PassLayout& layout, const SimulationSettings& settings,
                                       SimulationControl* control) {
  SimulationControl own;
  SimulationControl& watched = control != nullptr ? *control : own;
  const std::size_t figureCount = kTestCount * layout.periodFirst.size();
  const int simulations = std::max(settings.simulations, 0);
  std::vector<double> statistics(static_cast<std::size_t>(simulations) * figureCount);
  int threads = settings.threads > 0 ? settings.threads
                                     : static_cast<int>(std::thread::hardware_concurrency());
  threads = std::clamp(threads, 1, std::max(1, (simulations + kChunk - 1) / kChunk));
  std::atomic<int> nextSimulation{0};
  {
    std::vector<std::jthread> workers;
    for (int i = 1; i < threads; ++i) {
      workers.emplace_back(
          [&] { SimulateChunks(layout, settings, nextSimulation, statistics, watched); });
    }
    SimulateChunks(layout, settings, nextSimulation, statistics, watched);
  }
  if (watched.stop.load()) statistics.clear();
  return statistics;
}

}  // namespace lotto
