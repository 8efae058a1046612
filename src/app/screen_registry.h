// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registry of screens: one row per screen state with everything the program, the shared
// command table, lotto-report and the tests need to know about it: its title and menu, its help
// items, how a user opens it, and what lotto-report render may select on it. The window itself
// comes from the screen factory (screens/screen_factory.h), which makes the window of a row's
// state. Adding a screen: a state, a row here, a file pair under screens/ and its case in the
// factory.

#include <array>
#include <string_view>

#include "app/command_ids.h"
#include "data/selection_state.h"
#include "data/two_year_window.h"

namespace lotto {

// A help item of a menu and the dialog it runs.
struct HelpItem {
  int command = 0;  // 0: none
  std::string_view dialog;
};

// Which draw `lotto-report render --index` selects on a screen.
enum class DrawChoice {
  None,        // the screen shows no selected draw
  StoredDraw,  // any draw of the history, 0 to the latest
  EntryRow,    // a row of the data entry list: the latest 208 draws or the next one
};

struct ScreenRow {
  ScreenStateId state = ss_Main;
  std::string_view title;
  std::string_view menu;  // the menu resource the window loads
  HelpItem help;          // the Help item of its own menu
  HelpItem mainMenuHelp;  // its item in the main window's Help menu (what the main window opens)
  int mainButton = 0;     // the main window's button that opens it; 0: not opened from there
  ScreenStateId openedFrom = ss_Main;  // the date screen whose main button opens it
  bool goMenus = false;  // a date screen whose Go Back and Go Forward menus gray under the screen
                         // it opens
  std::string_view renderName;  // its name on the lotto-report render command line
  bool takesNumber = false;     // shows a tested number
  int lastPeriod = 0;           // its periods run 1 to lastPeriod; 0: it has none
  DrawChoice draw = DrawChoice::None;
};

inline constexpr std::array<ScreenRow, 14> kScreenRegistry{{
    {.state = ss_Main,
     .title = "Varnholt 'Lotto 6/49' Analyzer",
     .menu = "menum",
     .help = {},
     .mainMenuHelp = {},
     .renderName = "main"},
    {.state = ss_Frequency,
     .title = "Frequency Analyzer",
     .menu = "menu1",
     .help = {cm_HelpFrequency, "DIALOG_1"},
     .mainMenuHelp = {cm_HelpFrequency, "DIALOG_1"},
     .mainButton = id_FrequencyAnalyses,
     .renderName = "frequency",
     .lastPeriod = kLastWindowPeriod},
    {.state = ss_Regression,
     .title = "Regression Analyzer",
     .menu = "menu2",
     .help = {cm_HelpRegression, "DIALOG_2"},
     .mainMenuHelp = {cm_HelpRegression, "DIALOG_2"},
     .mainButton = id_RegressionAnalyses,
     .renderName = "regression",
     .takesNumber = true},
    {.state = ss_Conjunction,
     .title = "Conjunction Analyzer",
     .menu = "menu3",
     .help = {cm_HelpConjunction, "DIALOG_3"},
     .mainMenuHelp = {cm_HelpConjunction, "DIALOG_3"},
     .mainButton = id_ConjunctionAnalyses,
     .renderName = "conjunction",
     .takesNumber = true,
     .lastPeriod = kLastWindowPeriod},
    {.state = ss_Overdue,
     .title = "'OVERDUE' Chart",
     .menu = "menu4",
     .help = {cm_HelpOverdue, "DIALOG_4"},
     .mainMenuHelp = {cm_HelpOverdue, "DIALOG_4"},
     .mainButton = id_OverdueChart,
     .renderName = "overdue"},
    {.state = ss_ChartDate,
     .title = "Frequency Chart - Select Date",
     .menu = "menu5",
     .help = {cm_HelpChartDate, "DIALOG_5A"},
     .mainMenuHelp = {cm_HelpFrequencyChart, "DIALOG_5"},
     .mainButton = id_FrequencyChart,
     .goMenus = true,
     .renderName = "chart-date",
     .draw = DrawChoice::StoredDraw},
    {.state = ss_Patterns,
     .title = "Patterns",
     .menu = "menu6",
     .help = {cm_HelpPatterns, "DIALOG_6"},
     .mainMenuHelp = {cm_HelpPatterns, "DIALOG_6"},
     .mainButton = id_Patterns,
     .renderName = "patterns",
     .takesNumber = true},
    {.state = ss_EntryDate,
     .title = "Enter New or Change Old Data - Select Date",
     .menu = "menu7",
     .help = {cm_HelpEntryDate, "DIALOG_7A"},
     .mainMenuHelp = {cm_HelpEnterData, "DIALOG_7"},
     .mainButton = id_EnterData,
     .renderName = "entry-date",
     .draw = DrawChoice::EntryRow},
    {.state = ss_GraphDate,
     .title = "Archives - Trend Graph Select Date",
     .menu = "menu8",
     .help = {cm_HelpGraphDate, "DIALOG_8A"},
     .mainMenuHelp = {cm_HelpArchives, "DIALOG_8"},
     .mainButton = id_ArchivesTrend,
     .goMenus = true,
     .renderName = "graph-date",
     .draw = DrawChoice::StoredDraw},
    {.state = ss_Skipping,
     .title = "Skipping Habit Table",
     .menu = "menu9",
     .help = {cm_HelpSkipping, "DIALOG_9"},
     .mainMenuHelp = {cm_HelpSkipping, "DIALOG_9"},
     .mainButton = id_SkippingHabit,
     .renderName = "skipping",
     .takesNumber = true,
     .lastPeriod = kWholeHistoryPeriod},
    {.state = ss_Random,
     .title = "Random Numbers Generator",
     .menu = "menu0",
     .help = {cm_HelpRandom, "DIALOG_0"},
     .mainMenuHelp = {cm_HelpRandom, "DIALOG_0"},
     .mainButton = id_RandomGenerator,
     .renderName = "random"},
    {.state = ss_FrequencyChart,
     .title = "Frequency Chart",
     .menu = "menu_1",
     .help = {cm_HelpChart, "DIALOG_5B"},
     .mainMenuHelp = {},
     .openedFrom = ss_ChartDate,
     .renderName = "chart",
     .draw = DrawChoice::StoredDraw},
    {.state = ss_TrendGraph,
     .title = "Trend Graph",
     .menu = "menu_2",
     .help = {cm_HelpGraph, "DIALOG_8B"},
     .mainMenuHelp = {},
     .openedFrom = ss_GraphDate,
     .renderName = "trend",
     .takesNumber = true,
     .draw = DrawChoice::StoredDraw},
    {.state = ss_DataEntry,
     .title = "Enter New Data",
     .menu = "menu_3",
     .help = {cm_HelpEntry, "DIALOG_7B"},
     .mainMenuHelp = {},
     .openedFrom = ss_EntryDate,
     .renderName = "entry",
     .draw = DrawChoice::EntryRow},
}};

// The rows are in state order.
constexpr const ScreenRow& ScreenOf(ScreenStateId state) {
  return kScreenRegistry[static_cast<std::size_t>(state)];
}

// The row whose screen the main window's button opens, or nullptr.
constexpr const ScreenRow* ScreenOfMainButton(int command) {
  for (const ScreenRow& row : kScreenRegistry) {
    if (command != 0 && row.mainButton == command) return &row;
  }
  return nullptr;
}

// The row of the screen that the date screen's main button opens, or nullptr.
constexpr const ScreenRow* ScreenOpenedFrom(ScreenStateId dateScreen) {
  for (const ScreenRow& row : kScreenRegistry) {
    if (dateScreen != ss_Main && row.openedFrom == dateScreen) return &row;
  }
  return nullptr;
}

// The help dialog a help command runs, or an empty name.
constexpr std::string_view HelpDialogOfCommand(int command) {
  for (const ScreenRow& row : kScreenRegistry) {
    if (command == 0) break;
    if (row.help.command == command) return row.help.dialog;
    if (row.mainMenuHelp.command == command) return row.mainMenuHelp.dialog;
  }
  return {};
}

// States 1 to 10 open over the main window; 11 to 13 over a date selection screen.
constexpr bool IsFirstLevelScreen(ScreenStateId state) { return ScreenOf(state).mainButton != 0; }
constexpr bool IsSecondLevelScreen(ScreenStateId state) {
  return ScreenOf(state).openedFrom != ss_Main;
}

}  // namespace lotto
