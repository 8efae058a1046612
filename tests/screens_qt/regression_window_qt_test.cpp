// SPDX-License-Identifier: GPL-3.0-or-later
// The Regression Analyzer on real Qt widgets: its texts, marks and trend lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "screens/recent/regression_window.h"
#include "support/fixtures.h"
#include "support/qt_app.h"
#include "support/regression_looks.h"

namespace lotto::test {
namespace {

// On real Qt widgets

bool ColumnIsBlank(const QImage& image, int x, int top, int bottom) {
  for (int y = top; y <= bottom; ++y) {
    if (PixelAt(image, x, y) != kLightGrey) return false;
  }
  return true;
}

// 17 rose steeply in the past 6 weeks: its line there is cut at the bottom of the marks.
TEST(RegressionWindowOnScreen, ShowsTextsMarksAndTrendLines) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_RegressionAnalyses));
  ASSERT_TRUE(program.ChooseMenu(cm_NumberFirst + 16));
  EXPECT_EQ(program.Selection().TestedNumber, 17);
  const QImage image = program.Grab();
  SaveScreenshot(image, "regression");

  const RegressionFigures figures =
      ComputeRegressionFigures(program.App().State().twoYearWindow, 17);
  for (int period = 1; period <= 5; ++period) {
    SCOPED_TRACE(period);
    const PeriodLook& look = kLooks[period];
    // The line's pixels a few columns left of its right end, on the line's own colour.
    const TrendLine line = TrendLineOf(figures.Fits[period]);
    const int x = 620;
    const int y = line.y2 + (line.y1 - line.y2) * (line.x2 - x) / (line.x2 - line.x1);
    EXPECT_TRUE(BoxHolds(image, x - 1, y - 2, x + 1, y + 2, look.colour));
    // The period's name and values are drawn in its colour; each label ends before its value.
    EXPECT_TRUE(BoxHolds(image, 10, look.y, 60, look.y + 13, look.colour));
    EXPECT_TRUE(BoxHolds(image, 190, look.y, 202, look.y + 13, look.colour));  // "="
    for (int gap : {204, 309, 509}) {
      EXPECT_TRUE(ColumnIsBlank(image, gap, look.y, look.y + 13)) << gap;
    }
    EXPECT_TRUE(ColumnIsBlank(image, 634, look.y, look.y + 13)) << "clear of the frame";
  }
  EXPECT_TRUE(BoxHolds(image, 610, 3, 630, 16, kYellow));
  EXPECT_TRUE(BoxHolds(image, 500, 3, 590, 16, kDarkBlue));
  EXPECT_TRUE(BoxHolds(image, 230, 375, 420, 388, kDarkRed));
  // The steep line stops above the time axis: nothing of it on "Present->", the frame or below.
  EXPECT_TRUE(BoxHolds(image, 569, 375, 630, 388, kDarkBlue));
  EXPECT_FALSE(BoxHolds(image, 3, 366, 634, 436, kMagenta));
  for (int x = 3; x <= 634; ++x) ASSERT_EQ(PixelAt(image, x, 438), kRed) << x;

  // A mark for every draw of 17, purple from y 364 up to 96, and none elsewhere.
  // Rows left of x 555, where only the three longer periods' gentle lines pass.
  for (int row = 1; row < PeriodStart[4]; ++row) {
    SCOPED_TRACE(row);
    const int x = 3 * row + 6;
    EXPECT_EQ(PixelAt(image, x, 364) == kPurple, figures.Drawn[row] == 1);
    if (figures.Drawn[row] == 1) {
      EXPECT_EQ(PixelAt(image, x, 96), kPurple);
      EXPECT_NE(PixelAt(image, x, 95), kPurple);
    }
  }
}

}  // namespace
}  // namespace lotto::test
