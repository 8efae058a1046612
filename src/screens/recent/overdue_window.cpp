#include "screens/recent/overdue_window.h"

#include "app/command_ids.h"
#include "app/drawing.h"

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

constexpr int kBaselineY = 355;
constexpr int kTallestBar = 331;
constexpr int kHighestRating = 10;
constexpr double kExpectedFrequency = 6.0 / 49.0;
// Scores differ by multiples of 1/312 at the least, so a smaller span is rounding of equal
// scores; dividing by it would overflow PixelsPerUnit.
constexpr double kZeroSpan = 1e-6;
constexpr Colour kNumberLabelColour = kYellow;
constexpr Colour kRatingLabelColour = kDarkBlue;
constexpr Colour kTickColour = kBlue;
constexpr Colour kBarColour = kDarkRed;
constexpr Colour kGuideColour = kMagenta;

void DrawAxes(Canvas& canvas) {
  DrawNumberAxes(canvas, [](int) { return kNumberLabelColour; });
}

// 0 at the baseline to 10 at y 25; the 0 has no tick.
void DrawRatingAxis(Canvas& canvas) {
  canvas.SetTextColour(kRatingLabelColour);
  for (int k = 0; k <= kHighestRating; ++k) {
    canvas.Text(18, 347 - kRatingPixels * k, IntText(k, 2));
    if (k == 0) continue;
    const int tickY = kBaselineY - kRatingPixels * k;
    DrawLine(canvas, 36, tickY, 39, tickY, PenStyle::Solid, 1, kTickColour);
  }
}

// From 49 down to 1, so a lower number's bar is drawn over the guides of higher numbers.
void DrawBars(Canvas& canvas, const OverdueFigures& figures) {
  for (int n = 49; n >= 1; --n) {
    const int x = NumberBarX(n);
    const int top = NumberBarTop(figures.BarHeights[static_cast<std::size_t>(n)]);
    DrawLine(canvas, x, kBaselineY, x, top, PenStyle::Solid, 3, kBarColour);
    if (top < kBaselineY) {
      DrawLine(canvas, 45, top - 1, x, top - 1, PenStyle::Dotted, 1, kGuideColour);
    }
  }
}

}  // namespace

std::array<double, 50> OverdueRawScores(const TwoYearWindow& window) {
  std::array<double, 50> scores{};
  for (const OverdueSegment& segment : kOverdueSegments) {
    std::array<int, 50> counts{};
    for (int row = segment.firstRow; row <= segment.lastRow; ++row) {
      for (auto number : window.Row(row)) ++counts[number];
    }
    for (int n = 1; n <= 49; ++n) {
      const double frequency = static_cast<double>(counts[n]) / segment.divisor;
      scores[n] -= segment.weight * (frequency - kExpectedFrequency);
    }
  }
  return scores;
}

OverdueFigures ScaleOverdueScores(const std::array<double, 50>& rawScores) {
  OverdueFigures figures;
  figures.Scores = rawScores;
  figures.MinScore = 0.0;
  figures.MaxScore = -200.0;
  for (int n = 1; n <= 49; ++n) {
    if (figures.Scores[n] < figures.MinScore) figures.MinScore = figures.Scores[n];
    if (figures.Scores[n] > figures.MaxScore) figures.MaxScore = figures.Scores[n];
  }
  if (figures.MinScore < 0.0) {
    figures.MaxScore -= figures.MinScore;
    for (int n = 1; n <= 49; ++n) figures.Scores[n] -= figures.MinScore;
    figures.MinScore = 0.0;
  }
  const double span = figures.MaxScore - figures.MinScore;
  figures.PixelsPerUnit = span < kZeroSpan ? 1 : static_cast<int>(kTallestBar / span);
  if (figures.PixelsPerUnit == 0) figures.PixelsPerUnit = 1;
  figures.BarFactor = figures.PixelsPerUnit * 0.25;
  for (int n = 1; n <= 49; ++n) {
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

void TOverdueWindow::Paint(Canvas& canvas) {
  const OverdueFigures figures = ComputeOverdueFigures(State().twoYearWindow);
  canvas.SetTextBackground(kLightGrey);
  DrawFilledScreenFrame(canvas, kRed);
  DrawAxes(canvas);
  DrawRatingAxis(canvas);
  DrawBars(canvas, figures);
}

}  // namespace lotto
