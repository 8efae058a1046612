#include "screens/recent/conjunction_window.h"

#include <algorithm>
#include <string_view>

#include "app/bar_chart.h"
#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/period_buttons.h"

namespace lotto {
namespace {

constexpr int kTallestBar = 317;
constexpr Colour kOtherNumberColour = kDarkRed;
constexpr Colour kTestedNumberColour = kYellow;
constexpr Colour kHeaderValueColour = kYellow;
constexpr Colour kHeaderTextColour = kPurple;  // also the count axis labels and ticks

constexpr TextPlace kCaptionPlace{230, 5, kDarkRed};
constexpr TextPlace kNumberValuePlace{480, 5, kHeaderValueColour};
constexpr TextPlace kDrawnValuePlace{558, 5, kHeaderValueColour};
constexpr std::array<PlacedText, 2> kHeaderTexts{{
    {{420, 5, kHeaderTextColour}, "Number:"},
    {{510, 5, kHeaderTextColour}, "Drawn:"},
}};
constexpr TextPlace kTimesPlace{590, 5, kHeaderTextColour};
constexpr ScaleStyle kScaleStyle{.labelX = 8,
                                 .labelWidth = 3,
                                 .textColour = kHeaderTextColour,
                                 .tickColour = kHeaderTextColour,
                                 .labelledTickLeft = 36,
                                 .plainTickLeft = 36,
                                 .tickRight = 40};
// One pixel lower than the marks' labels would put it.
constexpr TextPlace kBaselineLabelPlace{8, 348, kHeaderTextColour};
constexpr BarStyle kBarStyle{
    .bar = kDarkBlue, .leader = kMagenta, .leaderLeft = 44, .leaderRaise = 0};

constexpr std::array<std::string_view, 6> kPeriodCaptions{
    "",
    "Past 2 Years - 208 Draws",
    "Past Year - 104 Draws",
    "Past 6 Months - 52 Draws",
    "Past 3 Months - 26 Draws",
    "Past 6 Weeks - 12 Draws",
};

void DrawHeader(Canvas& canvas, int period, int testedNumber, int drawnCount) {
  DrawTextAt(canvas, kCaptionPlace, kPeriodCaptions[period]);
  DrawTextAt(canvas, kNumberValuePlace, IntText(testedNumber, 2));
  DrawTextAt(canvas, kDrawnValuePlace, IntText(drawnCount, 3));
  DrawPlacedTexts(canvas, kHeaderTexts);
  DrawTextAt(canvas, kTimesPlace, drawnCount == 1 ? "Time" : "Times");
}

std::vector<ScaleMark> ScaleMarksOf(const ConjunctionFigures& figures) {
  std::vector<ScaleMark> marks;
  for (const CountLabel& label : ConjunctionScaleLabels(figures)) {
    marks.push_back({label.pos, label.value, true});
  }
  return marks;
}

// Every number but the tested one.
NumberTable<NumberBar> BarsOf(const ConjunctionFigures& figures, int testedNumber) {
  NumberTable<NumberBar> bars;
  for (int n = 1; n <= kHighestNumber; ++n) {
    const int excess = figures.Counts[n] - figures.MinCount;
    bars[n] = {.height = excess * figures.PixelsPerDraw,
               .leader = excess != 0,
               .shown = n != testedNumber};
  }
  return bars;
}

}  // namespace

ConjunctionFigures ComputeConjunctionFigures(const TwoYearWindow& window, int testedNumber,
                                             int period) {
  ConjunctionFigures figures;
  for (int row = PeriodStart[period]; row <= kLatestRow; ++row) {
    const Draw& draw = window.Row(row);
    if (!DrawContains(draw, testedNumber)) continue;
    for (auto number : draw) {
      if (IsLotteryNumber(number)) ++figures.Counts[number];
    }
  }
  figures.DrawnCount = figures.Counts[testedNumber];
  figures.Counts[testedNumber] = 0;

  const CountScale scale = FitCountScale(figures.Counts, kTallestBar, testedNumber);
  figures.MaxCount = scale.max;
  figures.MinCount = scale.min;
  figures.PixelsPerDraw = scale.pixelsPerCount;
  figures.LabelStep = scale.labelStep;
  return figures;
}

std::vector<CountLabel> ConjunctionScaleLabels(const ConjunctionFigures& figures) {
  std::vector<CountLabel> labels;
  for (int k = 1; k * figures.PixelsPerDraw < 360; ++k) {
    const int pos = k * figures.PixelsPerDraw;
    const int value = figures.MinCount + k;
    if (value % figures.LabelStep == 0 && pos < 340) labels.push_back({pos, value});
  }
  return labels;
}

TConjunctionWindow::TConjunctionWindow(TAnalyzerApp& app, TMainWindow& owner,
                                       const std::string& title)
    : TMainWindow(app, &owner, title) {
  Selection().ScreenState = ss_Conjunction;
  AddButtons(kPeriodButtons);
  Selection().SelectedPeriod = 1;
  // A click left waiting by another screen is not this screen's.
  Selection().ClickY = kNoClickWaiting;
}

bool TConjunctionWindow::OwnLeftButtonDown(int x, int y) {
  if (IsConjunctionClickAccepted(x, y)) {
    Selection().ClickX = x;
    Selection().ClickY = y;
    InvalidateWorkArea();
  } else {
    Selection().ClickY = kNoClickWaiting;
  }
  return true;
}

void TConjunctionWindow::Paint(Canvas& canvas) {
  canvas.SetTextBackground(kLightGrey);
  DrawFilledScreenFrame(canvas, kRed);
  SelectionState& selection = Selection();
  if (selection.ClickY != kNoClickWaiting &&
      IsConjunctionClickAccepted(selection.ClickX, selection.ClickY)) {
    selection.TestedNumber = ConjunctionNumberAt(selection.ClickX);
  }
  const int testedNumber = Selection().TestedNumber;
  const int period = std::clamp(Selection().SelectedPeriod, kFirstPeriod, kLastWindowPeriod);
  const ConjunctionFigures figures =
      ComputeConjunctionFigures(State().twoYearWindow, testedNumber, period);
  DrawNumberAxes(canvas, [testedNumber](int n) {
    return n == testedNumber ? kTestedNumberColour : kOtherNumberColour;
  });
  DrawHeader(canvas, period, testedNumber, figures.DrawnCount);
  DrawScaleMarks(canvas, ScaleMarksOf(figures), kScaleStyle);
  DrawTextAt(canvas, kBaselineLabelPlace, IntText(figures.MinCount, 3));
  DrawNumberBars(canvas, BarsOf(figures, testedNumber), kBarStyle);
}

}  // namespace lotto
