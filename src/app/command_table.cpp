#include "app/command_table.h"

#include <array>
#include <span>
#include <string>

#include "app/analyzer_app.h"
#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/screen_states.h"
#include "resources/dialogs.h"

namespace lotto {
namespace {

struct HelpEntry {
  int id;
  const char* dialog;
};

constexpr std::array<HelpEntry, 16> kHelpDialogs{{
    {cm_HelpFrequency, "DIALOG_1"},
    {cm_HelpRegression, "DIALOG_2"},
    {cm_HelpConjunction, "DIALOG_3"},
    {cm_HelpOverdue, "DIALOG_4"},
    {cm_HelpFrequencyChart, "DIALOG_5"},
    {cm_HelpPatterns, "DIALOG_6"},
    {cm_HelpEnterData, "DIALOG_7"},
    {cm_HelpArchives, "DIALOG_8"},
    {cm_HelpSkipping, "DIALOG_9"},
    {cm_HelpRandom, "DIALOG_0"},
    {cm_HelpChartDate, "DIALOG_5A"},
    {cm_HelpChart, "DIALOG_5B"},
    {cm_HelpEntryDate, "DIALOG_7A"},
    {cm_HelpEntry, "DIALOG_7B"},
    {cm_HelpGraphDate, "DIALOG_8A"},
    {cm_HelpGraph, "DIALOG_8B"},
}};

// The main-menu items grayed while a screen of states 1 to 10 is open.
constexpr std::array<int, 11> kMainMenuItems{
    cm_About,        cm_HelpFrequency,      cm_HelpRegression, cm_HelpConjunction,
    cm_HelpOverdue,  cm_HelpFrequencyChart, cm_HelpPatterns,   cm_HelpEnterData,
    cm_HelpArchives, cm_HelpSkipping,       cm_HelpRandom};
constexpr std::array<int, 8> kGoItems{cm_Back100,    cm_Back200,    cm_Back500,    cm_Back1000,
                                      cm_Forward100, cm_Forward200, cm_Forward500, cm_Forward1000};

// The screen each main window button opens, in id order 1000 to 1009.
constexpr std::array<ScreenStateId, 10> kScreenOfMainButton{
    ss_Frequency, ss_Regression, ss_Conjunction, ss_Overdue,  ss_ChartDate,
    ss_Patterns,  ss_EntryDate,  ss_GraphDate,   ss_Skipping, ss_Random};

struct DateScreenLink {
  ScreenStateId dateScreen;
  ScreenStateId opened;
  int helpItem;
  bool hasGoMenus;
};

constexpr std::array<DateScreenLink, 3> kDateScreenLinks{{
    {ss_ChartDate, ss_FrequencyChart, cm_HelpChartDate, true},
    {ss_EntryDate, ss_DataEntry, cm_HelpEntryDate, false},
    {ss_GraphDate, ss_TrendGraph, cm_HelpGraphDate, true},
}};

const DateScreenLink* LinkOfDateScreen(ScreenStateId state) {
  for (const auto& link : kDateScreenLinks) {
    if (link.dateScreen == state) return &link;
  }
  return nullptr;
}

const DateScreenLink* LinkOfOpenedScreen(ScreenStateId state) {
  for (const auto& link : kDateScreenLinks) {
    if (link.opened == state) return &link;
  }
  return nullptr;
}

void SetItems(TAnalyzerApp& app, TMainWindow& window, std::span<const int> ids, bool enabled) {
  for (int id : ids) {
    if (enabled) {
      window.GetMenu().Enable(id);
    } else {
      window.GetMenu().Gray(id);
    }
  }
  app.GetHost().MenuChanged(window);
}

void SetItem(TAnalyzerApp& app, TMainWindow& window, int id, bool enabled) {
  SetItems(app, window, std::span<const int>(&id, 1), enabled);
}

// After a change of SelectedPeriod or TestedNumber: the Skipping Habit Table recomputes its
// table; every other screen repaints its work area.
void ApplyRefreshRule(TMainWindow& receiver) {
  if (receiver.Selection().ScreenState == ss_Skipping) {
    receiver.SendCommand(cm_RefreshSkipping);
  } else {
    InvalidateWorkArea(receiver);
  }
}

void OpenFromMainWindow(TAnalyzerApp& app, int id) {
  SelectionState& selection = app.State().selection;
  if (selection.ScreenState != ss_Main) return;
  const ScreenStateId screen = kScreenOfMainButton[id - id_FrequencyAnalyses];
  TMainWindow& main = app.MainWindow();
  SetItems(app, main, kMainMenuItems, false);
  if (!app.OpenScreen(screen, main, std::string(InfoOf(screen).title))) {
    SetItems(app, main, kMainMenuItems, true);
  }
}

void ExitFirstLevelScreen(TAnalyzerApp& app) {
  SelectionState& selection = app.State().selection;
  if (selection.ScreenState >= ss_FrequencyChart || selection.ScreenState == ss_Main) return;
  SetItems(app, app.MainWindow(), kMainMenuItems, true);
  selection.ScreenState = ss_Main;
  app.CloseTopWindow();
}

void OpenFromDateScreen(TAnalyzerApp& app, TMainWindow& receiver) {
  const DateScreenLink* link = LinkOfDateScreen(receiver.Selection().ScreenState);
  if (link == nullptr) return;
  SetItem(app, receiver, link->helpItem, false);
  if (link->hasGoMenus) SetItems(app, receiver, kGoItems, false);
  if (!app.OpenScreen(link->opened, receiver, std::string(InfoOf(link->opened).title))) {
    SetItem(app, receiver, link->helpItem, true);
    if (link->hasGoMenus) SetItems(app, receiver, kGoItems, true);
  }
}

void ExitToDateScreen(TAnalyzerApp& app, TMainWindow& receiver) {
  SelectionState& selection = app.State().selection;
  const DateScreenLink* link = LinkOfOpenedScreen(selection.ScreenState);
  if (link == nullptr || receiver.OwnerWindow() == nullptr) return;
  TMainWindow& dateScreen = *receiver.OwnerWindow();
  SetItems(app, dateScreen, kGoItems, true);
  SetItem(app, dateScreen, link->helpItem, true);
  selection.ScreenState = link->dateScreen;
  app.CloseTopWindow();
}

void RunDialogNamed(TAnalyzerApp& app, TMainWindow& receiver, const char* name) {
  if (const DialogTemplate* dialog = FindDialog(name)) app.GetHost().RunDialog(receiver, *dialog);
}

}  // namespace

const char* HelpDialogOf(int id) {
  for (const auto& entry : kHelpDialogs) {
    if (entry.id == id) return entry.dialog;
  }
  return nullptr;
}

int ExitCommandOf(ScreenStateId state) {
  if (state == ss_Main) return id_ExitProgram;
  return LinkOfOpenedScreen(state) != nullptr ? id_ExitToDate : id_Exit;
}

bool HandleSharedCommand(TAnalyzerApp& app, TMainWindow& receiver, int id) {
  SelectionState& selection = app.State().selection;
  if (id >= cm_PeriodFirst && id <= cm_PeriodLast) {
    selection.SelectedPeriod = id - cm_PeriodFirst + 1;
    ApplyRefreshRule(receiver);
    return true;
  }
  if (id >= cm_NumberFirst && id <= cm_NumberLast) {
    selection.TestedNumber = id - cm_NumberFirst + 1;
    ApplyRefreshRule(receiver);
    return true;
  }
  if (id >= id_Period2Years && id <= id_Period6Weeks) {
    selection.SelectedPeriod = id - id_Period2Years + 1;
    InvalidateWorkArea(receiver);
    return true;
  }
  if (id >= id_FrequencyAnalyses && id <= id_RandomGenerator) {
    OpenFromMainWindow(app, id);
    return true;
  }
  if (const char* dialog = HelpDialogOf(id)) {
    RunDialogNamed(app, receiver, dialog);
    return true;
  }
  switch (id) {
    case cm_About:
      RunDialogNamed(app, receiver, "ABOUT");
      return true;
    case id_ExitProgram:
      if (selection.ScreenState == ss_Main) app.EndProgram();
      return true;
    case id_Exit:
      ExitFirstLevelScreen(app);
      return true;
    case id_ExitToDate:
      ExitToDateScreen(app, receiver);
      return true;
    case id_NumberDown:
      selection.TestedNumber = selection.TestedNumber <= 1 ? 49 : selection.TestedNumber - 1;
      ApplyRefreshRule(receiver);
      return true;
    case id_NumberUp:
      selection.TestedNumber = selection.TestedNumber >= 49 ? 1 : selection.TestedNumber + 1;
      ApplyRefreshRule(receiver);
      return true;
    case id_GenerateRandom:
      InvalidateWorkArea(receiver);
      GenerateRandomSet(selection.RandomSet);
      return true;
    case id_DateAction:
      OpenFromDateScreen(app, receiver);
      return true;
    default:
      return false;
  }
}

}  // namespace lotto
