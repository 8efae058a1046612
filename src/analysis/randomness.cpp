// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/randomness.h"

#include <algorithm>
#include <cmath>

#include "analysis/chi_square.h"
#include "analysis/multiple_testing.h"
#include "data/draw_history.h"
#include "data/two_year_window.h"

namespace lotto {
namespace {

std::vector<int> PeriodFirsts(int totalDraws) {
  std::vector<int> firsts;
  for (int period = 1; period <= kRandomnessPeriods; ++period) {
    firsts.push_back(PeriodFirstIndex(totalDraws, period));
  }
  return firsts;
}

// The observed figures with their chi-square p-values, before any simulation.
std::vector<RandomnessFigure> ObservedFigures(std::span<const Draw> archive,
                                              const PassLayout& layout) {
  const std::vector<PassFigure> pass = FiguresOf(archive, layout);
  const std::size_t periods = layout.periodFirst.size();
  std::vector<RandomnessFigure> figures(pass.size());
  for (std::size_t f = 0; f < pass.size(); ++f) {
    RandomnessFigure& figure = figures[f];
    figure.test = kRandomnessTests[f / periods];
    figure.period = static_cast<int>(f % periods) + 1;
    figure.draws = layout.draws - layout.periodFirst[f % periods];
    figure.rough = figure.draws < kFamilyMinDraws;
    if (std::isnan(pass[f].statistic)) continue;
    figure.statistic = pass[f].statistic;
    figure.degreesOfFreedom = pass[f].degreesOfFreedom;
    figure.pChiSquare = ChiSquareUpperTail(pass[f].statistic, pass[f].degreesOfFreedom);
  }
  return figures;
}

// Each figure's p-value from the simulations, and the family-wise ones over the figures that
// are tested and not rough.
void AddPValues(std::vector<RandomnessFigure>& figures, const std::vector<double>& simulated,
                int simulations, std::uint64_t seed, int& familySize) {
  const std::size_t count = figures.size();
  FamilyStatistics family;
  // The order of histories with equal smallest p-values: uniform numbers from the seed.
  const std::uint64_t key = Mix64(seed ^ 0xBB67AE8584CAA73Bull);
  for (int h = 0; h <= simulations; ++h) {
    const std::uint64_t bits = Mix64(key + static_cast<std::uint64_t>(h) * 0x9E3779B97F4A7C15ull);
    family.tieOrder.push_back(static_cast<double>(bits >> 11) * 0x1.0p-53);
  }
  // The simulations' statistics figure by figure, in one pass over them.
  std::vector<std::vector<double>> columns(count);
  for (auto& column : columns) column.reserve(static_cast<std::size_t>(simulations));
  for (std::size_t at = 0; at < simulated.size(); at += count) {
    for (std::size_t f = 0; f < count; ++f) columns[f].push_back(simulated[at + f]);
  }
  std::vector<std::size_t> members;
  for (std::size_t f = 0; f < count; ++f) {
    if (!figures[f].statistic) continue;
    std::vector<double>& column = columns[f];
    figures[f].pValue = MonteCarloPValue(*figures[f].statistic, column);
    if (figures[f].rough) continue;
    members.push_back(f);
    family.observed.push_back(*figures[f].statistic);
    family.simulated.push_back(std::move(column));
  }
  familySize = static_cast<int>(members.size());
  const FamilyPValues p = WestfallYoungMinP(family);
  for (std::size_t m = 0; m < members.size(); ++m) figures[members[m]].pFamily = p.family[m];
}

}  // namespace

int PeriodFirstIndex(int totalDraws, int period) {
  if (period < kFirstPeriod || period > kLastWindowPeriod) return 0;
  return std::max(totalDraws - PeriodLength[static_cast<std::size_t>(period)], 0);
}

std::string ReadingOf(const RandomnessFigure& figure) {
  if (!figure.statistic) {
    switch (figure.test) {
      case RandomnessTest::Decades:
      case RandomnessTest::Weekdays:
      case RandomnessTest::DrawsOfADay:
        return "nothing to compare";
      case RandomnessTest::Counts:
      case RandomnessTest::Pairs:
      case RandomnessTest::Gaps:
      case RandomnessTest::Successive:
      case RandomnessTest::Sum:
      case RandomnessTest::Consecutive:
        return "too few draws to test";
    }
  }
  if (figure.rough) return "rough (fewer than 52 draws): no reading";
  if (!figure.pFamily) return "";
  return *figure.pFamily < kSignificanceLevel ? "evidence against fair draws"
                                              : "no evidence against fair draws";
}

RandomnessReport TestRandomness(std::span<const Draw> archive, const DrawStructure& structure,
                                const SimulationSettings& settings, SimulationControl* control) {
  const std::vector<int> firsts = PeriodFirsts(static_cast<int>(structure.cellOf.size()));
  const PassLayout layout = MakeLayout(structure, firsts);
  RandomnessReport report;
  report.simulations = std::max(settings.simulations, 0);
  report.seed = settings.seed;
  report.figures = ObservedFigures(archive, layout);
  const std::vector<double> simulated = SimulateStatistics(layout, settings, control);
  if (simulated.empty() && report.simulations > 0) {
    report.stopped = true;
    return report;
  }
  AddPValues(report.figures, simulated, report.simulations, settings.seed, report.familySize);
  return report;
}

RandomnessReport TestRandomness(const DrawHistory& history, const SimulationSettings& settings,
                                SimulationControl* control) {
  return TestRandomness(history.Archive(), StructureOf(history), settings, control);
}

std::vector<RandomnessFigure> FiguresForPeriod(const RandomnessReport& report, int period) {
  std::vector<RandomnessFigure> figures;
  for (const RandomnessFigure& figure : report.figures) {
    if (figure.period == period) figures.push_back(figure);
  }
  return figures;
}

std::vector<RandomnessFigure> TestRandomness(std::span<const Draw> archive, int period) {
  const DrawStructure structure = UndatedStructure(static_cast<int>(archive.size()));
  return FiguresForPeriod(TestRandomness(archive, structure), period);
}

RandomnessFigure StretchFigure(RandomnessTest test, std::span<const Draw> archive, int first,
                               int last) {
  const int end = std::clamp(last + 1, 0, static_cast<int>(archive.size()));
  const DrawStructure structure = UndatedStructure(end);
  const std::array<int, 1> firsts{std::clamp(first, 0, end)};
  const PassLayout layout = MakeLayout(structure, firsts);
  std::vector<RandomnessFigure> figures =
      ObservedFigures(archive.first(static_cast<std::size_t>(end)), layout);
  RandomnessFigure figure = figures[static_cast<std::size_t>(test)];
  figure.period = 0;
  return figure;
}

}  // namespace lotto
