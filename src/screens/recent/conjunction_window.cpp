// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/recent/conjunction_window.h"

#include <algorithm>
#include <string_view>

#include "app/bar_chart.h"
#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/figure_words.h"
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

// The focus mark: a black frame about the number's two stacked label characters, in the gap
// between its neighbours' labels; the paint fills the work area first, so nothing is left of it
// when it moves.
constexpr int kFocusMarkTop = 361;
constexpr int kFocusMarkBottom = 391;
constexpr int kFocusMarkWidth = 2;
constexpr Colour kFocusMarkColour = kBlack;
constexpr int FocusMarkLeft(int number) { return 12 * number + 32; }
constexpr int FocusMarkRight(int number) { return 12 * number + 45; }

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
  focus_.StartAt(Selection().TestedNumber);
}

bool TConjunctionWindow::OwnLeftButtonDown(int x, int y) {
  if (IsConjunctionClickAccepted(x, y)) {
    Selection().ClickX = x;
    Selection().ClickY = y;
    focus_.Follow(ConjunctionNumberAt(x));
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
  focus_.StartAt(testedNumber);
  if (focus_.Shown()) {
    const int n = focus_.Number();
    DrawFrame(canvas, FocusMarkLeft(n), kFocusMarkTop, FocusMarkRight(n), kFocusMarkBottom,
              kFocusMarkWidth, kFocusMarkColour);
  }
}

bool TConjunctionWindow::OwnKey(const KeyPress& key) {
  if (!TakesKey(NumberLayout::Row, key.key)) return false;
  const bool redraw = focus_.Take(key);
  if (key.key == Key::Space || key.key == Key::Return) {
    // Chosen by key: a click left waiting must not take the number back at the next paint.
    Selection().ClickY = kNoClickWaiting;
    Selection().TestedNumber = focus_.Number();
    InvalidateWorkArea();
  } else if (redraw) {
    InvalidateWorkArea();
  }
  return true;
}

void TConjunctionWindow::OwnPictureFocus(bool focused) {
  if (focus_.SetPictureFocus(focused)) InvalidateWorkArea();
}

AccessibleFigures TConjunctionWindow::Figures() const {
  const int testedNumber = Selection().TestedNumber;
  const int period = std::clamp(Selection().SelectedPeriod, kFirstPeriod, kLastWindowPeriod);
  const ConjunctionFigures figures =
      ComputeConjunctionFigures(State().twoYearWindow, testedNumber, period);
  AccessibleFigures list;
  list.name = "Numbers drawn with the tested number";
  list.Add(std::string(kPeriodCaptions[period]), FigureRole::Text, {230, 5, 420, 19});
  list.Add("Number: " + std::to_string(testedNumber) + ", drawn " + TimesText(figures.DrawnCount),
           FigureRole::Value, {420, 5, 632, 19});
  for (int n = 1; n <= kHighestNumber; ++n) {
    const std::string name =
        n == testedNumber
            ? std::to_string(n) + ": the tested number"
            : std::to_string(n) + ": drawn with " + std::to_string(testedNumber) + " in " +
                  std::to_string(figures.Counts[n]) + (figures.Counts[n] == 1 ? " draw" : " draws");
    if (n == focus_.Number()) list.focused = static_cast<int>(list.items.size());
    list.Add(name, FigureRole::Choice, {NumberBarX(n) - 6, 31, NumberBarX(n) + 6, 393},
             n == testedNumber);
  }
  return list;
}

}  // namespace lotto
