// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's Statistics pop-up on the real program: each item opens its dialog on the
// draws the program works on, and the pop-up is grayed while a screen is open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <functional>

#include "app/command_ids.h"
#include "desktop/desktop_shell.h"
#include "desktop/statistics_commands.h"
#include "desktop/statistics_dialogs.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

struct Program {
  explicit Program(DrawHistory history)
      : qt(std::move(history)), shell(qt.App(), qt.Host().FrameWidget()) {
    AddStatisticsCommands(shell);
    qt.App().SetDesktopActions(&shell);
  }
  QtApp qt;
  DesktopShell shell;
};

// Chooses the menu item and, once its modal dialog shows, looks at it and closes it.
void ChooseAndLook(Program& program, int id, const std::function<void(QDialog&)>& look) {
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    look(*dialog);
    dialog->reject();
  });
  ASSERT_TRUE(program.qt.ChooseMenu(id));
  EXPECT_TRUE(seen);
}

TEST(StatisticsMenu, EachItemOpensItsDialogOnTheProgramsDraws) {
  Program program(EvenHistory(300));
  ChooseAndLook(program, cm_CheckNumbers, [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), kCheckNumbersTitle);
    auto* check = dynamic_cast<CheckNumbersDialog*>(&dialog);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->Status()->text().startsWith("Checked against all 300 draws"));
  });
  ChooseAndLook(program, cm_FairnessOfDraws, [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), kFairnessTitle);
    auto* fairness = dynamic_cast<FairnessDialog*>(&dialog);
    ASSERT_NE(fairness, nullptr);
    EXPECT_EQ(fairness->Period()->currentText(), "Every Draw (300)");
  });
  ChooseAndLook(program, cm_HintsBeatChance, [](QDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), kHintsTitle);
    auto* hints = dynamic_cast<HintsDialog*>(&dialog);
    ASSERT_NE(hints, nullptr);
    // Every hint at every period: 13 walks of 92 draws.
    EXPECT_EQ(hints->Progress()->maximum(), 13 * 92);
  });
}

TEST(StatisticsMenu, GrayedWhileAScreenIsOpen) {
  Program program(EvenHistory(300));
  ASSERT_TRUE(program.qt.Press(id_OverdueChart));
  for (int id : {cm_CheckNumbers, cm_FairnessOfDraws, cm_HintsBeatChance}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(program.qt.ChooseMenu(id));
    // An id that arrives anyway opens nothing over the screen (one that did is closed here).
    bool opened = false;
    QTimer::singleShot(0, [&] {
      if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        opened = true;
        dialog->reject();
      }
    });
    program.qt.App().Command(id);
    QApplication::processEvents();
    EXPECT_FALSE(opened);
  }
  ASSERT_TRUE(program.qt.Press(id_Exit));
  ASSERT_NE(program.qt.Host().MenuAction(cm_CheckNumbers), nullptr);
  EXPECT_TRUE(program.qt.Host().MenuAction(cm_CheckNumbers)->isEnabled());
}

}  // namespace
}  // namespace lotto::test
