// SPDX-License-Identifier: GPL-3.0-or-later
// The program on real Qt widgets: the main window, the Frequency Analyzer and back; closing
// the frame and Escape on every kind of window.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <vector>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

TEST(QtShell, FrequencyAnalyzerShowsItsChartAndReturns) {
  QtApp program(BuiltinHistory());
  EXPECT_EQ(program.Host().FrameWidget()->windowTitle(), "Varnholt 'Lotto 6/49' Analyzer");
  const QImage main = program.Grab();
  EXPECT_EQ(main.size(), QSize(638, 440));
  EXPECT_EQ(PixelAt(main, 5, 5), kLightGrey);  // the class background outside the picture
  SaveScreenshot(main, "main");

  ASSERT_TRUE(program.Press(id_FrequencyAnalyses));
  ASSERT_TRUE(program.Press(id_Period6Weeks));
  EXPECT_EQ(program.Host().FrameWidget()->windowTitle(), "Frequency Analyzer");
  const QImage chart = program.Grab();
  EXPECT_EQ(PixelAt(chart, 1, 200), kRed);  // the red frame, 3 pixels wide about x = 1
  EXPECT_EQ(PixelAt(chart, 0, 200), kRed);
  EXPECT_EQ(PixelAt(chart, 4, 200), kLightGrey);
  EXPECT_EQ(PixelAt(chart, 300, 357), kDarkGreen);  // the number axis
  // A bar of the six-week chart: the purple stub of every number reaches y = 355.
  EXPECT_EQ(PixelAt(chart, 12 * 25 + 39, 355), kPurple);
  // The caption in dark red somewhere along its text.
  bool captionSeen = false;
  for (int x = 450; x < 620 && !captionSeen; ++x) {
    for (int y = 5; y < 19; ++y) captionSeen |= PixelAt(chart, x, y) == kDarkRed;
  }
  EXPECT_TRUE(captionSeen);
  SaveScreenshot(chart, "frequency");

  ASSERT_TRUE(program.Press(id_Exit));
  EXPECT_EQ(program.Selection().ScreenState, ss_Main);
  EXPECT_EQ(program.Host().FrameWidget()->windowTitle(), "Varnholt 'Lotto 6/49' Analyzer");
  EXPECT_EQ(program.Grab(), main);
}

TEST(QtShell, MenuItemsAreGrayedWhileAScreenIsOpen) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_FrequencyAnalyses));
  program.App().State().selection.ScreenState = ss_Frequency;
  EXPECT_FALSE(program.App().MainWindow().GetMenu().IsEnabled(cm_About));
  ASSERT_TRUE(program.Press(id_Exit));
  ASSERT_NE(program.Host().MenuAction(cm_About), nullptr);
  EXPECT_TRUE(program.Host().MenuAction(cm_About)->isEnabled());
}

// The window manager's close (Alt+F4, the caption's button) and Escape do the top window's own
// Exit: back one level on a screen, the end of the program on the main window only.
TEST(QtShell, ClosingTheFrameAndEscapeDoTheScreensExit) {
  enum class How { Close, Escape };
  struct Case {
    const char* name;
    std::vector<int> buttons;  // pressed from the main window
    ScreenStateId afterClose;
    const char* titleAfter;
    bool endsProgram;
  };
  const Case cases[] = {
      {"main window", {}, ss_Main, "Varnholt 'Lotto 6/49' Analyzer", true},
      {"a first-level screen",
       {id_RegressionAnalyses},
       ss_Main,
       "Varnholt 'Lotto 6/49' Analyzer",
       false},
      {"a date screen", {id_FrequencyChart}, ss_Main, "Varnholt 'Lotto 6/49' Analyzer", false},
      {"the chart over its date screen",
       {id_FrequencyChart, id_DateAction},
       ss_ChartDate,
       "Frequency Chart - Select Date",
       false},
      {"the trend graph over its date screen",
       {id_ArchivesTrend, id_DateAction},
       ss_GraphDate,
       "Archives - Trend Graph Select Date",
       false},
      {"the entry screen, nothing changed",
       {id_EnterData, id_DateAction},
       ss_EntryDate,
       "Enter New or Change Old Data - Select Date",
       false},
  };
  for (const How how : {How::Close, How::Escape}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (how == How::Close ? " (close)" : " (Escape)"));
      QtApp program(BuiltinHistory());
      for (int button : c.buttons) ASSERT_TRUE(program.Press(button));
      QWidget* frame = program.Host().FrameWidget();
      frame->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
      if (how == How::Close) {
        frame->close();
      } else {
        QTest::keyClick(frame, Qt::Key_Escape);
      }
      program.ProcessEvents();
      if (how == How::Escape && c.buttons.empty()) {
        // Escape leaves the main window alone.
        EXPECT_TRUE(program.App().Running());
        EXPECT_TRUE(frame->isVisible());
        continue;
      }
      EXPECT_EQ(program.App().Running(), !c.endsProgram);
      EXPECT_EQ(frame->isVisible(), !c.endsProgram);
      EXPECT_EQ(program.Selection().ScreenState, c.afterClose);
      if (!c.endsProgram) {
        EXPECT_EQ(frame->windowTitle().toStdString(), c.titleAfter);
      }
    }
  }
}

// The pop-up titles of the menu bar as a user reads them, left to right.
std::vector<std::string> PopupTitles(QMenuBar* bar) {
  std::vector<std::string> titles;
  for (QAction* action : bar->actions()) {
    if (action->menu() != nullptr) titles.push_back(action->text().remove('&').toStdString());
  }
  return titles;
}

// F10 opens the first pop-up; Right moves through all of them to "Help" at the bar's right end.
TEST(QtShell, TheMenuBarFromTheKeyboardReachesHelpAtTheRightEnd) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_SkippingHabit));  // "Number to Test", "Time Period", "Help"
  QWidget* frame = program.Host().FrameWidget();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  QMenuBar* bar = program.Host().MenuBar();
  const std::vector<std::string> titles = PopupTitles(bar);
  ASSERT_EQ(titles.size(), 3u);
  EXPECT_EQ(titles.back(), "Help");
  // "Help" sits at the right end of the same bar, the others from the left.
  QAction* help = nullptr;
  for (QAction* action : bar->actions()) {
    if (action->menu() != nullptr) help = action;
  }
  EXPECT_GE(bar->actionGeometry(help).right(), bar->width() - 12);
  EXPECT_LT(bar->actionGeometry(bar->actions().front()).left(), 12);

  QTest::keyClick(frame, Qt::Key_F10);
  std::vector<std::string> opened;
  for (std::size_t i = 0; i < titles.size(); ++i) {
    QAction* active = bar->activeAction();
    ASSERT_NE(active, nullptr);
    ASSERT_NE(active->menu(), nullptr);
    EXPECT_TRUE(active->menu()->isVisible());
    opened.push_back(active->text().remove('&').toStdString());
    QTest::keyClick(active->menu(), Qt::Key_Right);
  }
  EXPECT_EQ(opened, titles);
  // Right from "Help" comes round to the first pop-up again.
  ASSERT_NE(bar->activeAction(), nullptr);
  EXPECT_EQ(bar->activeAction()->text().remove('&').toStdString(), titles.front());
  QTest::keyClick(bar->activeAction()->menu(), Qt::Key_Escape);

  // Alone in its bar, "Help" still stands at the right end.
  ASSERT_TRUE(program.Press(id_Exit));
  ASSERT_TRUE(program.Press(id_FrequencyAnalyses));
  bar = program.Host().MenuBar();
  ASSERT_EQ(PopupTitles(bar), std::vector<std::string>{"Help"});
  EXPECT_GE(bar->actionGeometry(bar->actions().back()).right(), bar->width() - 12);
}

}  // namespace
}  // namespace lotto::test
