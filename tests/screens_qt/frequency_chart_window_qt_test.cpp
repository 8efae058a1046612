// SPDX-License-Identifier: GPL-3.0-or-later
// The Frequency Chart on real Qt widgets: its bars, axes and end date, and the way back to its
// date screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "screens/dated/frequency_chart_window.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

TEST(FrequencyChartWindow, OnQtWidgets) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_FrequencyChart));
  ASSERT_TRUE(program.Press(id_DateAction));
  ASSERT_EQ(program.Selection().ScreenState, ss_FrequencyChart);
  const QImage chart = program.Grab();
  SaveScreenshot(chart, "frequency_chart");

  EXPECT_EQ(PixelAt(chart, 1, 200), kRed);
  EXPECT_EQ(PixelAt(chart, 300, 357), kDarkGreen);
  EXPECT_EQ(PixelAt(chart, 40, 200), kDarkGreen);
  // The tallest bar reaches y = 24; every number's bar touches the baseline.
  const ChartFigures figures = ComputeChartFigures(BuiltinHistory(), 1016);
  const int tallest = static_cast<int>(
      std::max_element(figures.Counts.begin(), figures.Counts.end()) - figures.Counts.begin() + 1);
  EXPECT_EQ(PixelAt(chart, 12 * tallest + 39, 25), kPurple);
  EXPECT_EQ(PixelAt(chart, 12 * tallest + 39, 20), kLightGrey);
  for (int n = 1; n <= 49; ++n) EXPECT_EQ(PixelAt(chart, 12 * n + 39, 355), kPurple) << n;
  // The end date in blue along the "To:" line.
  bool endDateSeen = false;
  for (int x = 51; x < 300 && !endDateSeen; ++x) {
    for (int y = 415; y < 429; ++y) endDateSeen |= PixelAt(chart, x, y) == kBlue;
  }
  EXPECT_TRUE(endDateSeen);

  ASSERT_TRUE(program.Press(id_ExitToDate));
  EXPECT_EQ(program.Selection().ScreenState, ss_ChartDate);
  EXPECT_EQ(program.Selection().SelectedDrawIndex, 1016);
  EXPECT_TRUE(program.ChooseMenu(cm_Back100));  // enabled again
  EXPECT_EQ(program.Selection().SelectedDrawIndex, 916);
}

}  // namespace
}  // namespace lotto::test
