// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include <array>

#include "app/analyzer_app.h"
#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/screen_registry.h"
#include "data/builtin_history.h"
#include "data/draw_calendar.h"
#include "resources/menus.h"
#include "resources/pictures.h"

namespace lotto {
namespace {

// The left column steps 20 pixels right per row, the right column 20 pixels left.
constexpr std::array<ButtonSpec, 11> kMainButtons{{
    {id_FrequencyAnalyses, "Frequency Analyses", 10, 260, 229, 35},
    {id_RegressionAnalyses, "Regression Analyses", 30, 295, 229, 35},
    {id_ConjunctionAnalyses, "Conjunction Analyses", 50, 330, 229, 35},
    {id_OverdueChart, "'OVERDUE' Chart", 70, 365, 229, 35},
    {id_FrequencyChart, "Frequency Chart", 90, 400, 229, 35},
    {id_Patterns, "Patterns", 399, 260, 229, 35},
    {id_SkippingHabit, "Skipping Habit Table", 379, 295, 229, 35},
    {id_ArchivesTrend, "Archives and Trend Analyses", 359, 330, 229, 35},
    {id_EnterData, "Enter New or Change Old Data", 339, 365, 229, 35},
    {id_RandomGenerator, "Random Generator", 319, 400, 229, 35},
    {id_ExitProgram, "Exit Program", 259, 260, 120, 70},
}};

}  // namespace

std::string MainWindowTitle(const DrawHistory& history, std::string_view source) {
  std::string title(ScreenOf(ss_Main).title);
  if (source.empty() || history.TotalDraws() == 0 || IsBuiltinHistory(history)) return title;
  return title + " - " + std::string(source) + " (" + MonthDayYearText(history.DateOf(0)) + " to " +
         MonthDayYearText(history.DateOf(history.TotalDraws() - 1)) + ")";
}

TMainWindow::TMainWindow(TAnalyzerApp& app, TMainWindow* owner, std::string title)
    : Window(std::move(title), owner), app_(app) {}

TMainWindow::~TMainWindow() = default;

std::unique_ptr<TMainWindow> TMainWindow::CreateMain(TAnalyzerApp& app) {
  const ScreenRow& row = ScreenOf(ss_Main);
  auto window = std::make_unique<TMainWindow>(app, nullptr, std::string(row.title));
  window->AddButtons(kMainButtons);
  window->SetHasSystemMenu(true);
  window->LoadMenuNamed(row.menu);
  window->hasBitmap_ = true;
  AnalyzerState& state = app.State();
  state.selection.ScreenState = ss_Main;
  state.twoYearWindow = BuildTwoYearWindow(state.history);
  GenerateRandomSet(state.selection.RandomSet);
  state.selection.TestedNumber = 1;
  return window;
}

void TMainWindow::Paint(Canvas& canvas) {
  if (hasBitmap_) BlitBitmap(canvas, kBitmapX, kBitmapY, Bitmap1());
}

AccessibleFigures TMainWindow::Figures() const {
  AccessibleFigures figures;
  if (hasBitmap_) figures.name = "Picture of the Varnholt 'Lotto 6/49' Analyzer";
  return figures;
}

AnalyzerState& TMainWindow::State() const { return app_.State(); }

void TMainWindow::LoadMenuNamed(std::string_view name) {
  LoadMenu(FindMenu(name));
  // The whole-history period is named after the history's first draw.
  if (GetMenu().HasItem(cm_PeriodLast)) {
    GetMenu().SetItemText(cm_PeriodLast, "Since " + MonthDayYearText(State().history.DateOf(0)));
  }
}

void TMainWindow::InvalidateWorkArea() { Invalidate(kWorkArea); }

void TMainWindow::Invalidate(const Rect& rect) { app_.GetHost().Invalidate(*this, rect); }

void TMainWindow::SendCommand(int id) { app_.Command(id); }

}  // namespace lotto
