// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/command_table.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "app/analyzer_app.h"
#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/help_texts.h"
#include "app/screen_states.h"
#include "data/draw.h"
#include "resources/dialogs.h"

namespace lotto {
namespace {

void AddItemIds(const MenuItem& item, std::vector<int>& ids) {
  if (item.id != 0) ids.push_back(item.id);
  for (const MenuItem& inner : item.items) AddItemIds(inner, ids);
}

// The main-menu items grayed while a screen opened from the main window is up: every item of the
// main window's menu, that is About, the Help item of every screen the main window opens, and
// the pop-ups of desktop dialogs (File and those after it).
std::vector<int> MainMenuItems(TAnalyzerApp& app) {
  std::vector<int> ids;
  if (const MenuTemplate* menu = app.MainWindow().GetMenu().Template()) {
    for (const MenuItem& popup : menu->popups) AddItemIds(popup, ids);
  }
  return ids;
}

constexpr std::array<int, 8> kGoItems{cm_Back100,    cm_Back200,    cm_Back500,    cm_Back1000,
                                      cm_Forward100, cm_Forward200, cm_Forward500, cm_Forward1000};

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

void OpenFromMainWindow(TAnalyzerApp& app, const ScreenRow& screen) {
  SelectionState& selection = app.State().selection;
  if (selection.ScreenState != ss_Main) return;
  TMainWindow& main = app.MainWindow();
  SetItems(app, main, MainMenuItems(app), false);
  if (!app.OpenScreen(screen.state, main)) SetItems(app, main, MainMenuItems(app), true);
}

void ExitFirstLevelScreen(TAnalyzerApp& app) {
  SelectionState& selection = app.State().selection;
  if (!IsFirstLevelScreen(selection.ScreenState)) return;
  SetItems(app, app.MainWindow(), MainMenuItems(app), true);
  selection.ScreenState = ss_Main;
  app.CloseTopWindow();
}

void OpenFromDateScreen(TAnalyzerApp& app, TMainWindow& receiver) {
  const ScreenRow& dateScreen = ScreenOf(receiver.Selection().ScreenState);
  const ScreenRow* opened = ScreenOpenedFrom(dateScreen.state);
  if (opened == nullptr) return;
  SetItem(app, receiver, dateScreen.help.command, false);
  if (dateScreen.goMenus) SetItems(app, receiver, kGoItems, false);
  if (!app.OpenScreen(opened->state, receiver)) {
    SetItem(app, receiver, dateScreen.help.command, true);
    if (dateScreen.goMenus) SetItems(app, receiver, kGoItems, true);
  }
}

void ExitToDateScreen(TAnalyzerApp& app, TMainWindow& receiver) {
  SelectionState& selection = app.State().selection;
  if (!IsSecondLevelScreen(selection.ScreenState) || receiver.OwnerWindow() == nullptr) return;
  const ScreenRow& dateScreen = ScreenOf(ScreenOf(selection.ScreenState).openedFrom);
  TMainWindow& owner = *receiver.OwnerWindow();
  SetItems(app, owner, kGoItems, true);
  SetItem(app, owner, dateScreen.help.command, true);
  selection.ScreenState = dateScreen.state;
  app.CloseTopWindow();
}

void RunDialogNamed(TAnalyzerApp& app, TMainWindow& receiver, const char* name) {
  if (const DialogTemplate* dialog = FindDialog(name)) {
    app.GetHost().RunDialog(receiver, HelpForHistory(*dialog, app.State().history.DateOf(0)));
  }
}

}  // namespace

const char* HelpDialogOf(int id) {
  const std::string_view dialog = HelpDialogOfCommand(id);
  // The registry's dialog names are string literals, so their text ends in a NUL.
  return dialog.empty() ? nullptr : dialog.data();
}

int ExitCommandOf(ScreenStateId state) {
  if (state == ss_Main) return id_ExitProgram;
  return IsSecondLevelScreen(state) ? id_ExitToDate : id_Exit;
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
  if (const ScreenRow* screen = ScreenOfMainButton(id)) {
    OpenFromMainWindow(app, *screen);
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
      selection.TestedNumber =
          selection.TestedNumber <= 1 ? kHighestNumber : selection.TestedNumber - 1;
      ApplyRefreshRule(receiver);
      return true;
    case id_NumberUp:
      selection.TestedNumber =
          selection.TestedNumber >= kHighestNumber ? 1 : selection.TestedNumber + 1;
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
