// SPDX-License-Identifier: GPL-3.0-or-later
// The Skipping Habit Table on real Qt widgets: a redrawn table matches a fresh one.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>
#include <utility>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "screens/recent/skipping_window.h"
#include "support/drawing_expectations.h"
#include "support/fixtures.h"
#include "support/qt_app.h"
#include "support/skipping_cells.h"

namespace lotto::test {
namespace {

// Pixels of the image inside the rectangle that are not light grey.
int InkIn(const QImage& image, int left, int top, int right, int bottom) {
  int ink = 0;
  for (int x = left; x < right; ++x) {
    for (int y = top; y < bottom; ++y) ink += PixelAt(image, x, y) == kLightGrey ? 0 : 1;
  }
  return ink;
}

TEST(SkippingOnQt, RedrawnTableMatchesAFreshOne) {
  QtApp program(BuiltinHistory());
  program.Selection().TestedNumber = 7;
  ASSERT_TRUE(program.Press(id_SkippingHabit));
  EXPECT_EQ(program.Host().FrameWidget()->windowTitle(), "Skipping Habit Table");
  const QImage opened = program.Grab();

  ASSERT_TRUE(program.ChooseMenu(cm_PeriodLast));
  ASSERT_TRUE(program.Press(id_NumberUp));
  EXPECT_EQ(program.Selection().SelectedPeriod, 6);
  EXPECT_EQ(program.Selection().TestedNumber, 8);
  const QImage whole = program.Grab();
  SaveScreenshot(whole, "skipping_whole_history");

  EXPECT_EQ(PixelAt(whole, 1, 200), kRed);   // the window frame
  EXPECT_EQ(PixelAt(whole, 98, 200), kRed);  // the table frame, 5 wide
  EXPECT_EQ(PixelAt(whole, 100, 200), kRed);
  EXPECT_EQ(PixelAt(whole, 178, 200), kBlue);  // the grid between columns 0 and 1
  EXPECT_EQ(PixelAt(whole, 300, 92), kBlue);   // the grid between rows 0 and 1
  const std::vector<Draw>& archive = program.App().State().history.Archive();
  const SkippingCounts counts = CountGaps(archive, 8, kWholeHistory, 1016);
  for (int gap = 0; gap < kGapCells; ++gap) {
    SCOPED_TRACE(gap);
    const int x = CellX(gap % 10);
    const int y = CellY(gap / 10);
    // A count shows purple digits inside its cell; an empty cell is all light grey.
    const int ink = InkIn(whole, x, y, x + 25, y + 14);
    if (counts.GapCounts[gap] == 0) {
      EXPECT_EQ(ink, 0);
    } else {
      EXPECT_GT(ink, 0);
    }
  }
  // The draw count stands left of the caption without touching it, and the caption and the
  // tested number stay clear of "Tested Number:".
  EXPECT_GT(InkIn(whole, 200, 7, 232, 21), 0);
  EXPECT_EQ(InkIn(whole, 232, 7, 244, 21), 0);
  EXPECT_EQ(InkIn(whole, 440, 7, 500, 21), 0);
  EXPECT_EQ(InkIn(whole, 595, 7, 612, 21), 0);

  // Back to the opening number and period: every wipe leaves the picture as a fresh paint,
  // also in cells whose count goes to 0.
  const SkippingCounts opening = CountGaps(archive, 7, 208, 1016);
  bool emptied = false;
  for (int gap = 0; gap < kGapCells; ++gap) {
    emptied |= counts.GapCounts[gap] > 0 && opening.GapCounts[gap] == 0;
  }
  ASSERT_TRUE(emptied);
  ASSERT_TRUE(program.Press(id_NumberDown));
  ASSERT_TRUE(program.ChooseMenu(cm_PeriodFirst));
  const QImage back = program.Grab();
  SaveScreenshot(back, "skipping_two_years");
  EXPECT_EQ(back, opened);
}

}  // namespace
}  // namespace lotto::test
