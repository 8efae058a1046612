// SPDX-License-Identifier: GPL-3.0-or-later
// The 'OVERDUE' Chart on real Qt widgets: its bars, rating axis and labels.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "screens/recent/overdue_window.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

TEST(OverdueWindow, OnScreen) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_OverdueChart));
  const QImage image = program.Grab();
  SaveScreenshot(image, "overdue");

  const OverdueFigures figures = ComputeOverdueFigures(program.App().State().twoYearWindow);
  for (int n = 1; n <= 49; ++n) {
    SCOPED_TRACE(n);
    const int x = 12 * n + 39;
    // The line leaves out its end point: the bar's highest pixel is one below its top.
    const int highest = std::min(356 - figures.BarHeights[n], 355);
    EXPECT_EQ(PixelAt(image, x, highest), kDarkRed);
    EXPECT_NE(PixelAt(image, x, highest - 1), kDarkRed);
  }
  for (int k = 1; k <= 10; ++k) EXPECT_EQ(PixelAt(image, 37, 355 - 33 * k), kBlue) << k;
  EXPECT_TRUE(BoxHolds(image, 18, 347, 34, 360, kDarkBlue));  // 0
  EXPECT_TRUE(BoxHolds(image, 18, 17, 34, 30, kDarkBlue));    // 10
  EXPECT_TRUE(BoxHolds(image, 12 * 30 + 35, 376, 12 * 30 + 45, 390, kYellow));
}

}  // namespace
}  // namespace lotto::test
