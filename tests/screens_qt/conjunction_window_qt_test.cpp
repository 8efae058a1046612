// SPDX-License-Identifier: GPL-3.0-or-later
// The Conjunction Analyzer on real Qt widgets: its bars, digits and header after a click.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "app/command_ids.h"
#include "app/drawing.h"
#include "data/builtin_history.h"
#include "screens/recent/conjunction_window.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

TEST(ConjunctionWindow, OnScreenAfterAClick) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_ConjunctionAnalyses));
  program.ClickAt(12 * 25 + 39, 200);
  ASSERT_TRUE(program.Press(id_Period1Year));
  EXPECT_EQ(program.Selection().TestedNumber, 25);
  const QImage image = program.Grab();
  SaveScreenshot(image, "conjunction");

  const ConjunctionFigures figures =
      ComputeConjunctionFigures(program.App().State().twoYearWindow, 25, 2);
  for (int n = 1; n <= 49; ++n) {
    SCOPED_TRACE(n);
    const int x = 12 * n + 39;
    // Every other number has its dark blue bar up to its top; 25 has none.
    EXPECT_EQ(BoxHolds(image, x, 38, x, 355, kDarkBlue), n != 25);
    if (n != 25) {
      // The line leaves out its end point: the bar's highest pixel is one below its top.
      const int top = 355 - (figures.Counts[n] - figures.MinCount) * figures.PixelsPerDraw;
      const int highest = std::min(top + 1, 355);
      EXPECT_EQ(PixelAt(image, x, highest), kDarkBlue);
      EXPECT_NE(PixelAt(image, x, highest - 1), kDarkBlue);
    }
  }
  // The tested number's digits are yellow, a neighbour's dark red.
  EXPECT_TRUE(BoxHolds(image, 12 * 25 + 35, 363, 12 * 25 + 45, 390, kYellow));
  EXPECT_FALSE(BoxHolds(image, 12 * 24 + 35, 363, 12 * 24 + 45, 390, kYellow));
  EXPECT_TRUE(BoxHolds(image, 12 * 24 + 35, 363, 12 * 24 + 45, 390, kDarkRed));
  // The header: the caption in dark red, the values in yellow, the words in purple.
  EXPECT_TRUE(BoxHolds(image, 230, 5, 400, 18, kDarkRed));
  EXPECT_TRUE(BoxHolds(image, 480, 5, 500, 18, kYellow));
  EXPECT_TRUE(BoxHolds(image, 590, 5, 630, 18, kPurple));
}

}  // namespace
}  // namespace lotto::test
