// SPDX-License-Identifier: GPL-3.0-or-later
// Where each command reaches and what it changes, screen state by screen state, with probe
// screens that record the commands they receive.
#include "app/command_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/analyzer_app.h"
#include "app/command_ids.h"
#include "app/screen_states.h"
#include "data/builtin_history.h"
#include "resources/menus.h"
#include "support/headless_host.h"

namespace lotto::test {
namespace {

// A screen of any state that records the commands reaching its own handlers.
class ProbeScreen : public TMainWindow {
 public:
  ProbeScreen(TAnalyzerApp& app, TMainWindow& owner, const std::string& title, ScreenStateId state,
              std::vector<int>& received)
      : TMainWindow(app, &owner, title), received_(received) {
    Selection().ScreenState = state;
    constexpr ScreenStateId periodScreens[] = {ss_Frequency, ss_Regression, ss_Conjunction,
                                               ss_Overdue,   ss_Patterns,   ss_Skipping};
    if (std::find(std::begin(periodScreens), std::end(periodScreens), state) !=
        std::end(periodScreens)) {
      Selection().SelectedPeriod = 1;
    }
  }
  bool OwnCommand(int id) override {
    received_.push_back(id);
    return false;
  }

 private:
  std::vector<int>& received_;
};

struct ProbeApp {
  ProbeApp() {
    app = std::make_unique<TAnalyzerApp>(
        host, BuiltinHistory(),
        [this](ScreenStateId state, TAnalyzerApp& owningApp, TMainWindow& owner,
               const std::string& title) -> std::unique_ptr<TMainWindow> {
          return std::make_unique<ProbeScreen>(owningApp, owner, title, state, received);
        });
    app->Start();
  }
  // Opens the screen of the state the way the user gets there.
  void OpenState(ScreenStateId state) {
    if (state == ss_Main) return;
    if (state <= ss_Random) {
      app->Command(id_FrequencyAnalyses + ButtonIndexOf(state));
      return;
    }
    const ScreenStateId dateScreen = state == ss_FrequencyChart ? ss_ChartDate
                                     : state == ss_DataEntry    ? ss_EntryDate
                                                                : ss_GraphDate;
    OpenState(dateScreen);
    app->Command(id_DateAction);
  }
  static int ButtonIndexOf(ScreenStateId state) {
    constexpr ScreenStateId order[] = {ss_Frequency, ss_Regression, ss_Conjunction, ss_Overdue,
                                       ss_ChartDate, ss_Patterns,   ss_EntryDate,   ss_GraphDate,
                                       ss_Skipping,  ss_Random};
    for (int i = 0; i < 10; ++i) {
      if (order[i] == state) return i;
    }
    return -1;
  }
  SelectionState& Selection() { return app->State().selection; }

  HeadlessHost host;
  std::vector<int> received;
  std::unique_ptr<TAnalyzerApp> app;
};

TEST(CommandTable, EveryScreenOpensFromItsButtonWithItsTitleAndMenu) {
  for (const ScreenRow& row : kScreenRegistry) {
    if (row.state == ss_Main) continue;
    SCOPED_TRACE(std::string(row.title));
    ProbeApp probe;
    probe.OpenState(row.state);
    EXPECT_EQ(probe.Selection().ScreenState, row.state);
    EXPECT_EQ(probe.app->TopWindow().Title(), row.title);
    ASSERT_NE(probe.app->TopWindow().GetMenu().Template(), nullptr);
    EXPECT_EQ(probe.app->TopWindow().GetMenu().Template(), FindMenu(row.menu));
  }
}

TEST(CommandTable, NumberAndPeriodCommands) {
  struct Row {
    const char* name;
    ScreenStateId state;
    int startNumber;
    int command;
    int number;      // TestedNumber afterwards
    int period;      // SelectedPeriod afterwards
    bool refreshed;  // cm_RefreshSkipping sent instead of a repaint
  };
  const Row rows[] = {
      {"DOWN wraps 1 to 49", ss_Regression, 1, id_NumberDown, 49, 1, false},
      {"UP wraps 49 to 1", ss_Regression, 49, id_NumberUp, 1, 1, false},
      {"UP from 17", ss_TrendGraph, 17, id_NumberUp, 18, 0, false},
      {"menu chooses 25", ss_TrendGraph, 3, cm_NumberFirst + 24, 25, 0, false},
      {"menu chooses 49", ss_Regression, 3, cm_NumberLast, 49, 1, false},
      {"DOWN on Skipping recomputes", ss_Skipping, 1, id_NumberDown, 49, 1, true},
      {"menu number on Skipping", ss_Skipping, 5, cm_NumberFirst + 6, 7, 1, true},
      {"period 6 on Skipping", ss_Skipping, 5, cm_PeriodLast, 5, 6, true},
      {"period 2 on Skipping", ss_Skipping, 5, cm_PeriodFirst + 1, 5, 2, true},
      {"6 Weeks button", ss_Frequency, 5, id_Period6Weeks, 5, 5, false},
      {"2 Years button", ss_Conjunction, 5, id_Period2Years, 5, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ProbeApp probe;
    probe.OpenState(row.state);
    probe.Selection().TestedNumber = row.startNumber;
    TMainWindow& screen = probe.app->TopWindow();
    probe.host.PaintTop();
    probe.received.clear();
    probe.app->Command(row.command);
    EXPECT_EQ(probe.Selection().TestedNumber, row.number);
    EXPECT_EQ(probe.Selection().SelectedPeriod, row.period);
    const bool refreshSent = std::find(probe.received.begin(), probe.received.end(),
                                       cm_RefreshSkipping) != probe.received.end();
    EXPECT_EQ(refreshSent, row.refreshed);
    EXPECT_EQ(probe.host.PaintPending(screen), !row.refreshed);
    if (!row.refreshed) {
      EXPECT_EQ(probe.host.PendingRects(screen).back(), kWorkArea);
    }
  }
}

TEST(CommandTable, OpeningAndLeavingSecondLevelScreensGraysAndEnablesTheDateMenu) {
  struct Row {
    ScreenStateId dateScreen;
    ScreenStateId opened;
    int helpItem;
    bool goMenus;
  };
  const Row rows[] = {
      {ss_ChartDate, ss_FrequencyChart, cm_HelpChartDate, true},
      {ss_EntryDate, ss_DataEntry, cm_HelpEntryDate, false},
      {ss_GraphDate, ss_TrendGraph, cm_HelpGraphDate, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(ScreenOf(row.opened).title));
    ProbeApp probe;
    probe.OpenState(row.dateScreen);
    TMainWindow& dateScreen = probe.app->TopWindow();
    probe.app->Command(id_DateAction);
    EXPECT_EQ(probe.Selection().ScreenState, row.opened);
    EXPECT_EQ(probe.app->TopWindow().Title(), ScreenOf(row.opened).title);
    EXPECT_FALSE(dateScreen.GetMenu().IsEnabled(row.helpItem));
    EXPECT_EQ(dateScreen.GetMenu().IsEnabled(cm_Back100), !row.goMenus);
    EXPECT_EQ(dateScreen.GetMenu().IsEnabled(cm_Forward1000), !row.goMenus);

    // Exit of states 1 to 10 does nothing here; 1017 returns to the date screen.
    probe.app->Command(id_Exit);
    EXPECT_EQ(probe.Selection().ScreenState, row.opened);
    probe.app->Command(id_ExitToDate);
    EXPECT_EQ(probe.Selection().ScreenState, row.dateScreen);
    EXPECT_EQ(&probe.app->TopWindow(), &dateScreen);
    EXPECT_TRUE(dateScreen.GetMenu().IsEnabled(row.helpItem));
    EXPECT_TRUE(dateScreen.GetMenu().IsEnabled(cm_Back100));
    // The main menu stays grayed while the date screen is open.
    EXPECT_FALSE(probe.app->MainWindow().GetMenu().IsEnabled(cm_About));
  }
}

TEST(CommandTable, IgnoredCommands) {
  struct Row {
    const char* name;
    ScreenStateId state;
    int command;
  };
  const Row rows[] = {
      {"1017 on a first-level screen", ss_Frequency, id_ExitToDate},
      {"1020 outside the date screens", ss_Regression, id_DateAction},
      {"a main button on a screen", ss_Patterns, id_RegressionAnalyses},
      {"Exit Program on a screen", ss_Random, id_ExitProgram},
      {"an unknown id", ss_Overdue, 4242},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ProbeApp probe;
    probe.OpenState(row.state);
    TMainWindow* screen = &probe.app->TopWindow();
    probe.app->Command(row.command);
    EXPECT_EQ(probe.Selection().ScreenState, row.state);
    EXPECT_EQ(&probe.app->TopWindow(), screen);
    EXPECT_FALSE(probe.host.quitRequested);
  }
}

TEST(CommandTable, InternalCommandsReachTheOpenScreen) {
  ProbeApp probe;
  probe.OpenState(ss_GraphDate);
  probe.received.clear();
  probe.app->MainWindow().SendCommand(cm_RefreshCalendar);
  EXPECT_EQ(probe.received, std::vector<int>{cm_RefreshCalendar});
}

TEST(CommandTable, HelpAndAboutRunTheirDialogsAndChangeNothing) {
  struct Row {
    int command;
    const char* dialog;
  };
  const Row rows[] = {
      {cm_About, "ABOUT"},
      {cm_HelpFrequency, "DIALOG_1"},
      {cm_HelpPatterns, "DIALOG_6"},
      {cm_HelpRandom, "DIALOG_0"},
      {cm_HelpSkipping, "DIALOG_9"},
      {cm_HelpArchives, "DIALOG_8"},
      {cm_HelpEnterData, "DIALOG_7"},
      {cm_HelpChartDate, "DIALOG_5A"},
      {cm_HelpChart, "DIALOG_5B"},
      {cm_HelpEntryDate, "DIALOG_7A"},
      {cm_HelpEntry, "DIALOG_7B"},
      {cm_HelpGraphDate, "DIALOG_8A"},
      {cm_HelpGraph, "DIALOG_8B"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.dialog);
    ProbeApp probe;
    probe.OpenState(ss_Regression);
    probe.Selection().TestedNumber = 17;
    probe.app->Command(row.command);
    ASSERT_EQ(probe.host.dialogsRun.size(), 1u);
    EXPECT_EQ(probe.host.dialogsRun[0], row.dialog);
    EXPECT_EQ(probe.Selection().ScreenState, ss_Regression);
    EXPECT_EQ(probe.Selection().TestedNumber, 17);
    EXPECT_EQ(probe.Selection().SelectedPeriod, 1);
  }
}

TEST(CommandTable, TheTestedNumberStaysAcrossScreens) {
  ProbeApp probe;
  probe.OpenState(ss_Regression);
  probe.app->Command(cm_NumberFirst + 16);
  probe.app->Command(id_Exit);
  probe.Selection().SelectedPeriod = 4;
  probe.OpenState(ss_Skipping);
  EXPECT_EQ(probe.Selection().TestedNumber, 17);
}

}  // namespace
}  // namespace lotto::test
