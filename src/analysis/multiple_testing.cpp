// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/multiple_testing.h"

#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

namespace lotto {

std::vector<double> HolmAdjusted(std::span<const double> pValues) {
  const std::size_t m = pValues.size();
  std::vector<std::size_t> order(m);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return pValues[a] < pValues[b]; });
  std::vector<double> adjusted(m, 1.0);
  double running = 0.0;
  for (std::size_t k = 0; k < m; ++k) {
    const double scaled = static_cast<double>(m - k) * pValues[order[k]];
    running = std::max(running, std::min(scaled, 1.0));
    adjusted[order[k]] = running;
  }
  return adjusted;
}

double MonteCarloPValue(double observed, std::span<const double> simulated) {
  const auto reached =
      std::count_if(simulated.begin(), simulated.end(), [&](double s) { return s >= observed; });
  return static_cast<double>(reached + 1) / static_cast<double>(simulated.size() + 1);
}

namespace {

// For each of values (observed first, then the simulations) the share of them at least as
// large: its p-value among all of them.
std::vector<double> RankPValues(double observed, std::span<const double> simulated) {
  std::vector<double> all;
  all.reserve(simulated.size() + 1);
  all.push_back(observed);
  all.insert(all.end(), simulated.begin(), simulated.end());
  std::vector<double> sorted = all;
  std::sort(sorted.begin(), sorted.end());
  const auto count = static_cast<double>(all.size());
  std::vector<double> ranks(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto below = std::lower_bound(sorted.begin(), sorted.end(), all[i]) - sorted.begin();
    ranks[i] = (count - static_cast<double>(below)) / count;
  }
  return ranks;
}

}  // namespace

FamilyPValues WestfallYoungMinP(const FamilyStatistics& statistics) {
  const std::size_t figures = statistics.observed.size();
  FamilyPValues result;
  result.single.resize(figures);
  result.family.resize(figures);
  if (figures == 0) return result;
  const std::size_t histories = statistics.simulated.front().size() + 1;
  // Each figure's ranks (a sort of every history's statistic) on threads of their own: with
  // 10 000 histories and some 30 figures they take as long as a tenth of the simulations.
  std::vector<std::vector<double>> ranks(figures);
  {
    std::atomic<std::size_t> next{0};
    auto rank = [&] {
      for (std::size_t f; (f = next.fetch_add(1)) < figures;) {
        ranks[f] = RankPValues(statistics.observed[f], statistics.simulated[f]);
      }
    };
    const auto cores = static_cast<std::size_t>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::jthread> workers;
    for (std::size_t i = 1; i < std::min(cores, figures); ++i) workers.emplace_back(rank);
    rank();
  }
  std::vector<double> smallest(histories, 1.0);
  for (std::size_t f = 0; f < figures; ++f) {
    result.single[f] = ranks[f].front();
    for (std::size_t h = 0; h < histories; ++h) smallest[h] = std::min(smallest[h], ranks[f][h]);
  }
  const bool ordered = statistics.tieOrder.size() == histories;
  const auto count = static_cast<double>(histories);
  for (std::size_t f = 0; f < figures; ++f) {
    const double own = result.single[f];
    std::size_t reached = 0;
    for (std::size_t h = 0; h < histories; ++h) {
      const bool tie = smallest[h] == own;
      if (smallest[h] < own ||
          (tie && (!ordered || statistics.tieOrder[h] >= statistics.tieOrder.front()))) {
        ++reached;
      }
    }
    result.family[f] =
        std::max(static_cast<double>(std::max<std::size_t>(reached, 1)) / count, own);
  }
  return result;
}

}  // namespace lotto
