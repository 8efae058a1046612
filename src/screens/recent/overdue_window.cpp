// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/recent/overdue_window.h"

#include "app/bar_chart.h"
#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/figure_words.h"

namespace lotto {
namespace {

// Segment p runs from PeriodStart[p] up to the next period's start, over PeriodHalfLength[p].
constexpr bool SegmentsFollowThePeriods() {
  for (int p = 1; p <= 5; ++p) {
    const OverdueSegment& segment = kOverdueSegments[static_cast<std::size_t>(p - 1)];
    if (segment.firstRow != PeriodStart[p] || segment.lastRow != PeriodStart[p + 1] - 1 ||
        segment.divisor != PeriodHalfLength[p] || segment.weight != p) {
      return false;
    }
  }
  return true;
}
static_assert(SegmentsFollowThePeriods());

constexpr int kTallestBar = 331;
constexpr int kHighestRating = 10;
constexpr double kExpectedFrequency = static_cast<double>(kNumbersPerDraw) / kHighestNumber;
// Scores differ by multiples of 1/312 at the least, so a smaller span is rounding of equal
// scores; dividing by it would overflow PixelsPerUnit.
constexpr double kZeroSpan = 1e-6;
constexpr Colour kNumberLabelColour = kYellow;
// 0 at the baseline to 10 at y 25; the 0 has no tick.
constexpr ScaleStyle kRatingStyle{.labelX = 18,
                                  .labelWidth = 2,
                                  .textColour = kDarkBlue,
                                  .tickColour = kBlue,
                                  .labelledTickLeft = 36,
                                  .plainTickLeft = 36,
                                  .tickRight = 39,
                                  .tickAtBaseline = false};
// The leaders run one pixel above the bars' tops.
constexpr BarStyle kBarStyle{
    .bar = kDarkRed, .leader = kMagenta, .leaderLeft = 45, .leaderRaise = 1};

std::vector<ScaleMark> RatingMarks() {
  std::vector<ScaleMark> marks;
  for (int k = 0; k <= kHighestRating; ++k) marks.push_back({kRatingPixels * k, k, true});
  return marks;
}

NumberTable<NumberBar> BarsOf(const OverdueFigures& figures) {
  NumberTable<NumberBar> bars;
  for (int n = 1; n <= kHighestNumber; ++n) {
    bars[n] = {.height = figures.BarHeights[n], .leader = figures.BarHeights[n] > 0};
  }
  return bars;
}

}  // namespace

NumberTable<double> OverdueRawScores(const TwoYearWindow& window) {
  NumberTable<double> scores;
  for (const OverdueSegment& segment : kOverdueSegments) {
    NumberTable<int> counts;
    for (int row = segment.firstRow; row <= segment.lastRow; ++row) {
      for (auto number : window.Row(row)) {
        if (IsLotteryNumber(number)) ++counts[number];
      }
    }
    for (int n = 1; n <= kHighestNumber; ++n) {
      const double frequency = static_cast<double>(counts[n]) / segment.divisor;
      scores[n] -= segment.weight * (frequency - kExpectedFrequency);
    }
  }
  return scores;
}

OverdueFigures ScaleOverdueScores(const NumberTable<double>& rawScores) {
  OverdueFigures figures;
  figures.Scores = rawScores;
  figures.MinScore = 0.0;
  figures.MaxScore = -200.0;
  for (int n = 1; n <= kHighestNumber; ++n) {
    if (figures.Scores[n] < figures.MinScore) figures.MinScore = figures.Scores[n];
    if (figures.Scores[n] > figures.MaxScore) figures.MaxScore = figures.Scores[n];
  }
  if (figures.MinScore < 0.0) {
    figures.MaxScore -= figures.MinScore;
    for (int n = 1; n <= kHighestNumber; ++n) figures.Scores[n] -= figures.MinScore;
    figures.MinScore = 0.0;
  }
  const double span = figures.MaxScore - figures.MinScore;
  figures.PixelsPerUnit = span < kZeroSpan ? 1 : static_cast<int>(kTallestBar / span);
  if (figures.PixelsPerUnit == 0) figures.PixelsPerUnit = 1;
  figures.BarFactor = figures.PixelsPerUnit * 0.25;
  for (int n = 1; n <= kHighestNumber; ++n) {
    figures.BarHeights[n] = 4 * static_cast<int>(figures.Scores[n] * figures.BarFactor);
  }
  return figures;
}

OverdueFigures ComputeOverdueFigures(const TwoYearWindow& window) {
  return ScaleOverdueScores(OverdueRawScores(window));
}

TOverdueWindow::TOverdueWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title)
    : TMainWindow(app, &owner, title) {
  Selection().ScreenState = ss_Overdue;
  AddButton(id_Exit, "Exit", 7, 395, 625, 40);
  Selection().SelectedPeriod = 1;
}

AccessibleFigures TOverdueWindow::Figures() const {
  const OverdueFigures figures = ComputeOverdueFigures(State().twoYearWindow);
  AccessibleFigures list;
  list.name = "'OVERDUE' rating of every number, from 0 (hot) to 10 (cold)";
  for (int n = 1; n <= kHighestNumber; ++n) {
    list.Add(std::to_string(n) + ": rating " + FixedText(figures.RatingOf(n), 2), FigureRole::Value,
             NumberColumnRect(n));
  }
  return list;
}

void TOverdueWindow::Paint(Canvas& canvas) {
  const OverdueFigures figures = ComputeOverdueFigures(State().twoYearWindow);
  canvas.SetTextBackground(kLightGrey);
  DrawFilledScreenFrame(canvas, kRed);
  DrawNumberAxes(canvas, [](int) { return kNumberLabelColour; });
  DrawScaleMarks(canvas, RatingMarks(), kRatingStyle);
  DrawNumberBars(canvas, BarsOf(figures), kBarStyle);
}

}  // namespace lotto
