// SPDX-License-Identifier: GPL-3.0-or-later
// The Conjunction Analyzer: its counts and scale on small fixture windows, its drawing, the
// clicks that pick the tested number (the screen on real Qt widgets: tests/screens_qt).
#include "screens/recent/conjunction_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "app/command_ids.h"
#include "app/drawing.h"
#include "data/builtin_history.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

constexpr Draw kFiller{10, 11, 12, 13, 14, 15};

Draw DrawOf(std::initializer_list<int> numbers) {
  Draw draw{};
  std::size_t i = 0;
  for (int n : numbers) draw[i++] = static_cast<std::uint8_t>(n);
  return draw;
}

// Every row the filler draw, then the given rows put in place.
TwoYearWindow WindowWithRows(const std::vector<std::pair<int, Draw>>& rows) {
  TwoYearWindow window;
  for (int row = 1; row <= kLatestRow; ++row) window.rows[row] = kFiller;
  for (const auto& [row, draw] : rows) window.rows[row] = draw;
  return window;
}

// Rows from row 1 on that hold the tested number and give each other number the wanted count
// of shared draws; the rest of the window never holds the tested number.
TwoYearWindow WindowWithConjunctions(int tested, NumberTable<int> wanted) {
  TwoYearWindow window;
  int row = 1;
  for (; row <= kLatestRow; ++row) {
    Draw draw{};
    draw[0] = static_cast<std::uint8_t>(tested);
    int filled = 1;
    while (filled < 6) {
      int best = 0;
      for (int n = 1; n <= 49; ++n) {
        if (n != tested && wanted[n] > 0 && !DrawContains(draw, n) &&
            (best == 0 || wanted[n] > wanted[best])) {
          best = n;
        }
      }
      if (best == 0) break;
      draw[filled++] = static_cast<std::uint8_t>(best);
      --wanted[best];
    }
    if (filled == 1) break;
    window.rows[row] = draw;
  }
  const Draw filler = tested >= 10 && tested <= 15 ? DrawOf({1, 2, 3, 4, 5, 6}) : kFiller;
  for (; row <= kLatestRow; ++row) window.rows[row] = filler;
  return window;
}

NumberTable<int> CountsOf(int tested, int others, std::vector<std::pair<int, int>> set) {
  NumberTable<int> counts;
  for (int n = 1; n <= 49; ++n) counts[n] = n == tested ? 0 : others;
  for (const auto& [number, count] : set) counts[number] = count;
  return counts;
}

TEST(ConjunctionFigures, CountsSharedDrawsAndTheTestedNumbersDraws) {
  // Period 5 is rows 197 to 208. Number 7 is in one of them, 20 in all, 49 in none; 8 is in
  // every row of period 1 outside period 5.
  std::vector<std::pair<int, Draw>> rows;
  for (int row = 197; row <= 208; ++row) rows.push_back({row, DrawOf({20, 21, 22, 23, 24, 25})});
  rows[3].second = DrawOf({7, 20, 30, 31, 32, 33});  // row 200
  for (int row = 1; row < 197; ++row) rows.push_back({row, DrawOf({8, 10, 11, 12, 13, 14})});
  const TwoYearWindow window = WindowWithRows(rows);

  struct Row {
    const char* name;
    int tested, period;
    int drawnCount;
    std::vector<std::pair<int, int>> nonZero;  // the other numbers' counts that are not 0
    int maxCount, minCount, pixelsPerDraw;
  };
  const Row cases[] = {
      {"drawn once", 7, 5, 1, {{20, 1}, {30, 1}, {31, 1}, {32, 1}, {33, 1}}, 1, 0, 317},
      {"drawn in every draw",
       20,
       5,
       12,
       {{21, 11},
        {22, 11},
        {23, 11},
        {24, 11},
        {25, 11},
        {7, 1},
        {30, 1},
        {31, 1},
        {32, 1},
        {33, 1}},
       11,
       0,
       28},
      {"never drawn", 49, 5, 0, {}, 1, 0, 317},
      {"drawn in the longer period only",
       8,
       1,
       196,
       {{10, 196}, {11, 196}, {12, 196}, {13, 196}, {14, 196}},
       196,
       0,
       1},
      {"not in the period", 8, 5, 0, {}, 1, 0, 317},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    const ConjunctionFigures figures = ComputeConjunctionFigures(window, row.tested, row.period);
    EXPECT_EQ(figures.DrawnCount, row.drawnCount);
    EXPECT_EQ(figures.Counts, CountsOf(row.tested, 0, row.nonZero));
    EXPECT_EQ(figures.MaxCount, row.maxCount);
    EXPECT_EQ(figures.MinCount, row.minCount);
    EXPECT_EQ(figures.PixelsPerDraw, row.pixelsPerDraw);
  }
}

TEST(ConjunctionFigures, ScaleAndLabels) {
  struct Row {
    const char* name;
    int minCount, maxCount;
    int pixelsPerDraw, labelStep;
    std::vector<CountLabel> labels;  // the first few; all of them when `allLabels`
    std::size_t labelCount;
  };
  std::vector<CountLabel> ninePositions;
  for (int k = 1; k <= 9; ++k) ninePositions.push_back({35 * k, k});
  const Row cases[] = {
      {"a span of one", 0, 1, 317, 1, {{317, 1}}, 1},
      {"counts 1 to 4", 1, 4, 105, 1, {{105, 2}, {210, 3}, {315, 4}}, 3},
      // The loop reaches k = 10 (pos 350), which is too high for a label.
      {"counts 0 to 9", 0, 9, 35, 1, ninePositions, 9},
      // Multiples of 3 only, and none from pos 340 up: 3, 6, ..., 48.
      {"counts 2 to 42", 2, 42, 7, 3, {{7, 3}, {28, 6}, {49, 9}}, 16},
      // Every other number drawn 5 times with the tested one: the span is taken as 1.
      {"all the same", 5, 5, 317, 1, {{317, 6}}, 1},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    const int tested = 49;
    NumberTable<int> wanted = CountsOf(tested, row.minCount, {{1, row.maxCount}});
    const ConjunctionFigures figures =
        ComputeConjunctionFigures(WindowWithConjunctions(tested, wanted), tested, 1);
    // The builder pads its last row with zeros, so compare the numbers 1 to 49 only.
    ASSERT_TRUE(std::equal(wanted.begin(), wanted.end(), figures.Counts.begin()));
    EXPECT_EQ(figures.MinCount, row.minCount);
    EXPECT_EQ(figures.MaxCount, row.maxCount);
    EXPECT_EQ(figures.PixelsPerDraw, row.pixelsPerDraw);
    EXPECT_EQ(figures.LabelStep, row.labelStep);

    const std::vector<CountLabel> labels = ConjunctionScaleLabels(figures);
    ASSERT_EQ(labels.size(), row.labelCount);
    for (std::size_t i = 0; i < row.labels.size(); ++i) {
      EXPECT_EQ(labels[i].pos, row.labels[i].pos) << i;
      EXPECT_EQ(labels[i].value, row.labels[i].value) << i;
    }
    EXPECT_LT(labels.back().pos, 340);
  }
}

TEST(ConjunctionFigures, EveryPeriodOfTheHistoryCountsFiveOthersPerDraw) {
  const TwoYearWindow window = BuildTwoYearWindow(BuiltinHistory());
  for (int period = 1; period <= 5; ++period) {
    for (int tested : {1, 25, 49}) {
      SCOPED_TRACE(::testing::Message() << "period " << period << ", number " << tested);
      const ConjunctionFigures figures = ComputeConjunctionFigures(window, tested, period);
      int drawn = 0;
      for (int row = PeriodStart[period]; row <= kLatestRow; ++row) {
        drawn += DrawContains(window.Row(row), tested) ? 1 : 0;
      }
      EXPECT_EQ(figures.DrawnCount, drawn);
      EXPECT_EQ(figures.Counts[tested], 0);
      EXPECT_EQ(std::accumulate(figures.Counts.begin(), figures.Counts.end(), 0), 5 * drawn);
      EXPECT_LE((figures.MaxCount - figures.MinCount) * figures.PixelsPerDraw, 317);
    }
  }
}

// The screen opened over a fixture window with the given tested number.
struct OpenScreen {
  explicit OpenScreen(const TwoYearWindow& window, int tested) : fixture(BuiltinHistory()) {
    fixture.app->State().twoYearWindow = window;
    fixture.Selection().TestedNumber = tested;
    fixture.Command(id_ConjunctionAnalyses);
  }
  RecordingCanvas Paint() { return fixture.host.PaintTop(); }
  void Click(int x, int y) { fixture.app->LeftButtonDown(x, y); }
  bool RepaintPending() { return !fixture.host.PendingRects(fixture.app->TopWindow()).empty(); }
  HeadlessApp fixture;
};

const DrawOp* BarOf(const std::vector<DrawOp>& lines, int number) {
  auto bar = std::find_if(lines.begin(), lines.end(), [&](const DrawOp& op) {
    return op.x1 == 12 * number + 39 && op.x2 == op.x1 && op.y1 == 355 && op.pen.width == 3;
  });
  return bar == lines.end() ? nullptr : &*bar;
}

// The top of the number's bar, or -1 when it has none.
int BarTopOf(const std::vector<DrawOp>& lines, int number) {
  const DrawOp* bar = BarOf(lines, number);
  return bar == nullptr ? -1 : bar->y2;
}

std::vector<DrawOp> GuidesOf(const RecordingCanvas& picture) {
  std::vector<DrawOp> guides;
  for (const DrawOp& op : picture.Lines()) {
    if (op.pen.style == PenStyle::Dotted) guides.push_back(op);
  }
  return guides;
}

void ExpectText(const RecordingCanvas& picture, int x, int y, const std::string& text,
                Colour colour) {
  SCOPED_TRACE(text);
  const DrawOp* op = picture.TextAt(x, y);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->text, text);
  EXPECT_EQ(op->textColour, colour);
  EXPECT_EQ(op->textBackground, kLightGrey);
}

// Number 7 shares 4 draws with 1, 2 with 2..5 and 1 with every other number: counts 1 to 4.
TEST(ConjunctionWindow, PaintsHeaderScaleAndBars) {
  NumberTable<int> wanted = CountsOf(7, 1, {{1, 4}, {2, 2}, {3, 2}, {4, 2}, {5, 2}});
  const TwoYearWindow window = WindowWithConjunctions(7, wanted);
  OpenScreen screen(window, 7);
  const RecordingCanvas picture = screen.Paint();
  const int drawn = ComputeConjunctionFigures(window, 7, 1).DrawnCount;

  ExpectText(picture, 230, 5, "Past 2 Years - 208 Draws", kDarkRed);
  ExpectText(picture, 420, 5, "Number:", kPurple);
  ExpectText(picture, 480, 5, " 7", kYellow);
  ExpectText(picture, 510, 5, "Drawn:", kPurple);
  ExpectText(picture, 558, 5, IntText(drawn, 3), kYellow);
  ExpectText(picture, 590, 5, "Times", kPurple);

  // The count axis: 2, 3 and 4 at 105-pixel steps with their ticks, the baseline 1 at y 348.
  ExpectText(picture, 8, 347 - 105, "  2", kPurple);
  ExpectText(picture, 8, 347 - 210, "  3", kPurple);
  ExpectText(picture, 8, 347 - 315, "  4", kPurple);
  ExpectText(picture, 8, 348, "  1", kPurple);
  const auto lines = picture.Lines();
  for (int pos : {105, 210, 315}) {
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [&](const DrawOp& op) {
                             return op.x1 == 36 && op.x2 == 40 && op.y1 == 355 - pos &&
                                    op.y2 == op.y1 && op.pen == Pen{PenStyle::Solid, 1, kPurple};
                           }),
              lines.end())
        << pos;
  }

  // The tested number's label is yellow and it has no bar; the others are dark red.
  ExpectText(picture, 12 * 7 + 35, 376, "7", kYellow);
  ExpectText(picture, 12 * 8 + 35, 376, "8", kDarkRed);
  ExpectText(picture, 12 * 49 + 35, 363, "4", kDarkRed);
  EXPECT_EQ(BarOf(lines, 7), nullptr);
  ASSERT_NE(BarOf(lines, 1), nullptr);
  EXPECT_EQ(BarOf(lines, 1)->pen, (Pen{PenStyle::Solid, 3, kDarkBlue}));
  EXPECT_EQ(BarTopOf(lines, 1), 355 - 315);
  EXPECT_EQ(BarTopOf(lines, 2), 355 - 105);
  EXPECT_EQ(BarTopOf(lines, 30), 356);  // a count at the baseline is a stub

  // Guides from the count axis to the tops of 1 to 5 only.
  const std::vector<DrawOp> guides = GuidesOf(picture);
  ASSERT_EQ(guides.size(), 5u);
  EXPECT_EQ(guides.back().x1, 44);
  EXPECT_EQ(guides.back().x2, 12 * 1 + 39);
  EXPECT_EQ(guides.back().y1, 355 - 315);
  EXPECT_EQ(guides.back().pen.colour, kMagenta);
}

TEST(ConjunctionWindow, HeaderAndScaleOfTheEdgeCases) {
  std::vector<std::pair<int, Draw>> rows;
  for (int row = 197; row <= 208; ++row) rows.push_back({row, DrawOf({20, 21, 22, 23, 24, 25})});
  rows[0].second = DrawOf({7, 20, 30, 31, 32, 33});
  const TwoYearWindow window = WindowWithRows(rows);
  NumberTable<int> sameCounts = CountsOf(49, 3, {});

  struct Row {
    const char* name;
    TwoYearWindow window;
    int tested, period;
    const char* drawnText;
    const char* timeText;
    const char* baselineLabel;
    const char* topLabel;  // the one label above the baseline, at pos 317
    std::size_t guides;
  };
  const Row cases[] = {
      {"never drawn", window, 49, 5, "  0", "Times", "  0", "  1", 0},
      {"drawn once", window, 7, 5, "  1", "Time", "  0", "  1", 5},
      {"all the same", WindowWithConjunctions(49, sameCounts), 49, 1, " 29", "Times", "  3", "  4",
       0},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    OpenScreen screen(row.window, row.tested);
    screen.fixture.Command(id_Period2Years + row.period - 1);
    const RecordingCanvas picture = screen.Paint();
    ExpectText(picture, 558, 5, row.drawnText, kYellow);
    ExpectText(picture, 590, 5, row.timeText, kPurple);
    ExpectText(picture, 8, 348, row.baselineLabel, kPurple);
    ExpectText(picture, 8, 30, row.topLabel, kPurple);
    const auto texts = picture.Texts();
    const auto scaleTexts =
        std::count_if(texts.begin(), texts.end(), [](const DrawOp& op) { return op.x1 == 8; });
    EXPECT_EQ(scaleTexts, 2);
    EXPECT_EQ(GuidesOf(picture).size(), row.guides);
    if (row.guides == 0) {
      for (int n = 1; n <= 49; ++n) {
        if (n == row.tested) continue;
        EXPECT_EQ(BarTopOf(picture.Lines(), n), 356) << n;
      }
    }
  }
}

TEST(ConjunctionWindow, PeriodButtonsKeepTheTestedNumber) {
  std::vector<std::pair<int, Draw>> rows{{10, DrawOf({7, 40, 41, 42, 43, 44})},
                                         {200, DrawOf({7, 20, 30, 31, 32, 33})}};
  OpenScreen screen(WindowWithRows(rows), 7);
  EXPECT_EQ(screen.fixture.Selection().ScreenState, ss_Conjunction);
  EXPECT_EQ(screen.fixture.Selection().SelectedPeriod, 1);
  ExpectText(screen.Paint(), 558, 5, "  2", kYellow);

  screen.fixture.Command(id_Period6Weeks);
  EXPECT_TRUE(screen.RepaintPending());
  const RecordingCanvas picture = screen.Paint();
  ExpectText(picture, 230, 5, "Past 6 Weeks - 12 Draws", kDarkRed);
  ExpectText(picture, 480, 5, " 7", kYellow);
  ExpectText(picture, 558, 5, "  1", kYellow);
  EXPECT_EQ(BarTopOf(picture.Lines(), 40), 356);  // shared only outside the six weeks
  EXPECT_EQ(BarTopOf(picture.Lines(), 30), 355 - 317);
}

TEST(ConjunctionWindow, ClicksPickTheNumberUnderThem) {
  struct Row {
    const char* name;
    int x, y;
    int number;  // 20, the number before the click, when the click is ignored
  };
  const Row cases[] = {
      {"left edge of 1", 45, 200, 1},
      {"right edge of 1", 56, 200, 1},
      {"left edge of 2", 57, 200, 2},
      {"right edge of 49", 632, 200, 49},
      {"left of the bars", 44, 200, 20},
      {"right of the bars", 633, 200, 20},
      {"top edge", 300, 31, 22},
      {"above the chart", 300, 30, 20},
      {"bottom edge", 300, 392, 22},
      {"on the buttons", 300, 393, 20},
      {"on a digit label", 12 * 9 + 39, 370, 9},
  };
  const TwoYearWindow window = BuildTwoYearWindow(BuiltinHistory());
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    OpenScreen screen(window, 20);
    screen.Paint();
    screen.Click(row.x, row.y);
    const bool accepted = row.number != 20;
    EXPECT_EQ(screen.RepaintPending(), accepted);
    const RecordingCanvas picture = screen.Paint();
    EXPECT_EQ(screen.fixture.Selection().TestedNumber, row.number);
    ExpectText(picture, 480, 5, IntText(row.number, 2), kYellow);
    ExpectText(picture, 12 * row.number + 35, 376, IntText(row.number, 2).substr(1), kYellow);
  }
}

// A click stays pending: each repaint applies it again until a click outside the chart drops
// it, and a fresh window starts without one.
TEST(ConjunctionWindow, PendingClickLastsUntilAClickOutsideOrANewWindow) {
  OpenScreen screen(BuildTwoYearWindow(BuiltinHistory()), 20);
  SelectionState& selection = screen.fixture.Selection();
  screen.Click(57, 200);
  screen.Paint();
  ASSERT_EQ(selection.TestedNumber, 2);

  selection.TestedNumber = 30;
  screen.Paint();
  EXPECT_EQ(selection.TestedNumber, 2);

  screen.Click(10, 10);
  EXPECT_FALSE(screen.RepaintPending());
  selection.TestedNumber = 30;
  screen.Paint();
  EXPECT_EQ(selection.TestedNumber, 30);

  screen.Click(57, 200);
  screen.Paint();
  screen.fixture.Command(id_Exit);
  EXPECT_EQ(selection.ScreenState, ss_Main);
  EXPECT_EQ(selection.TestedNumber, 2);
  selection.TestedNumber = 30;
  screen.fixture.Command(id_ConjunctionAnalyses);
  screen.Paint();
  EXPECT_EQ(selection.TestedNumber, 30);
}

}  // namespace
}  // namespace lotto::test
