// SPDX-License-Identifier: GPL-3.0-or-later
// The Trend Graph: its span, end and points on the built-in history and a fixture that leaves the
// window, its picture, the number commands and the way there and back from the graph's date
// screen.
#include "screens/dated/trend_graph_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/command_ids.h"
#include "app/drawing.h"
#include "data/builtin_history.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

constexpr Draw kFirstSix{1, 2, 3, 4, 5, 6};
constexpr Rect kWorkArea{3, 3, 637, 394};

TEST(TrendGraphFigures, SpanEndAndPointsOfTheBuiltInHistory) {
  struct Row {
    const char* name;
    int from;
    int span, endIndex;
    std::size_t points;
  };
  const Row rows[] = {
      {"first draw", 0, 1017, 599, 600},
      {"one more than 600 left", 416, 601, 1015, 600},
      {"exactly 600 left", 417, 600, 1016, 600},
      {"latest draw", 1016, 1, 1016, 1},
  };
  const DrawHistory history = BuiltinHistory();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TrendFigures figures = ComputeTrendFigures(history.Archive(), 1, row.from);
    EXPECT_EQ(figures.Span, row.span);
    EXPECT_EQ(figures.EndIndex, row.endIndex);
    ASSERT_EQ(figures.Points.size(), row.points);
    EXPECT_EQ(figures.Points.front().x, 8);
    EXPECT_EQ(figures.Points.back().x, 7 + static_cast<int>(row.points));
    // The first point is one step from the zero line: down 1, or up 7.17 to 212.
    const int first = figures.Points.front().y;
    EXPECT_TRUE(first == 221 || first == 212) << first;
  }
}

TEST(TrendGraphFigures, NumberOneFromTheFirstDraw) {
  const TrendFigures figures = ComputeTrendFigures(BuiltinHistory().Archive(), 1, 0);
  ASSERT_EQ(figures.Points.size(), 600u);
  const std::vector<TrendPoint> start(figures.Points.begin(), figures.Points.begin() + 4);
  EXPECT_EQ(start, (std::vector<TrendPoint>{{8, 221}, {9, 222}, {10, 223}, {11, 215}}));
  EXPECT_EQ(figures.Points.back(), (TrendPoint{607, 76}));
}

// A number in every draw climbs 7.17 a draw, far above the window; the line is not held back and
// its levels are truncated toward zero once they turn negative.
TEST(TrendGraphFigures, ALineThatLeavesTheWindow) {
  const TrendFigures figures = ComputeTrendFigures(RepeatedHistory(kFirstSix, 700).Archive(), 3, 0);
  ASSERT_EQ(figures.Points.size(), 600u);
  EXPECT_EQ(figures.Points[29], (TrendPoint{37, 4}));          // 220 - 30 * 7.17 = 4.9
  EXPECT_EQ(figures.Points[30], (TrendPoint{38, -2}));         // -2.27
  EXPECT_EQ(figures.Points.back(), (TrendPoint{607, -4082}));  // 220 - 600 * 7.17
}

TEST(TrendGraphFigures, StartOutsideTheArchiveIsBroughtWithinIt) {
  const DrawHistory history = BuiltinHistory();
  const TrendFigures late = ComputeTrendFigures(history.Archive(), 1, 2000);
  EXPECT_EQ(late.Span, 1);
  EXPECT_EQ(late.EndIndex, 1016);
  EXPECT_EQ(late.Points.size(), 1u);
  const TrendFigures early = ComputeTrendFigures(history.Archive(), 1, -5);
  EXPECT_EQ(early.Span, 1017);
  EXPECT_EQ(early.Points, ComputeTrendFigures(history.Archive(), 1, 0).Points);
}

std::vector<DrawOp> TrendLineOf(const RecordingCanvas& picture) {
  std::vector<DrawOp> line;
  for (const DrawOp& op : picture.Lines()) {
    if (op.pen == Pen{PenStyle::Solid, 4, kRed}) line.push_back(op);
  }
  return line;
}

const std::string& TextAt(const RecordingCanvas& picture, int x, int y) {
  static const std::string kNone = "(nothing)";
  const DrawOp* op = picture.TextAt(x, y);
  return op == nullptr ? kNone : op->text;
}

// Opened from the graph's date screen after moving the selection there, as a user would.
TEST(TrendGraphWindow, PaintsTheGraphFromTheSelectedDraw) {
  struct Row {
    const char* name;
    std::vector<int> moves;
    int index;
    const char* spanText;
    const char* fromText;
    const char* toText;
    std::size_t segments;
  };
  const Row rows[] = {
      {"first draw",
       {},
       0,
       "600  Draws",
       "Saturday November  5, 1983",
       "Saturday  February 27, 1993",
       600},
      {"index 416",
       {cm_Forward200, cm_Forward200, id_EightDrawsAhead, id_EightDrawsAhead},
       416,
       "600  Draws",
       "Wednesday May 29, 1991",
       "Saturday  February 22, 1997",
       600},
      {"index 417",
       {cm_Forward200, cm_Forward200, id_EightDrawsAhead, id_EightDrawsAhead, id_OneDrawAhead},
       417,
       "600  Draws",
       "Saturday June  1, 1991",
       "Wednesday  February 26, 1997",
       600},
      {"latest draw",
       {id_LastDraw},
       1016,
       "1 Draw",
       "Wednesday February 26, 1997",
       "Wednesday  February 26, 1997",
       1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HeadlessApp fixture(BuiltinHistory());
    fixture.Command(id_ArchivesTrend);
    fixture.host.PaintTop();
    for (int move : row.moves) fixture.Command(move);
    ASSERT_EQ(fixture.Selection().SelectedDrawIndex, row.index);
    fixture.Command(id_DateAction);
    ASSERT_EQ(fixture.Selection().ScreenState, ss_TrendGraph);
    EXPECT_EQ(fixture.app->TopWindow().Title(), "Trend Graph");
    const RecordingCanvas picture = fixture.host.PaintTop();

    EXPECT_EQ(TextAt(picture, 10, 5), row.spanText);
    EXPECT_EQ(TextAt(picture, 140, 5), row.fromText);
    EXPECT_EQ(TextAt(picture, 140, 20), row.toText);
    EXPECT_EQ(picture.TextAt(140, 20)->textColour, kPurple);
    const std::vector<DrawOp> line = TrendLineOf(picture);
    ASSERT_EQ(line.size(), row.segments);
    EXPECT_EQ(line.front().x1, 7);
    EXPECT_EQ(line.front().y1, 220);
    EXPECT_EQ(line.back().x2, 7 + static_cast<int>(row.segments));
    EXPECT_EQ(picture.Ops().back().pen, (Pen{PenStyle::Solid, 4, kRed}));  // drawn last
  }
}

TEST(TrendGraphWindow, CaptionsGridAndLabels) {
  HeadlessApp fixture(BuiltinHistory());
  fixture.Command(id_ArchivesTrend);
  fixture.host.PaintTop();
  fixture.Command(id_DateAction);
  const RecordingCanvas picture = fixture.host.PaintTop();

  const DrawOp& frame = picture.Ops().front();
  EXPECT_EQ(frame.kind, DrawOp::Kind::Rectangle);
  EXPECT_EQ(frame.pen, (Pen{PenStyle::Solid, 3, kRed}));
  EXPECT_EQ(frame.brush, kLightGrey);

  struct Expected {
    int x, y;
    const char* text;
    Colour colour;
  };
  const Expected texts[] = {
      {500, 5, "Tested Number:", kDarkBlue},
      {94, 5, "From:", kDarkBlue},
      {111, 20, "To:", kDarkBlue},
      {10, 5, "600  Draws", kPurple},
      {610, 5, " 1", kBlue},
      {624, 212, "0", kBlue},
      {613, 194, "+ 1", kBlue},
      {616, 230, "- 1", kBlue},
      {613, 50, "+ 9", kBlue},
      {616, 374, "- 9", kBlue},
  };
  for (const Expected& text : texts) {
    SCOPED_TRACE(text.text);
    const DrawOp* op = picture.TextAt(text.x, text.y);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->text, text.text);
    EXPECT_EQ(op->textColour, text.colour);
    EXPECT_EQ(op->textBackground, kLightGrey);
  }

  const auto lines = picture.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const DrawOp& op) {
    return op.x1 == 10 && op.y1 == 220 && op.x2 == 610 && op.y2 == 220 &&
           op.pen == Pen{PenStyle::Solid, 1, kBlue};
  }));
  std::vector<int> gridYs;
  for (const DrawOp& op : lines) {
    if (op.pen == Pen{PenStyle::Dotted, 1, kYellow} && op.x1 == 8 && op.x2 == 610) {
      gridYs.push_back(op.y1);
    }
  }
  std::sort(gridYs.begin(), gridYs.end());
  EXPECT_EQ(gridYs, (std::vector<int>{58, 76, 94, 112, 130, 148, 166, 184, 202, 238, 256, 274, 292,
                                      310, 328, 346, 364, 382}));
}

// "Number DN" at 1 selects 49, "Number UP" at 49 selects 1, the menu picks any number; each
// repaints the work area for the new number over the same dates.
TEST(TrendGraphWindow, NumberCommandsRepaintForTheNewNumber) {
  struct Row {
    const char* name;
    int command;
    int number;
  };
  const Row rows[] = {
      {"Number DN from 1", id_NumberDown, 49},
      {"Number UP from 49", id_NumberUp, 1},
      {"menu 17", cm_NumberFirst + 16, 17},
  };
  HeadlessApp fixture(BuiltinHistory());
  fixture.Command(id_ArchivesTrend);
  fixture.host.PaintTop();
  fixture.Command(id_DateAction);
  const std::vector<Draw>& archive = fixture.app->State().history.Archive();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fixture.host.PaintTop();
    fixture.Command(row.command);
    EXPECT_EQ(fixture.Selection().TestedNumber, row.number);
    EXPECT_EQ(fixture.host.PendingRects(fixture.app->TopWindow()), (std::vector<Rect>{kWorkArea}));
    const RecordingCanvas picture = fixture.host.PaintTop();
    EXPECT_EQ(TextAt(picture, 610, 5), IntText(row.number, 2));
    EXPECT_EQ(TextAt(picture, 140, 5), "Saturday November  5, 1983");
    EXPECT_EQ(TextAt(picture, 140, 20), "Saturday  February 27, 1993");
    const std::vector<DrawOp> line = TrendLineOf(picture);
    const TrendPoint last = ComputeTrendFigures(archive, row.number, 0).Points.back();
    ASSERT_EQ(line.size(), 600u);
    EXPECT_EQ((TrendPoint{line.back().x2, line.back().y2}), last);
  }
}

}  // namespace
}  // namespace lotto::test
