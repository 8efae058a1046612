// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/recent/frequency_window.h"

#include <string_view>

#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/figure_words.h"
#include "app/period_buttons.h"

namespace lotto {
namespace {

constexpr int kTallestBar = 331;
constexpr TextPlace kCaptionPlace{450, 5, kDarkRed};
constexpr ScaleStyle kScaleStyle{.labelX = 8,
                                 .labelWidth = 3,
                                 .textColour = kDarkBlue,
                                 .tickColour = kPurple,
                                 .labelledTickLeft = 35,
                                 .plainTickLeft = 37,
                                 .tickRight = 39};
constexpr TextPlace kBaselineLabelPlace{8, 350, kDarkBlue};
constexpr BarStyle kBarStyle{
    .bar = kPurple, .leader = kMagenta, .leaderLeft = 41, .leaderRaise = 0};

constexpr std::array<std::string_view, 6> kPeriodCaptions{
    "",
    "Past 2 Years (208 Draws)",
    "Past Year (104 Draws)",
    "Past 6 Months (52 Draws)",
    "Past 3 Months (26 Draws)",
    "Past 6 Weeks (12 Draws)",
};

NumberTable<NumberBar> BarsOf(const FrequencyFigures& figures) {
  NumberTable<NumberBar> bars;
  for (int n = 1; n <= kHighestNumber; ++n) {
    const int excess = figures.Counts[n] - figures.MinCount;
    bars[n] = {.height = excess * figures.PixelsPerDraw, .leader = excess != 0};
  }
  return bars;
}

}  // namespace

FrequencyFigures ComputeFrequencyFigures(const TwoYearWindow& window, int period) {
  FrequencyFigures figures;
  for (int row = PeriodStart[period]; row <= kLatestRow; ++row) {
    for (auto number : window.Row(row)) {
      if (IsLotteryNumber(number)) ++figures.Counts[number];
    }
  }
  const CountScale scale = FitCountScale(figures.Counts, kTallestBar);
  figures.MaxCount = scale.max;
  figures.MinCount = scale.min;
  figures.PixelsPerDraw = scale.pixelsPerCount;
  figures.LabelStep = scale.labelStep;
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

AccessibleFigures TFrequencyWindow::Figures() const {
  const int period = Selection().SelectedPeriod;
  const FrequencyFigures figures = ComputeFrequencyFigures(State().twoYearWindow, period);
  AccessibleFigures list;
  list.name = "How often each number was drawn";
  list.Add(std::string(kPeriodCaptions[period]), FigureRole::Text,
           {kCaptionPlace.x, kCaptionPlace.y, 632, kCaptionPlace.y + 14});
  for (int n = 1; n <= kHighestNumber; ++n) {
    list.Add(CountBarText(n, figures.Counts[n], PeriodLength[period]), FigureRole::Value,
             NumberColumnRect(n));
  }
  return list;
}

void TFrequencyWindow::Paint(Canvas& canvas) {
  const int period = Selection().SelectedPeriod;
  const FrequencyFigures figures = ComputeFrequencyFigures(State().twoYearWindow, period);
  canvas.SetTextBackground(kLightGrey);
  DrawFilledScreenFrame(canvas, kRed);
  DrawNumberAxes(canvas, [](int) { return kYellow; });
  DrawTextAt(canvas, kCaptionPlace, kPeriodCaptions[period]);
  DrawScaleMarks(canvas,
                 CountScaleMarks(figures.MinCount, figures.PixelsPerDraw, figures.LabelStep),
                 kScaleStyle);
  DrawTextAt(canvas, kBaselineLabelPlace, IntText(figures.MinCount, 3));
  DrawNumberBars(canvas, BarsOf(figures), kBarStyle);
}

}  // namespace lotto
