// SPDX-License-Identifier: GPL-3.0-or-later
// The 'OVERDUE' Chart: the weighted segment scores, their shift and scale, the drawing (the
// chart on real Qt widgets: tests/screens_qt).
#include "screens/recent/overdue_window.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

constexpr Draw kFiller{10, 11, 12, 13, 14, 15};
constexpr Draw kHigh{44, 45, 46, 47, 48, 49};
// The score of a number never drawn: 6/49 times the weights 1 + 2 + 3 + 4 + 5.
constexpr double kNeverDrawn = 15 * 6.0 / 49.0;

TwoYearWindow FillerWindow(int highRow) {
  TwoYearWindow window;
  for (int row = 1; row <= kLatestRow; ++row) window.rows[row] = row == highRow ? kHigh : kFiller;
  return window;
}

TEST(OverdueFigures, EachDrawingLowersTheScoreByItsSegmentsStep) {
  struct Row {
    const char* name;
    int highRow;  // the one row holding 49, or 0
    int number;
    double score;
  };
  const Row cases[] = {
      {"never drawn", 0, 49, kNeverDrawn},
      {"first row of segment 1", 1, 49, kNeverDrawn - 1.0 / 104},
      {"last row of segment 1", 104, 49, kNeverDrawn - 1.0 / 104},
      {"first row of segment 2", 105, 49, kNeverDrawn - 2.0 / 52},
      {"segment 3", 170, 49, kNeverDrawn - 3.0 / 26},
      {"first row of segment 4", 183, 49, kNeverDrawn - 4.0 / 13},
      {"last row of segment 4", 196, 49, kNeverDrawn - 4.0 / 13},
      {"first row of segment 5", 197, 49, kNeverDrawn - 5.0 / 6},
      {"the latest draw", 208, 49, kNeverDrawn - 5.0 / 6},
      // 14 draws over 13 and 12 draws over 6 in the two latest segments.
      {"drawn in every draw", 0, 10, kNeverDrawn - (1 + 2 + 3 + 4 * 14.0 / 13 + 5 * 2.0)},
      {"drawn in every draw but one", 200, 10,
       kNeverDrawn - (1 + 2 + 3 + 4 * 14.0 / 13 + 5 * 11.0 / 6)},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    const NumberTable<double> scores = OverdueRawScores(FillerWindow(row.highRow));
    EXPECT_NEAR(scores[row.number], row.score, 1e-12);
    EXPECT_NEAR(scores[1], kNeverDrawn, 1e-12);
  }
}

TEST(OverdueFigures, ShiftAndScale) {
  auto scoresOf = [](double others, std::vector<std::pair<int, double>> set) {
    NumberTable<double> scores;
    for (int n = 1; n <= 49; ++n) scores[n] = others;
    for (const auto& [number, score] : set) scores[number] = score;
    return scores;
  };
  struct Row {
    const char* name;
    NumberTable<double> raw;
    double maxScore;
    int pixelsPerUnit;
    double barFactor;
    std::vector<std::pair<int, int>> heights;  // of a few numbers
    int otherHeight;                           // of the rest
  };
  const Row cases[] = {
      // Shifted up by 1: the hottest number at 0 and a span of 2.5.
      {"span 2.5", scoresOf(0.0, {{1, -1.0}, {2, 1.5}}), 2.5, 132, 33.0, {{1, 0}, {2, 328}}, 132},
      {"all equal", scoresOf(-0.5, {}), 0.0, 1, 0.25, {}, 0},
      // Equal scores that differ in the last bit: no scale from a span of rounding.
      {"equal but for rounding",
       scoresOf(-(0.1 + 0.2), {{2, -0.3}, {5, -0.3}}),
       0.0,
       1,
       0.25,
       {},
       0},
      // The shift is only for negative scores: with none, the hottest stays above 0.
      {"no negative score", scoresOf(0.5, {{3, 2.5}}), 2.5, 132, 33.0, {{3, 328}}, 64},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    const OverdueFigures figures = ScaleOverdueScores(row.raw);
    EXPECT_EQ(figures.MinScore, 0.0);
    EXPECT_NEAR(figures.MaxScore, row.maxScore, 1e-12);
    EXPECT_EQ(figures.PixelsPerUnit, row.pixelsPerUnit);
    EXPECT_EQ(figures.BarFactor, row.barFactor);
    for (int n = 1; n <= 49; ++n) {
      auto set = std::find_if(row.heights.begin(), row.heights.end(),
                              [n](const auto& entry) { return entry.first == n; });
      EXPECT_EQ(figures.BarHeights[n], set == row.heights.end() ? row.otherHeight : set->second)
          << n;
    }
  }
}

TEST(OverdueFigures, TheHistoryRatesFromZeroToNearlyTen) {
  const OverdueFigures figures = ComputeOverdueFigures(BuildTwoYearWindow(BuiltinHistory()));
  EXPECT_EQ(figures.MinScore, 0.0);
  // The number of a table's entry is its place plus 1.
  const auto hottest = std::min_element(figures.Scores.begin(), figures.Scores.end());
  EXPECT_EQ(*hottest, 0.0);
  EXPECT_EQ(figures.RatingOf(static_cast<int>(hottest - figures.Scores.begin()) + 1), 0.0);
  const auto coldest = std::max_element(figures.Scores.begin(), figures.Scores.end());
  EXPECT_EQ(*coldest, figures.MaxScore);
  const int coldNumber = static_cast<int>(coldest - figures.Scores.begin()) + 1;
  EXPECT_GE(figures.RatingOf(coldNumber), 9.0);
  EXPECT_LT(figures.RatingOf(coldNumber), 10.0);
  for (int n = 1; n <= 49; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(figures.BarHeights[n] % 4, 0);
    EXPECT_LE(figures.BarHeights[n], figures.BarHeights[coldNumber]);
  }
}

const DrawOp* FindLine(const std::vector<DrawOp>& lines, int x1, int y1, int x2, int y2) {
  auto line = std::find_if(lines.begin(), lines.end(), [&](const DrawOp& op) {
    return op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2;
  });
  return line == lines.end() ? nullptr : &*line;
}

// Every draw is 1 to 6: they score 0 after the shift and the 43 others 16 + 56/13 = 20.31,
// so PixelsPerUnit is 16, BarFactor 4 and their bars 4 trunc(81.2) = 324 pixels high.
TEST(OverdueWindow, PaintsTheRatingAxisAndBars) {
  HeadlessApp fixture(RepeatedHistory(Draw{1, 2, 3, 4, 5, 6}, 208));
  fixture.Selection().TestedNumber = 7;
  fixture.Selection().SelectedPeriod = 3;
  fixture.Command(id_OverdueChart);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_Overdue);
  EXPECT_EQ(fixture.Selection().SelectedPeriod, 1);
  const RecordingCanvas picture = fixture.host.PaintTop();
  const auto lines = picture.Lines();

  EXPECT_EQ(picture.Ops().front().pen, (Pen{PenStyle::Solid, 3, kRed}));
  for (int k = 0; k <= 10; ++k) {
    SCOPED_TRACE(k);
    const DrawOp* label = picture.TextAt(18, 347 - 33 * k);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, k < 10 ? " " + std::to_string(k) : "10");
    EXPECT_EQ(label->textColour, kDarkBlue);
    EXPECT_EQ(label->textBackground, kLightGrey);
    const DrawOp* tick = FindLine(lines, 36, 355 - 33 * k, 39, 355 - 33 * k);
    if (k == 0) {
      EXPECT_EQ(tick, nullptr);
    } else {
      ASSERT_NE(tick, nullptr);
      EXPECT_EQ(tick->pen, (Pen{PenStyle::Solid, 1, kBlue}));
    }
  }

  for (int n = 1; n <= 49; ++n) {
    SCOPED_TRACE(n);
    const int x = 12 * n + 39;
    const bool hot = n <= 6;
    EXPECT_EQ(picture.TextAt(12 * n + 35, 376)->textColour, kYellow);
    const DrawOp* bar = FindLine(lines, x, 355, x, hot ? 356 : 355 - 324);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->pen, (Pen{PenStyle::Solid, 3, kDarkRed}));
    const DrawOp* guide = FindLine(lines, 45, 355 - 325, x, 355 - 325);
    EXPECT_EQ(guide != nullptr, !hot);
    if (guide != nullptr) {
      EXPECT_EQ(guide->pen, (Pen{PenStyle::Dotted, 1, kMagenta}));
    }
  }
  const auto guides = std::count_if(lines.begin(), lines.end(), [](const DrawOp& op) {
    return op.pen.style == PenStyle::Dotted;
  });
  EXPECT_EQ(guides, 43);
}

TEST(OverdueWindow, HasOnlyItsExitButtonAndIgnoresClicks) {
  HeadlessApp fixture(BuiltinHistory());
  fixture.Command(id_OverdueChart);
  TMainWindow& screen = fixture.app->TopWindow();
  ASSERT_EQ(screen.Buttons().size(), 1u);
  EXPECT_EQ(screen.Buttons()[0].id, id_Exit);
  EXPECT_EQ(screen.Buttons()[0].caption, "Exit");
  EXPECT_EQ(screen.Buttons()[0].rect, (Rect{7, 395, 632, 435}));
  fixture.host.PaintTop();
  fixture.app->LeftButtonDown(200, 200);
  EXPECT_TRUE(fixture.host.PendingRects(screen).empty());
  fixture.Command(id_Exit);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_Main);
}

}  // namespace
}  // namespace lotto::test
