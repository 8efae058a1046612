// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration and power figures of docs/statistics.md, from one full run: fair histories and
// histories with one bias planted (tools/planted_draws.h, a sampler other than the null
// simulations'), each run through the fairness tests with its own seed, and the fair ones also
// through the backtest of every hint at every period.
//
// Usage: bench_statistics_power [histories] [power histories] [simulations]
//   (defaults 2000, 200 and 999). Prints the tables as Markdown.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "analysis/backtest.h"
#include "analysis/randomness.h"
#include "planted_draws.h"

namespace lotto::bench {
namespace {

using sampling::Bias;
using sampling::PlantedBias;

constexpr int kLengths[] = {300, 1000, 5000};

// The chance that Kolmogorov and Smirnov's distance of n uniform draws is at least d.
double KolmogorovP(double d, std::size_t n) {
  const double root = std::sqrt(static_cast<double>(n));
  const double x = (root + 0.12 + 0.11 / root) * d;
  double sum = 0.0;
  for (int k = 1; k <= 100; ++k) {
    sum += (k % 2 == 1 ? 2.0 : -2.0) * std::exp(-2.0 * k * k * x * x);
  }
  return std::clamp(sum, 0.0, 1.0);
}

double UniformityP(std::vector<double> p) {
  std::sort(p.begin(), p.end());
  const double n = static_cast<double>(p.size());
  double distance = 0.0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const auto below = static_cast<double>(i);
    distance = std::max({distance, (below + 1) / n - p[i], p[i] - below / n});
  }
  return KolmogorovP(distance, p.size());
}

std::string Percent(int count, int total) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f %%", 100.0 * count / std::max(total, 1));
  return text;
}

struct Run {
  RandomnessReport report;
  std::vector<BacktestResult> backtest;
};

Run RunOne(int draws, const DrawStructure& structure, PlantedBias bias, std::uint32_t seed,
           int simulations, bool withBacktest) {
  const std::vector<Draw> history = sampling::PlantedDraws(draws, bias, seed);
  Run run;
  run.report = TestRandomness(history, structure, {simulations, seed, 0});
  if (withBacktest) run.backtest = RunBacktestFamily(history, kFirstTestedIndex);
  return run;
}

bool AnyEvidence(const RandomnessReport& report) {
  return std::any_of(report.figures.begin(), report.figures.end(), [](const auto& figure) {
    return ReadingOf(figure) == "evidence against fair draws";
  });
}

void Calibration(int histories, int simulations) {
  std::printf("### Fair histories: %d at each length, %d simulations each\n\n", histories,
              simulations);
  std::printf(
      "Each test over the whole history: the share of fair histories whose own p-value "
      "is below 0.05, and a Kolmogorov-Smirnov test of those p-values against the "
      "uniform law (its p-value); then the share of histories with any figure of the "
      "family read as evidence against fair draws, and with any hint read as matching "
      "more than fair draws give.\n\n");
  std::printf("| Test |");
  for (int draws : kLengths) std::printf(" %d draws: p < 0.05 | KS p |", draws);
  std::printf("\n|---|");
  for (std::size_t i = 0; i < std::size(kLengths); ++i) std::printf("---:|---:|");
  std::printf("\n");
  std::vector<std::vector<std::vector<double>>> pValues(
      std::size(kLengths), std::vector<std::vector<double>>(kTestCount));
  std::vector<int> alarms(std::size(kLengths)), hintAlarms(std::size(kLengths));
  for (std::size_t l = 0; l < std::size(kLengths); ++l) {
    const int draws = kLengths[l];
    const DrawStructure structure = StructureOf(DrawDaysOf(sampling::PlantedDays(draws)));
    for (int h = 0; h < histories; ++h) {
      const auto seed = static_cast<std::uint32_t>(100'000 * (l + 1) + h);
      const Run run = RunOne(draws, structure, {}, seed, simulations, true);
      for (const RandomnessFigure& figure : FiguresForPeriod(run.report, kRandomnessPeriods)) {
        if (figure.pValue)
          pValues[l][static_cast<std::size_t>(figure.test)].push_back(*figure.pValue);
      }
      alarms[l] += AnyEvidence(run.report) ? 1 : 0;
      hintAlarms[l] +=
          std::any_of(run.backtest.begin(), run.backtest.end(),
                      [](const auto& r) { return r.pAdjusted && *r.pAdjusted < kBacktestLevel; })
              ? 1
              : 0;
    }
    std::fprintf(stderr, "calibration: %d draws done\n", draws);
  }
  for (std::size_t t = 0; t < kTestCount; ++t) {
    std::printf("| %s |", std::string(RandomnessTestName(kRandomnessTests[t])).c_str());
    for (std::size_t l = 0; l < std::size(kLengths); ++l) {
      const auto& p = pValues[l][t];
      if (p.empty()) {
        std::printf(" — | — |");
        continue;
      }
      const auto below = std::count_if(p.begin(), p.end(), [](double v) { return v < 0.05; });
      std::printf(" %s | %.3f |",
                  Percent(static_cast<int>(below), static_cast<int>(p.size())).c_str(),
                  UniformityP(p));
    }
    std::printf("\n");
  }
  std::printf("| **any figure of the family, family-wise p < 0.05** |");
  for (std::size_t l = 0; l < std::size(kLengths); ++l) {
    std::printf(" **%s** | |", Percent(alarms[l], histories).c_str());
  }
  std::printf("\n| **any hint, Holm-adjusted p < 0.05** |");
  for (std::size_t l = 0; l < std::size(kLengths); ++l) {
    std::printf(" **%s** | |", Percent(hintAlarms[l], histories).c_str());
  }
  std::printf("\n\n");
}

void Power(int histories, int simulations) {
  struct Row {
    const char* name;
    PlantedBias bias;
    RandomnessTest test;
  };
  const Row rows[] = {
      {"unequal balls: 1 to 5 weighted 1.2", {Bias::UnequalBalls, 1.2}, RandomnessTest::Counts},
      {"a number of the draw before carried over, chance 0.1",
       {Bias::CarriedOver, 0.1},
       RandomnessTest::Successive},
      {"two neighbours drawn together, chance 0.1",
       {Bias::NeighboursTogether, 0.1},
       RandomnessTest::Consecutive},
      {"cool numbers due: not drawn in 10 draws, weighted 1.2",
       {Bias::CoolNumbersDue, 1.2},
       RandomnessTest::Gaps},
      {"hot numbers stay: drawn in the latest 3, weighted 1.2",
       {Bias::HotNumbersStay, 1.2},
       RandomnessTest::Gaps},
  };
  std::printf("### Power: %d histories with each bias at each length, %d simulations each\n\n",
              histories, simulations);
  std::printf(
      "The share of histories in which the test made for the bias reads evidence against "
      "fair draws over the whole history (family-wise p < 0.05), and in brackets the "
      "share with any figure of the family so read.\n\n");
  std::printf("| Bias | Test |");
  for (int draws : kLengths) std::printf(" %d draws |", draws);
  std::printf("\n|---|---|");
  for (std::size_t i = 0; i < std::size(kLengths); ++i) std::printf("---:|");
  std::printf("\n");
  for (const Row& row : rows) {
    std::printf("| %s | %s |", row.name, std::string(RandomnessTestName(row.test)).c_str());
    for (std::size_t l = 0; l < std::size(kLengths); ++l) {
      const int draws = kLengths[l];
      const DrawStructure structure = StructureOf(DrawDaysOf(sampling::PlantedDays(draws)));
      int found = 0, any = 0;
      for (int h = 0; h < histories; ++h) {
        const auto seed = static_cast<std::uint32_t>(900'000 + 10'000 * l + h);
        const Run run = RunOne(draws, structure, row.bias, seed, simulations, false);
        const auto whole = FiguresForPeriod(run.report, kRandomnessPeriods);
        found +=
            ReadingOf(whole[static_cast<std::size_t>(row.test)]) == "evidence against fair draws";
        any += AnyEvidence(run.report) ? 1 : 0;
      }
      std::printf(" %s (%s) |", Percent(found, histories).c_str(), Percent(any, histories).c_str());
      std::fflush(stdout);
    }
    std::printf("\n");
    std::fprintf(stderr, "power: %s done\n", row.name);
  }
  std::printf("\n");
}

}  // namespace
}  // namespace lotto::bench

int main(int argc, char** argv) {
  const int histories = argc > 1 ? std::atoi(argv[1]) : 2000;
  const int powerHistories = argc > 2 ? std::atoi(argv[2]) : 200;
  const int simulations = argc > 3 ? std::atoi(argv[3]) : 999;
  lotto::bench::Calibration(histories, simulations);
  lotto::bench::Power(powerHistories, simulations);
  return 0;
}
