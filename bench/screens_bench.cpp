// SPDX-License-Identifier: GPL-3.0-or-later
// Every screen on every bench history: its figures alone, and a full repaint into a
// RecordingCanvas and into a client-area image through QtCanvas, the latter both as every
// repaint after the first draws (its texts already shaped) and as a first paint (every text
// shaped afresh). Screens are opened the way the user opens them, by commands to the
// application, so each paint sees the state it would see.
//
// Beside them, on each history, the plain scan of its draws that any counting over the whole
// history is held against.
//
// Names: Figures/<screen>/<history>, Paint/Recording/<screen>/<history>,
// Paint/QtImage/<screen>/<history>, FirstPaint/QtImage/<screen>/<history>,
// Floor/PlainScan/<history>.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/analyzer_app.h"
#include "app/command_ids.h"
#include "bench_support.h"
#include "screens/dated/date_window.h"
#include "screens/dated/frequency_chart_window.h"
#include "screens/dated/trend_graph_window.h"
#include "screens/recent/conjunction_window.h"
#include "screens/recent/frequency_window.h"
#include "screens/recent/overdue_window.h"
#include "screens/recent/patterns_window.h"
#include "screens/recent/random_window.h"
#include "screens/recent/regression_window.h"
#include "screens/recent/skipping_window.h"
#include "screens/screen_factory.h"

namespace lotto::bench {
namespace {

using Figures = std::function<void(const AnalyzerState&)>;

struct ScreenCase {
  const char* name;
  // The commands that open the screen from the main window, each followed by a paint (the date
  // screens leave their texts for the next screen when painted).
  std::vector<int> commands;
  Figures figures;  // empty for a screen that draws a fixed picture
};

DateSelection SelectionOf(const AnalyzerState& state) {
  return {state.selection.SelectedDrawIndex, state.selection.SelectedWindowRow};
}

Figures CalendarFigures(DateVariant variant) {
  return [variant](const AnalyzerState& state) {
    const int index = state.selection.SelectedDrawIndex;
    benchmark::DoNotOptimize(ComputeCalendarBlock(
        index, state.history.DateOf(index), DateScreenNumbers(variant, state, SelectionOf(state))));
  };
}

void SkippingFigures(const AnalyzerState& state) {
  benchmark::DoNotOptimize(CountGaps(state.history.Archive(), state.selection.TestedNumber,
                                     PeriodSizeOf(state.selection.SelectedPeriod),
                                     state.LastArchiveIndex()));
}

// The floor of any counting over a history: one pass over the draws' bytes, counting each
// value, with nothing else done per draw.
void PlainScan(benchmark::State& state, const DrawHistory& history) {
  const auto& archive = history.Archive();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(archive.data());
  const std::size_t size = archive.size() * sizeof(Draw);
  for (auto _ : state) {
    std::array<int, 256> counts{};
    for (std::size_t i = 0; i < size; ++i) ++counts[bytes[i]];
    benchmark::DoNotOptimize(counts.data());
  }
}

std::vector<ScreenCase> ScreenCases() {
  return {
      {"Main", {}, {}},
      {"Frequency",
       {id_FrequencyAnalyses},
       [](const AnalyzerState& state) {
         const FrequencyFigures figures =
             ComputeFrequencyFigures(state.twoYearWindow, state.selection.SelectedPeriod);
         benchmark::DoNotOptimize(
             CountScaleMarks(figures.MinCount, figures.PixelsPerDraw, figures.LabelStep));
       }},
      {"Regression",
       {id_RegressionAnalyses},
       [](const AnalyzerState& state) {
         benchmark::DoNotOptimize(
             ComputeRegressionFigures(state.twoYearWindow, state.selection.TestedNumber));
       }},
      {"Conjunction",
       {id_ConjunctionAnalyses},
       [](const AnalyzerState& state) {
         const ConjunctionFigures figures = ComputeConjunctionFigures(
             state.twoYearWindow, state.selection.TestedNumber, state.selection.SelectedPeriod);
         benchmark::DoNotOptimize(ConjunctionScaleLabels(figures));
       }},
      {"Overdue",
       {id_OverdueChart},
       [](const AnalyzerState& state) {
         benchmark::DoNotOptimize(ComputeOverdueFigures(state.twoYearWindow));
       }},
      {"ChartDate", {id_FrequencyChart}, CalendarFigures(DateVariant::Chart)},
      {"FrequencyChart",
       {id_FrequencyChart, id_DateAction},
       [](const AnalyzerState& state) {
         benchmark::DoNotOptimize(
             ComputeChartFigures(state.history, state.selection.SelectedDrawIndex));
       }},
      // Beside the Frequency Chart and the plain scan, both held against it.
      {"SkippingWhole", {id_SkippingHabit, cm_PeriodLast}, SkippingFigures},
      {"Patterns",
       {id_Patterns},
       [](const AnalyzerState& state) {
         benchmark::DoNotOptimize(
             ComputePatternMarks(state.twoYearWindow, state.selection.TestedNumber));
       }},
      {"EntryDate", {id_EnterData}, CalendarFigures(DateVariant::Entry)},
      {"DataEntry", {id_EnterData, id_DateAction}, {}},
      {"GraphDate", {id_ArchivesTrend}, CalendarFigures(DateVariant::Graph)},
      {"TrendGraph",
       {id_ArchivesTrend, id_DateAction},
       [](const AnalyzerState& state) {
         benchmark::DoNotOptimize(ComputeTrendFigures(state.history.Archive(),
                                                      state.selection.TestedNumber,
                                                      state.selection.SelectedDrawIndex));
       }},
      // The table as it opens, on the latest 208 draws, and on the whole history, with the
      // longest caption and every draw's gaps counted.
      {"Skipping", {id_SkippingHabit}, SkippingFigures},
      {"Random",
       {id_RandomGenerator},
       [](const AnalyzerState& state) {
         RandomNumbers set = state.selection.RandomSet;
         SortRandomSet(set);
         for (int slot = 0; slot < kRandomTiles; ++slot) {
           benchmark::DoNotOptimize(TileOf(slot));
           benchmark::DoNotOptimize(NumberGlyphCells(set[static_cast<std::size_t>(slot)]));
         }
       }},
  };
}

// The application on a bench host with the screen open on top.
struct OpenScreen {
  OpenScreen(const DrawHistory& history, const ScreenCase& screen)
      : app(host, history, MakeScreen) {
    app.Start();
    Paint();
    for (int command : screen.commands) {
      app.Command(command);
      Paint();
    }
  }

  void Paint() {
    RecordingCanvas canvas;
    host.PaintInto(canvas);
  }

  BenchHost host;
  TAnalyzerApp app;
};

void FiguresOf(benchmark::State& state, const DrawHistory& history, const ScreenCase& screen) {
  OpenScreen open(history, screen);
  for (auto _ : state) screen.figures(open.app.State());
}

void PaintRecording(benchmark::State& state, const DrawHistory& history, const ScreenCase& screen) {
  OpenScreen open(history, screen);
  for (auto _ : state) {
    RecordingCanvas canvas;
    open.host.PaintInto(canvas);
    benchmark::DoNotOptimize(canvas.Ops().data());
  }
}

void PaintImage(benchmark::State& state, const DrawHistory& history, const ScreenCase& screen,
                BenchHost::Texts texts) {
  OpenScreen open(history, screen);
  QImage image = ClientAreaImage();
  for (auto _ : state) {
    open.host.PaintInto(image, texts);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void RegisterScreen(const NamedHistory& history, const ScreenCase& screen) {
  const std::string suffix = std::string(screen.name) + "/" + history.name;
  // By reference: a million draws are not copied into every benchmark.
  const auto draws = std::cref(history.history);
  if (screen.figures) {
    benchmark::RegisterBenchmark(("Figures/" + suffix).c_str(), FiguresOf, draws, screen)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark(("Paint/Recording/" + suffix).c_str(), PaintRecording, draws, screen)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("Paint/QtImage/" + suffix).c_str(), PaintImage, draws, screen,
                               BenchHost::Texts::Kept)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark(("FirstPaint/QtImage/" + suffix).c_str(), PaintImage, draws, screen,
                               BenchHost::Texts::Fresh)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace
}  // namespace lotto::bench

int main(int argc, char** argv) {
  lotto::bench::UseOffscreenPlatformByDefault();
  QGuiApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const std::vector<lotto::bench::NamedHistory> histories = lotto::bench::BenchHistories();
  const std::vector<lotto::bench::ScreenCase> screens = lotto::bench::ScreenCases();
  // A screen on every history one after the other, so that its figures on a million draws and
  // on the built-in history, which are held against each other, are measured close in time.
  // The plain scan sits between the two screens held against it.
  for (const auto& screen : screens) {
    for (const auto& history : histories) lotto::bench::RegisterScreen(history, screen);
    if (std::string_view(screen.name) != "FrequencyChart") continue;
    for (const auto& history : histories) {
      benchmark::RegisterBenchmark(("Floor/PlainScan/" + history.name).c_str(),
                                   lotto::bench::PlainScan, std::cref(history.history))
          ->Unit(benchmark::kMicrosecond);
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
