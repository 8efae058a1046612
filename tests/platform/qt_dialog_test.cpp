// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog templates on real Qt widgets: every text fits its rectangle in the program font, and a
// help dialog opened from a menu closes with OK leaving the screen as it was.
#include "platform/qt/qt_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "platform/qt/program_font.h"
#include "resources/dialogs.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

QRect PixelRect(const DialogBaseUnits& units, const DialogControl& control) {
  const QSize origin = DialogPixels(units, control.x, control.y);
  return QRect(QPoint(origin.width(), origin.height()),
               DialogPixels(units, control.width, control.height));
}

TEST(QtDialog, EveryTextFitsItsRectangleInTheProgramFont) {
  const DialogBaseUnits units = ProgramDialogBaseUnits();
  const QFontMetrics metrics(ProgramFont());
  for (const DialogTemplate& dialog : AllDialogs()) {
    const QSize size = DialogPixels(units, dialog.width, dialog.height);
    for (const DialogControl& control : dialog.controls) {
      SCOPED_TRACE(dialog.name + ": " + control.text);
      const QRect rect = PixelRect(units, control);
      EXPECT_LE(rect.right(), size.width());
      EXPECT_LE(rect.bottom(), size.height());
      if (control.kind != DialogControlKind::Text &&
          control.kind != DialogControlKind::CentredText) {
        continue;
      }
      const QRect needed = metrics.boundingRect(QRect(0, 0, rect.width(), 10000), Qt::TextWordWrap,
                                                QString::fromLatin1(control.text.c_str()));
      EXPECT_LE(needed.width(), rect.width());
      EXPECT_LE(needed.height(), rect.height());
    }
  }
}

TEST(QtDialog, AHelpDialogClosesWithOkAndChangesNothing) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_FrequencyAnalyses));
  ASSERT_TRUE(program.Press(id_Period3Months));
  const QImage before = program.Grab();

  QString caption;
  QStringList texts;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    caption = dialog->windowTitle();
    SaveScreenshot(dialog->grab().toImage(), "help-frequency");
    for (auto* label : dialog->findChildren<QLabel*>()) texts << label->text();
    auto buttons = dialog->findChildren<QPushButton*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->text(), "OK");
    buttons[0]->click();
  });
  ASSERT_TRUE(program.ChooseMenu(cm_HelpFrequency));

  EXPECT_EQ(caption, "Frequency Analyses Help");
  EXPECT_TRUE(texts.contains("Possible Selections:"));
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  EXPECT_EQ(program.Selection().ScreenState, ss_Frequency);
  EXPECT_EQ(program.Selection().SelectedPeriod, 4);
  EXPECT_EQ(program.Grab(), before);
}

// Return presses OK in every dialog, as the keyboard expects; the dialog ends and the screen
// shows again as it was.
TEST(QtDialog, ReturnPressesOkInEveryDialog) {
  QtApp program(BuiltinHistory());
  for (const DialogTemplate& dialog : AllDialogs()) {
    SCOPED_TRACE(dialog.name);
    bool shown = false;
    QTimer::singleShot(0, [&] {
      QWidget* box = QApplication::activeModalWidget();
      ASSERT_NE(box, nullptr);
      shown = true;
      QTest::keyClick(box, Qt::Key_Return);
      // A dialog that Return did not end is closed here, so that the test goes on.
      QTimer::singleShot(200, [] {
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
          ADD_FAILURE() << "Return left " << open->windowTitle().toStdString() << " open";
          open->reject();
        }
      });
    });
    program.Host().RunDialog(program.App().MainWindow(), dialog);
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
}

TEST(QtDialog, TheMainMenusHelpIsGrayedWhileAScreenIsOpenButTheScreensOwnIsNot) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_FrequencyAnalyses));
  // The screen's menu carries its own help item, enabled.
  ASSERT_NE(program.Host().MenuAction(cm_HelpFrequency), nullptr);
  EXPECT_TRUE(program.Host().MenuAction(cm_HelpFrequency)->isEnabled());
  EXPECT_EQ(program.Host().MenuAction(cm_About), nullptr);
  ASSERT_TRUE(program.Press(id_Exit));
  EXPECT_TRUE(program.Host().MenuAction(cm_About)->isEnabled());
  EXPECT_TRUE(program.Host().MenuAction(cm_HelpRandom)->isEnabled());
}

}  // namespace
}  // namespace lotto::test
