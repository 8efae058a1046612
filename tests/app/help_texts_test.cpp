// SPDX-License-Identifier: GPL-3.0-or-later
// The help texts that name the first draw's date name the loaded history's first date, and the
// built-in history's help reads word for word as it always has; on real Qt widgets a longer date
// still fits every text's rectangle.
#include "app/help_texts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QTimer>
#include <string>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "platform/qt/program_font.h"
#include "platform/qt/qt_dialog.h"
#include "resources/dialogs.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

bool Holds(const DialogTemplate& dialog, const std::string& text) {
  for (const DialogControl& control : dialog.controls) {
    if (control.text.find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(HelpTexts, TheBuiltinHistoryKeepsEveryTextWordForWord) {
  const CivilDate first = BuiltinHistory().DateOf(0);
  for (const DialogTemplate& dialog : AllDialogs()) {
    SCOPED_TRACE(dialog.name);
    const DialogTemplate shown = HelpForHistory(dialog, first);
    ASSERT_EQ(shown.controls.size(), dialog.controls.size());
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
      EXPECT_EQ(shown.controls[i].text, dialog.controls[i].text);
    }
  }
}

TEST(HelpTexts, NameTheLoadedHistorysFirstDate) {
  struct Case {
    const char* dialog;
    const char* expected;
  };
  const Case cases[] = {
      {"DIALOG_5", "drawn from Wednesday September 29, 2004 to Selected Date."},
      {"DIALOG_5A", "to First Entered Draw (Wednesday September 29, 2004)"},
      {"DIALOG_5B", "drawn from Wednesday September 29, 2004 to Selected Date."},
      {"DIALOG_8A", "to First Entered Draw (Wednesday September 29, 2004)"},
      {"DIALOG_9", "6. Since Wednesday September 29, 2004."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    const DialogTemplate shown = HelpForHistory(*FindDialog(c.dialog), {2004, 9, 29});
    EXPECT_TRUE(Holds(shown, c.expected));
    EXPECT_FALSE(Holds(shown, "1983"));
  }
  // A one-digit day is padded where the text pads it.
  EXPECT_TRUE(Holds(HelpForHistory(*FindDialog("DIALOG_9"), {1955, 1, 9}),
                    "6. Since Sunday January  9, 1955."));
  EXPECT_TRUE(Holds(HelpForHistory(*FindDialog("DIALOG_5"), {1955, 1, 9}),
                    "from Sunday January 9, 1955 to"));
}

// The longest first date there is (Wednesday, September, a two-digit day) still fits every
// text's rectangle on the screen: nothing of a help text is cut off.
TEST(HelpTexts, TheLongestDateStillFitsOnTheScreen) {
  const DialogBaseUnits units = ProgramDialogBaseUnits();
  const QFontMetrics metrics(ProgramFont());
  for (const DialogTemplate& dialog : AllDialogs()) {
    const DialogTemplate shown = HelpForHistory(dialog, {2004, 9, 29});
    for (const DialogControl& control : shown.controls) {
      if (control.text.find("2004") == std::string::npos) continue;
      SCOPED_TRACE(dialog.name + ": " + control.text);
      const QSize room = DialogPixels(units, control.width, control.height);
      const QRect needed = metrics.boundingRect(QRect(0, 0, room.width(), 10000), Qt::TextWordWrap,
                                                QString::fromLatin1(control.text.c_str()));
      EXPECT_LE(needed.width(), room.width());
      EXPECT_LE(needed.height(), room.height());
    }
  }
}

// On the program's menu: the Skipping Habit Table's help on a history of its own.
TEST(HelpTexts, TheHelpShownNamesTheLoadedFirstDate) {
  QtApp program(DatedHistory(DrawDays({2004, 9, 29}, 300, {3, 6})));
  ASSERT_TRUE(program.Press(id_SkippingHabit));
  QStringList texts;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    for (auto* label : dialog->findChildren<QLabel*>()) texts << label->text();
    dialog->accept();
  });
  ASSERT_TRUE(program.ChooseMenu(cm_HelpSkipping));
  EXPECT_TRUE(texts.contains("6. Since Wednesday September 29, 2004."));
}

}  // namespace
}  // namespace lotto::test
