#include "screens/recent/frequency_window.h"

#include <string_view>

#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/period_buttons.h"

namespace lotto {
namespace {

constexpr int kBaselineY = 355;
constexpr int kTallestBar = 331;
constexpr int kCaptionX = 450;
constexpr int kCaptionY = 5;
constexpr Colour kBarColour = kPurple;
constexpr Colour kLeaderColour = kMagenta;
constexpr Colour kScaleTextColour = kDarkBlue;

constexpr std::array<std::string_view, 6> kPeriodCaptions{
    "",
    "Past 2 Years (208 Draws)",
    "Past Year (104 Draws)",
    "Past 6 Months (52 Draws)",
    "Past 3 Months (26 Draws)",
    "Past 6 Weeks (12 Draws)",
};

int BarTop(int count, const FrequencyFigures& figures) {
  return NumberBarTop((count - figures.MinCount) * figures.PixelsPerDraw);
}

void DrawAxes(Canvas& canvas) {
  DrawNumberAxes(canvas, [](int) { return kYellow; });
}

void DrawScale(Canvas& canvas, const FrequencyFigures& figures) {
  canvas.SetTextColour(kScaleTextColour);
  for (const ScaleMark& mark :
       CountScaleMarks(figures.MinCount, figures.PixelsPerDraw, figures.LabelStep)) {
    const int markY = kBaselineY - mark.y;
    if (mark.labelled) {
      canvas.Text(8, 347 - mark.y, IntText(mark.label, 3));
      DrawLine(canvas, 35, markY, 39, markY, PenStyle::Solid, 1, kPurple);
    } else {
      DrawLine(canvas, 37, markY, 39, markY, PenStyle::Solid, 1, kPurple);
    }
  }
  canvas.Text(8, 350, IntText(figures.MinCount, 3));
}

// From 49 down to 1, so a lower number's bar is drawn over the leaders of higher numbers.
void DrawBars(Canvas& canvas, const FrequencyFigures& figures) {
  for (int n = 49; n >= 1; --n) {
    const int x = NumberBarX(n);
    const int top = BarTop(figures.Counts[n], figures);
    DrawLine(canvas, x, kBaselineY, x, top, PenStyle::Solid, 3, kBarColour);
    if (figures.Counts[n] != figures.MinCount) {
      DrawLine(canvas, 41, top, x, top, PenStyle::Dotted, 1, kLeaderColour);
    }
  }
}

}  // namespace

FrequencyFigures ComputeFrequencyFigures(const TwoYearWindow& window, int period) {
  FrequencyFigures figures;
  for (int row = PeriodStart[period]; row <= kLatestRow; ++row) {
    for (auto number : window.Row(row)) ++figures.Counts[number];
  }
  figures.MaxCount = 1;
  figures.MinCount = 32000;
  for (int n = 1; n <= 49; ++n) {
    if (figures.Counts[n] > figures.MaxCount) figures.MaxCount = figures.Counts[n];
    if (figures.Counts[n] < figures.MinCount) figures.MinCount = figures.Counts[n];
  }
  const int span = figures.MaxCount > figures.MinCount ? figures.MaxCount - figures.MinCount : 1;
  figures.PixelsPerDraw = static_cast<int>(static_cast<double>(kTallestBar) / span);
  if (figures.PixelsPerDraw == 0) figures.PixelsPerDraw = 1;
  figures.LabelStep = static_cast<int>(16.0 / figures.PixelsPerDraw) + 1;
  return figures;
}

std::vector<ScaleMark> CountScaleMarks(int minCount, int pixelsPerDraw, int labelStep) {
  std::vector<ScaleMark> marks;
  int y = 0;
  int label = minCount;
  while (y + pixelsPerDraw < 350) {
    y += pixelsPerDraw;
    ++label;
    if (y < 335) marks.push_back({y, label, label % labelStep == 0});
  }
  return marks;
}

TFrequencyWindow::TFrequencyWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title)
    : TMainWindow(app, &owner, title) {
  Selection().ScreenState = ss_Frequency;
  AddButtons(kPeriodButtons);
  Selection().SelectedPeriod = 1;
}

void TFrequencyWindow::Paint(Canvas& canvas) {
  const int period = Selection().SelectedPeriod;
  const FrequencyFigures figures = ComputeFrequencyFigures(State().twoYearWindow, period);
  canvas.SetTextBackground(kLightGrey);
  DrawFilledScreenFrame(canvas, kRed);
  DrawAxes(canvas);
  canvas.SetTextColour(kDarkRed);
  canvas.Text(kCaptionX, kCaptionY, kPeriodCaptions[period]);
  DrawScale(canvas, figures);
  DrawBars(canvas, figures);
}

}  // namespace lotto
