// The program on real Qt widgets: the main window, the Frequency Analyzer and back.
#include <gtest/gtest.h>

#include <QMenuBar>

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

}  // namespace
}  // namespace lotto::test
