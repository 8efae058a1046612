// SPDX-License-Identifier: GPL-3.0-or-later
// The registry of screens against the menus and dialogs it names: a row that points at a menu or
// dialog that does not exist, or at a help command its menu does not hold, would leave the user
// with a screen without a menu or a help item that does nothing.
#include "app/screen_registry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "resources/dialogs.h"
#include "resources/menus.h"

namespace lotto::test {
namespace {

bool HoldsCommand(const std::vector<MenuItem>& items, int command) {
  for (const MenuItem& item : items) {
    if (item.id == command || HoldsCommand(item.items, command)) return true;
  }
  return false;
}

TEST(ScreenRegistry, EveryRowNamesItsMenuItsHelpAndItsWayIn) {
  const MenuTemplate* mainMenu = FindMenu(ScreenOf(ss_Main).menu);
  ASSERT_NE(mainMenu, nullptr);
  std::set<std::string> renderNames;
  for (const ScreenRow& row : kScreenRegistry) {
    SCOPED_TRACE(std::string(row.title));
    EXPECT_EQ(&ScreenOf(row.state), &row);
    EXPECT_TRUE(renderNames.insert(std::string(row.renderName)).second);
    const MenuTemplate* menu = FindMenu(row.menu);
    ASSERT_NE(menu, nullptr);
    if (row.state == ss_Main) continue;

    EXPECT_TRUE(HoldsCommand(menu->popups, row.help.command));
    EXPECT_NE(FindDialog(row.help.dialog), nullptr);
    EXPECT_EQ(HelpDialogOfCommand(row.help.command), row.help.dialog);
    // Opened either by a main window button, with its help in the main menu, or from a date
    // screen, never both.
    EXPECT_NE(row.mainButton != 0, row.openedFrom != ss_Main);
    if (row.mainButton != 0) {
      EXPECT_EQ(ScreenOfMainButton(row.mainButton), &row);
      EXPECT_TRUE(HoldsCommand(mainMenu->popups, row.mainMenuHelp.command));
      EXPECT_NE(FindDialog(row.mainMenuHelp.dialog), nullptr);
    } else {
      EXPECT_EQ(ScreenOpenedFrom(row.openedFrom), &row);
      EXPECT_EQ(row.mainMenuHelp.command, 0);
    }
  }
}

}  // namespace
}  // namespace lotto::test
