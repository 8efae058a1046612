// SPDX-License-Identifier: GPL-3.0-or-later
// The Frequency Analyzer's figures and its drawing, on small fixture histories.
#include "screens/recent/frequency_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

// A window whose period-1 counts are `count` for every number except a few set apart.
TwoYearWindow WindowWithCounts(const NumberTable<int>& wanted) {
  // Fill rows 1 to 208 greedily with numbers that still need draws.
  NumberTable<int> left = wanted;
  TwoYearWindow window;
  for (int row = 1; row <= kLatestRow; ++row) {
    Draw draw{};
    int filled = 0;
    for (int pass = 0; pass < 49 && filled < 6; ++pass) {
      int best = 0;
      for (int n = 1; n <= 49; ++n) {
        if (left[n] > 0 && !DrawContains(draw, n) && (best == 0 || left[n] > left[best])) best = n;
      }
      if (best == 0) break;
      draw[filled++] = static_cast<std::uint8_t>(best);
      --left[best];
    }
    window.rows[row] = draw;
  }
  return window;
}

TEST(FrequencyFigures, ScaleExamples) {
  struct Row {
    const char* name;
    int minCount, maxCount;
    int pixelsPerDraw, labelStep;
  };
  const Row rows[] = {
      {"counts 15 to 36", 15, 36, 15, 2},
      {"counts 0 to 5", 0, 5, 66, 1},
      {"span of one", 3, 4, 331, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NumberTable<int> counts;
    counts.fill(row.minCount);
    counts[7] = row.maxCount;
    const FrequencyFigures figures = ComputeFrequencyFigures(WindowWithCounts(counts), 1);
    EXPECT_EQ(figures.MinCount, row.minCount);
    EXPECT_EQ(figures.MaxCount, row.maxCount);
    EXPECT_EQ(figures.PixelsPerDraw, row.pixelsPerDraw);
    EXPECT_EQ(figures.LabelStep, row.labelStep);
  }
}

TEST(FrequencyFigures, MarksOfTheFifteenToThirtySixScale) {
  const std::vector<ScaleMark> marks = CountScaleMarks(15, 15, 2);
  ASSERT_EQ(marks.size(), 22u);
  EXPECT_EQ(355 - marks.front().y, 340);
  EXPECT_EQ(355 - marks.back().y, 25);
  std::vector<int> labels;
  for (const auto& mark : marks) {
    if (mark.labelled) labels.push_back(mark.label);
  }
  EXPECT_EQ(labels.front(), 16);
  EXPECT_EQ(labels.back(), 36);
  EXPECT_EQ(labels.size(), 11u);
}

TEST(FrequencyFigures, AllCountsEqualIsASpanOfOne) {
  NumberTable<int> counts;
  counts.fill(6);  // 49 * 6 = 294 numbers in 49 draws
  TwoYearWindow window = WindowWithCounts(counts);
  const FrequencyFigures figures = ComputeFrequencyFigures(window, 1);
  EXPECT_EQ(figures.MinCount, 6);
  EXPECT_EQ(figures.MaxCount, 6);
  EXPECT_EQ(figures.PixelsPerDraw, 331);
}

TEST(FrequencyFigures, PeriodsCountTheirRows) {
  const TwoYearWindow window = BuildTwoYearWindow(BuiltinHistory());
  for (int period = 1; period <= 5; ++period) {
    SCOPED_TRACE(period);
    const FrequencyFigures figures = ComputeFrequencyFigures(window, period);
    int total = 0;
    for (int n = 1; n <= 49; ++n) total += figures.Counts[n];
    EXPECT_EQ(total, 6 * PeriodLength[period]);
  }
}

// Counts from 15 to 36 on the screen: labels, marks, bars and leaders where the user sees them.
TEST(FrequencyWindow, PaintsTheChartOfTheSelectedPeriod) {
  HeadlessApp fixture(BuiltinHistory());
  NumberTable<int> counts;
  counts.fill(20);
  counts[1] = 15;  // the minimum
  counts[2] = 36;  // the maximum
  fixture.app->State().twoYearWindow = WindowWithCounts(counts);
  fixture.Command(id_FrequencyAnalyses);
  const RecordingCanvas picture = fixture.host.PaintTop();

  const DrawOp* caption = picture.FindText("Past 2 Years (208 Draws)");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->x1, 450);
  EXPECT_EQ(caption->y1, 5);
  EXPECT_EQ(caption->textColour, kDarkRed);
  EXPECT_EQ(caption->textBackground, kLightGrey);

  const DrawOp* baseline = picture.TextAt(8, 350);
  ASSERT_NE(baseline, nullptr);
  EXPECT_EQ(baseline->text, " 15");
  const DrawOp* top = picture.TextAt(8, 347 - 315);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->text, " 36");
  EXPECT_EQ(top->textColour, kDarkBlue);

  // The frame first, then the labels under the bars as two stacked characters.
  ASSERT_FALSE(picture.Ops().empty());
  const DrawOp& frame = picture.Ops().front();
  EXPECT_EQ(frame.kind, DrawOp::Kind::Rectangle);
  EXPECT_EQ(frame.pen, (Pen{PenStyle::Solid, 3, kRed}));
  EXPECT_EQ(frame.brush, kLightGrey);
  const DrawOp* tens = picture.TextAt(12 * 49 + 35, 363);
  const DrawOp* units = picture.TextAt(12 * 49 + 35, 376);
  ASSERT_TRUE(tens && units);
  EXPECT_EQ(tens->text + units->text, "49");
  const DrawOp* blankTens = picture.TextAt(12 * 7 + 35, 363);
  ASSERT_NE(blankTens, nullptr);
  EXPECT_EQ(blankTens->text, " ");
  EXPECT_EQ(units->textColour, kYellow);

  const auto lines = picture.Lines();
  auto barOf = [&](int number) {
    return std::find_if(lines.begin(), lines.end(), [&](const DrawOp& op) {
      return op.x1 == 12 * number + 39 && op.x2 == op.x1 && op.y1 == 355 && op.pen.width == 3;
    });
  };
  ASSERT_NE(barOf(2), lines.end());
  EXPECT_EQ(barOf(2)->y2, 40);  // 21 steps of 15 pixels
  EXPECT_EQ(barOf(2)->pen.colour, kPurple);
  ASSERT_NE(barOf(1), lines.end());
  EXPECT_EQ(barOf(1)->y2, 356);  // the minimum shows a stub only
  const auto leaders = std::count_if(lines.begin(), lines.end(), [](const DrawOp& op) {
    return op.pen.style == PenStyle::Dotted && op.pen.colour == kMagenta && op.x1 == 41;
  });
  EXPECT_EQ(leaders, 48);  // every number but the minimum
}

TEST(FrequencyWindow, PeriodButtonsRepaintTheWorkArea) {
  HeadlessApp fixture(BuiltinHistory());
  fixture.Command(id_FrequencyAnalyses);
  fixture.host.PaintTop();
  fixture.Command(id_Period6Weeks);
  EXPECT_EQ(fixture.Selection().SelectedPeriod, 5);
  ASSERT_EQ(fixture.host.PendingRects(fixture.app->TopWindow()).size(), 1u);
  EXPECT_EQ(fixture.host.PendingRects(fixture.app->TopWindow())[0], (Rect{3, 3, 637, 394}));
  const RecordingCanvas picture = fixture.host.PaintTop();
  EXPECT_NE(picture.FindText("Past 6 Weeks (12 Draws)"), nullptr);
}

}  // namespace
}  // namespace lotto::test
