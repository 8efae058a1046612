// SPDX-License-Identifier: GPL-3.0-or-later
// The Trend Graph on real Qt widgets: its lines and grid, the number commands, and the way back
// to its date screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/command_ids.h"
#include "app/drawing.h"
#include "data/builtin_history.h"
#include "screens/dated/trend_graph_window.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

TEST(TrendGraphWindow, OnQtWidgets) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_ArchivesTrend));
  ASSERT_TRUE(program.Press(id_DateAction));
  ASSERT_EQ(program.Selection().ScreenState, ss_TrendGraph);
  const QImage graph = program.Grab();
  SaveScreenshot(graph, "trend_graph");

  EXPECT_EQ(PixelAt(graph, 1, 200), kRed);
  EXPECT_EQ(PixelAt(graph, 620, 220), kLightGrey);  // the zero line ends at 610
  EXPECT_EQ(PixelAt(graph, 605, 220), kBlue);
  EXPECT_EQ(PixelAt(graph, 606, 77), kRed);  // near the line's end at (607, 76)
  bool gridSeen = false;
  for (int x = 8; x < 610; ++x) gridSeen |= PixelAt(graph, x, 382) == kYellow;
  EXPECT_TRUE(gridSeen);

  // Number UP draws number 2's line; the captions stay.
  ASSERT_TRUE(program.Press(id_NumberUp));
  const QImage two = program.Grab();
  SaveScreenshot(two, "trend_graph_2");
  const TrendPoint end2 = ComputeTrendFigures(BuiltinHistory().Archive(), 2, 0).Points.back();
  EXPECT_EQ(PixelAt(two, end2.x - 1, end2.y), kRed);
  EXPECT_NE(two, graph);

  ASSERT_TRUE(program.ChooseMenu(cm_NumberFirst));
  EXPECT_EQ(program.Grab(), graph);

  ASSERT_TRUE(program.Press(id_ExitToDate));
  EXPECT_EQ(program.Selection().ScreenState, ss_GraphDate);
  EXPECT_EQ(program.Selection().SelectedDrawIndex, 0);
  SaveScreenshot(program.Grab(), "trend_graph_exit");
  EXPECT_TRUE(program.ChooseMenu(cm_Forward100));  // enabled again
  EXPECT_EQ(program.Selection().SelectedDrawIndex, 100);
}

}  // namespace
}  // namespace lotto::test
