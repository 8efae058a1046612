// SPDX-License-Identifier: GPL-3.0-or-later
// The Patterns screen on real Qt widgets: its fixed picture and the marks a click turns yellow.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "screens/recent/patterns_window.h"
#include "support/drawing_expectations.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

// A number of the latest draw, and a column where the first number was drawn.
struct QtRowsToLookAt {
  int latestNumber;
  int columnOfOne;
};

QtRowsToLookAt RowsToLookAt(const TwoYearWindow& window) {
  QtRowsToLookAt rows{window.Row(208)[1], 0};
  for (int column = 1; column <= 208 && rows.columnOfOne == 0; ++column) {
    if (DrawContains(window.Row(column), 1)) rows.columnOfOne = column;
  }
  return rows;
}

bool AnyPixelOf(const QImage& image, Colour colour, int left, int top, int right, int bottom) {
  for (int x = left; x < right; ++x) {
    for (int y = top; y < bottom; ++y) {
      if (PixelAt(image, x, y) == colour) return true;
    }
  }
  return false;
}

TEST(PatternsOnQt, ClickOnARowTurnsItsMarksYellow) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_Patterns));
  EXPECT_EQ(program.Host().FrameWidget()->windowTitle(), "Patterns");
  const QtRowsToLookAt rows = RowsToLookAt(program.App().State().twoYearWindow);
  ASSERT_NE(rows.latestNumber, 1);
  ASSERT_NE(rows.columnOfOne, 0);
  const int latestTop = 7 * rows.latestNumber + 18;
  const int oneX = 3 * rows.columnOfOne + 5;

  const QImage opened = program.Grab();
  SaveScreenshot(opened, "patterns");
  EXPECT_EQ(PixelAt(opened, 1, 200), kViolet);
  EXPECT_EQ(PixelAt(opened, 8, 369), kDarkRed);  // the ticks, y 369 to 374
  EXPECT_EQ(PixelAt(opened, 629, 374), kDarkRed);
  EXPECT_EQ(PixelAt(opened, 629, 375), kLightGrey);
  EXPECT_EQ(PixelAt(opened, 9, 370), kLightGrey);
  EXPECT_EQ(PixelAt(opened, oneX, 25), kYellow);  // 1 is tested after start-up
  EXPECT_EQ(PixelAt(opened, 629, latestTop), kPurple);

  program.ClickAt(100, latestTop + 2);
  EXPECT_EQ(program.Selection().TestedNumber, rows.latestNumber);
  const QImage clicked = program.Grab();
  SaveScreenshot(clicked, "patterns_clicked");
  for (int y = latestTop; y < latestTop + 6; ++y) EXPECT_EQ(PixelAt(clicked, 629, y), kYellow);
  EXPECT_EQ(PixelAt(clicked, 629, latestTop - 1), kLightGrey);
  EXPECT_EQ(PixelAt(clicked, 629, latestTop + 6), kLightGrey);
  EXPECT_EQ(PixelAt(clicked, 630, latestTop + 2), kLightGrey);  // one pixel wide
  EXPECT_EQ(PixelAt(clicked, oneX, 25), kPurple);
  EXPECT_TRUE(AnyPixelOf(clicked, kYellow, 604, 5, 630, 19)) << "the indicated number";

  program.ClickAt(100, 380);  // on the axis texts: nothing changes
  EXPECT_EQ(program.Selection().TestedNumber, rows.latestNumber);
  EXPECT_EQ(program.Grab(), clicked);
}

}  // namespace
}  // namespace lotto::test
