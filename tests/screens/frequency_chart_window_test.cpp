// SPDX-License-Identifier: GPL-3.0-or-later
// The Frequency Chart: its figures on the built-in history and small fixtures, its picture, and
// the way there and back from the chart's date screen.
#include "screens/dated/frequency_chart_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "support/drawing_expectations.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

constexpr Draw kFirstSix{1, 2, 3, 4, 5, 6};

std::vector<int> LabelledTicks(const ChartFigures& figures) {
  std::vector<int> labels;
  for (const ScaleMark& tick : figures.Ticks) {
    if (tick.labelled) labels.push_back(tick.label);
  }
  return labels;
}

TEST(FrequencyChartFigures, ExtremesScaleAndStep) {
  struct Row {
    const char* name;
    DrawHistory history;
    int index;
    int max, min;
    double scale;
    int step;
  };
  const Row rows[] = {
      {"first draw only", BuiltinHistory(), 0, 1, 0, 331.0, 1},
      {"whole built-in history", BuiltinHistory(), 1016, 154, 77, 331.0 / 77, 4},
      // 49 draws through 1 to 49 give every number 6: the span is taken as 1.
      {"all counts equal", EvenHistory(245), 48, 6, 6, 331.0, 1},
      // A span of 3400 would give about 0.097 pixels per count; the scale stops at 0.1.
      {"scale floor", RepeatedHistory(kFirstSix, 3400), 3399, 3400, 0, 0.1, 161},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ChartFigures figures = ComputeChartFigures(row.history, row.index);
    EXPECT_EQ(figures.Max, row.max);
    EXPECT_EQ(figures.Min, row.min);
    EXPECT_DOUBLE_EQ(figures.Scale, row.scale);
    EXPECT_EQ(figures.Step, row.step);
    int total = 0;
    for (int n = 1; n <= 49; ++n) total += figures.Counts[n];
    EXPECT_EQ(total, 6 * (row.index + 1));
  }
}

TEST(FrequencyChartFigures, TicksOfTheWholeHistory) {
  const ChartFigures figures = ComputeChartFigures(BuiltinHistory(), 1016);
  std::vector<int> expected;
  for (int label = 80; label <= 152; label += 4) expected.push_back(label);
  EXPECT_EQ(LabelledTicks(figures), expected);
  const auto labelled = std::find_if(figures.Ticks.begin(), figures.Ticks.end(),
                                     [](const ScaleMark& tick) { return tick.labelled; });
  ASSERT_NE(labelled, figures.Ticks.end());
  EXPECT_EQ(labelled->y, 12);
  const auto last = std::find_if(figures.Ticks.rbegin(), figures.Ticks.rend(),
                                 [](const ScaleMark& tick) { return tick.labelled; });
  EXPECT_EQ(last->y, 322);
  // Ticks 1 to 77 (154 at y = 331); the passes at 335 and above draw nothing.
  ASSERT_EQ(figures.Ticks.size(), 77u);
  EXPECT_EQ(figures.Ticks.back().y, 331);
  EXPECT_EQ(figures.Ticks.back().label, 154);
}

// Six numbers drawn 11 times, the others never: 331/11 pixels per count. The sum of eleven
// scales falls just below 331, so the top tick stands at 330 while the bar of 11, computed by
// one multiplication, reaches 331.
TEST(FrequencyChartFigures, TicksAddTheScaleOneAtATime) {
  const ChartFigures figures = ComputeChartFigures(RepeatedHistory(kFirstSix, 208), 10);
  ASSERT_EQ(figures.Max, 11);
  ASSERT_EQ(figures.Min, 0);
  std::vector<int> ys;
  for (const ScaleMark& tick : figures.Ticks) ys.push_back(tick.y);
  EXPECT_EQ(ys, (std::vector<int>{30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330}));
  EXPECT_EQ(ChartBarHeight(figures, 11), 331);
  EXPECT_EQ(LabelledTicks(figures).size(), 11u);  // step 1
}

TEST(FrequencyChartFigures, IndexOutsideTheArchiveIsBroughtWithinIt) {
  const DrawHistory history = BuiltinHistory();
  EXPECT_EQ(ComputeChartFigures(history, 5000).Counts, ComputeChartFigures(history, 1016).Counts);
  EXPECT_EQ(ComputeChartFigures(history, -3).Counts, ComputeChartFigures(history, 0).Counts);
}

std::vector<DrawOp> BarsOf(const RecordingCanvas& picture) {
  std::vector<DrawOp> bars;
  for (const DrawOp& op : picture.Lines()) {
    if (op.pen.width == 3 && op.pen.colour == kPurple && op.y1 == 355 && op.x1 == op.x2) {
      bars.push_back(op);
    }
  }
  return bars;
}

std::vector<DrawOp> GuidesOf(const RecordingCanvas& picture) {
  std::vector<DrawOp> guides;
  for (const DrawOp& op : picture.Lines()) {
    if (op.pen.style == PenStyle::Dotted && op.pen.colour == kMagenta) guides.push_back(op);
  }
  return guides;
}

// The chart opened from its date screen at the first and at the latest draw.
TEST(FrequencyChartWindow, PaintsTheChartUpToTheSelectedDraw) {
  struct Row {
    const char* name;
    int moveCommand;
    const char* endText;
    const char* topLabel;
    int topLabelY;
    const char* minLabel;
    int tallBars, stubs;
  };
  const Row rows[] = {
      {"first draw", id_FirstDraw, "Saturday November  5, 1983    (1 Draw)", "   1", 16, "   0", 6,
       43},
      {"latest draw", id_LastDraw, "Wednesday February 26, 1997   (1017 Draws)", " 152", 25, "  77",
       1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HeadlessApp fixture(BuiltinHistory());
    fixture.Command(id_FrequencyChart);
    fixture.Command(row.moveCommand);
    fixture.Command(id_DateAction);
    ASSERT_EQ(fixture.Selection().ScreenState, ss_FrequencyChart);
    EXPECT_EQ(fixture.app->TopWindow().Title(), "Frequency Chart");
    const RecordingCanvas picture = fixture.host.PaintTop();

    const DrawOp& frame = picture.Ops().front();
    EXPECT_EQ(frame.kind, DrawOp::Kind::Rectangle);
    EXPECT_EQ(frame.pen, (Pen{PenStyle::Solid, 3, kRed}));
    EXPECT_EQ(frame.brush, kLightGrey);

    const DrawOp* caption = picture.TextAt(50, 5);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, "Number of Times Numbers Drawn");
    EXPECT_EQ(caption->textColour, kDarkBlue);
    EXPECT_EQ(TextShownAt(picture, 5, 395), "From:");
    EXPECT_EQ(TextShownAt(picture, 22, 415), "To:");
    const DrawOp* from = picture.TextAt(51, 395);
    ASSERT_NE(from, nullptr);
    EXPECT_EQ(from->text, "Saturday November 5, 1983");
    EXPECT_EQ(from->textColour, kBlue);
    const DrawOp* to = picture.TextAt(51, 415);
    ASSERT_NE(to, nullptr);
    EXPECT_EQ(to->text, row.endText);
    EXPECT_EQ(to->textColour, kBlue);

    const DrawOp* top = picture.TextAt(3, row.topLabelY);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text, row.topLabel);
    EXPECT_EQ(top->textColour, kPurple);
    EXPECT_EQ(top->textBackground, kLightGrey);
    const DrawOp* min = picture.TextAt(3, 355);
    ASSERT_NE(min, nullptr);
    EXPECT_EQ(min->text, row.minLabel);

    const std::vector<DrawOp> bars = BarsOf(picture);
    ASSERT_EQ(bars.size(), 49u);
    EXPECT_EQ(bars.front().x1, 12 * 49 + 39);  // drawn from 49 down to 1
    const auto tall =
        std::count_if(bars.begin(), bars.end(), [](const DrawOp& bar) { return bar.y2 == 24; });
    const auto stubs =
        std::count_if(bars.begin(), bars.end(), [](const DrawOp& bar) { return bar.y2 == 356; });
    EXPECT_EQ(tall, row.tallBars);
    EXPECT_EQ(stubs, row.stubs);
    const std::vector<DrawOp> guides = GuidesOf(picture);
    EXPECT_EQ(static_cast<long>(guides.size()), 49 - row.stubs);
    for (const DrawOp& guide : guides) {
      EXPECT_EQ(guide.x1, 41);
      EXPECT_EQ(guide.y1, guide.y2);
    }
  }
}

// Both axes and the yellow number labels under the bars, and the tick marks of the top label.
TEST(FrequencyChartWindow, AxesAndTicksOfTheFirstDraw) {
  HeadlessApp fixture(BuiltinHistory());
  fixture.Command(id_FrequencyChart);
  fixture.Command(id_FirstDraw);
  fixture.Command(id_DateAction);
  const RecordingCanvas picture = fixture.host.PaintTop();
  const auto lines = picture.Lines();
  auto has = [&](int x1, int y1, int x2, int y2, const Pen& pen) {
    return std::any_of(lines.begin(), lines.end(), [&](const DrawOp& op) {
      return op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2 && op.pen == pen;
    });
  };
  EXPECT_TRUE(has(38, 357, 630, 357, Pen{PenStyle::Solid, 3, kDarkGreen}));
  EXPECT_TRUE(has(40, 5, 40, 356, Pen{PenStyle::Solid, 3, kDarkGreen}));
  EXPECT_TRUE(has(35, 24, 39, 24, Pen{PenStyle::Solid, 1, kPurple}));  // the tick of 1
  const DrawOp* tens = picture.TextAt(12 * 49 + 35, 363);
  const DrawOp* units = picture.TextAt(12 * 49 + 35, 376);
  ASSERT_TRUE(tens && units);
  EXPECT_EQ(tens->text + units->text, "49");
  EXPECT_EQ(units->textColour, kYellow);
}

// The chart over the draws where the sum of scales and the product differ: the top label sits
// one pixel lower than the top of the tallest bars.
TEST(FrequencyChartWindow, TopTickOfElevenDrawsSitsBelowTheBars) {
  HeadlessApp fixture(RepeatedHistory(kFirstSix, 208));
  fixture.Selection().ScreenState = ss_ChartDate;
  fixture.Selection().SelectedDrawIndex = 10;
  ASSERT_TRUE(fixture.app->OpenScreen(ss_FrequencyChart, fixture.app->MainWindow()));
  const RecordingCanvas picture = fixture.host.PaintTop();
  const DrawOp* top = picture.TextAt(3, 347 - 330);
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->text, "  11");
  const std::vector<DrawOp> bars = BarsOf(picture);
  ASSERT_EQ(bars.size(), 49u);
  EXPECT_EQ(bars.back().x1, 12 * 1 + 39);
  EXPECT_EQ(bars.back().y2, 24);
}

// Counts past four digits would run the axis labels into the plot: the labels then count from
// the baseline, with the same ticks, and the caption names the baseline's count. Up to four
// digits the labels are the counts themselves, as ever.
TEST(FrequencyChartWindow, AxisLabelsFitAtAnyHistoryLength) {
  struct Row {
    const char* name;
    int draws;
    const char* caption;
    const char* baseline;
    const char* topLabel;
  };
  const Row rows[] = {
      {"four digits", 1700, "Number of Times Numbers Drawn", " 208", " 209"},
      {"five digits", 85000, "Number of Times Numbers Drawn (scale from 10408)", "   0", "   1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HeadlessApp fixture(EvenHistory(row.draws));
    fixture.Selection().ScreenState = ss_ChartDate;
    fixture.Selection().SelectedDrawIndex = row.draws - 1;
    ASSERT_TRUE(fixture.app->OpenScreen(ss_FrequencyChart, fixture.app->MainWindow()));
    const RecordingCanvas picture = fixture.host.PaintTop();
    const DrawOp* caption = picture.TextAt(50, 5);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, row.caption);
    const DrawOp* baseline = picture.TextAt(3, 355);
    ASSERT_NE(baseline, nullptr);
    EXPECT_EQ(baseline->text, row.baseline);
    std::vector<std::string> labels;
    for (const DrawOp& op : picture.Ops()) {
      if (op.kind == DrawOp::Kind::Text && op.x1 == 3 && op.y1 != 355) labels.push_back(op.text);
    }
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.back(), row.topLabel);
    for (const std::string& label : labels) EXPECT_EQ(label.size(), 4u) << label;
  }
}

}  // namespace
}  // namespace lotto::test
