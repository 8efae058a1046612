#include "screens/recent/conjunction_window.h"

#include <algorithm>
#include <string_view>

#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/period_buttons.h"

namespace lotto {
namespace {

constexpr int kBaselineY = 355;
constexpr int kTallestBar = 317;
constexpr int kPendingClickLimit = 650;  // any x from here up means no click is pending
constexpr Colour kCaptionColour = kDarkRed;
constexpr Colour kOtherNumberColour = kDarkRed;
constexpr Colour kTestedNumberColour = kYellow;
constexpr Colour kHeaderValueColour = kYellow;
constexpr Colour kHeaderTextColour = kPurple;  // also the count axis labels and ticks
constexpr Colour kBarColour = kDarkBlue;
constexpr Colour kGuideColour = kMagenta;

constexpr std::array<std::string_view, 6> kPeriodCaptions{
    "",
    "Past 2 Years - 208 Draws",
    "Past Year - 104 Draws",
    "Past 6 Months - 52 Draws",
    "Past 3 Months - 26 Draws",
    "Past 6 Weeks - 12 Draws",
};

struct TextSpot {
  int x, y;
};
constexpr TextSpot kCaptionSpot{230, 5};
constexpr TextSpot kNumberTextSpot{420, 5};
constexpr TextSpot kNumberValueSpot{480, 5};
constexpr TextSpot kDrawnTextSpot{510, 5};
constexpr TextSpot kDrawnValueSpot{558, 5};
constexpr TextSpot kTimesSpot{590, 5};
constexpr TextSpot kBaselineLabelSpot{8, 348};

int BarTop(int count, const ConjunctionFigures& figures) {
  return NumberBarTop((count - figures.MinCount) * figures.PixelsPerDraw);
}

void DrawAxesAndLabels(Canvas& canvas, int testedNumber) {
  DrawNumberAxes(canvas, [testedNumber](int n) {
    return n == testedNumber ? kTestedNumberColour : kOtherNumberColour;
  });
}

void DrawHeader(Canvas& canvas, int period, int testedNumber, int drawnCount) {
  canvas.SetTextColour(kCaptionColour);
  canvas.Text(kCaptionSpot.x, kCaptionSpot.y, kPeriodCaptions[period]);
  canvas.SetTextColour(kHeaderValueColour);
  canvas.Text(kNumberValueSpot.x, kNumberValueSpot.y, IntText(testedNumber, 2));
  canvas.Text(kDrawnValueSpot.x, kDrawnValueSpot.y, IntText(drawnCount, 3));
  canvas.SetTextColour(kHeaderTextColour);
  canvas.Text(kNumberTextSpot.x, kNumberTextSpot.y, "Number:");
  canvas.Text(kDrawnTextSpot.x, kDrawnTextSpot.y, "Drawn:");
  canvas.Text(kTimesSpot.x, kTimesSpot.y, drawnCount == 1 ? "Time" : "Times");
}

// Drawn in the header's purple, which stays in force.
void DrawScale(Canvas& canvas, const ConjunctionFigures& figures) {
  for (const CountLabel& label : ConjunctionScaleLabels(figures)) {
    canvas.Text(8, 347 - label.pos, IntText(label.value, 3));
    const int tickY = kBaselineY - label.pos;
    DrawLine(canvas, 36, tickY, 40, tickY, PenStyle::Solid, 1, kHeaderTextColour);
  }
  // One pixel lower than the step labels' rule would put it.
  canvas.Text(kBaselineLabelSpot.x, kBaselineLabelSpot.y, IntText(figures.MinCount, 3));
}

// From 49 down to 1, so a lower number's bar is drawn over the guides of higher numbers.
void DrawBars(Canvas& canvas, const ConjunctionFigures& figures, int testedNumber) {
  for (int n = 49; n >= 1; --n) {
    if (n == testedNumber) continue;
    const int x = NumberBarX(n);
    const int top = BarTop(figures.Counts[n], figures);
    DrawLine(canvas, x, kBaselineY, x, top, PenStyle::Solid, 3, kBarColour);
    if (figures.Counts[n] != figures.MinCount) {
      DrawLine(canvas, 44, top, x, top, PenStyle::Dotted, 1, kGuideColour);
    }
  }
}

}  // namespace

ConjunctionFigures ComputeConjunctionFigures(const TwoYearWindow& window, int testedNumber,
                                             int period) {
  ConjunctionFigures figures;
  for (int row = PeriodStart[period]; row <= kLatestRow; ++row) {
    const Draw& draw = window.Row(row);
    if (!DrawContains(draw, testedNumber)) continue;
    for (auto number : draw) ++figures.Counts[number];
  }
  figures.DrawnCount = figures.Counts[testedNumber];
  figures.Counts[testedNumber] = 0;

  figures.MaxCount = 1;
  figures.MinCount = 32000;
  for (int n = 1; n <= 49; ++n) {
    if (n == testedNumber) continue;
    if (figures.Counts[n] > figures.MaxCount) figures.MaxCount = figures.Counts[n];
    if (figures.Counts[n] < figures.MinCount) figures.MinCount = figures.Counts[n];
  }
  const int span = figures.MaxCount > figures.MinCount ? figures.MaxCount - figures.MinCount : 1;
  figures.PixelsPerDraw = static_cast<int>(static_cast<double>(kTallestBar) / span);
  if (figures.PixelsPerDraw == 0) figures.PixelsPerDraw = 1;
  figures.LabelStep = static_cast<int>(16.0 / figures.PixelsPerDraw) + 1;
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
}

bool TConjunctionWindow::OwnLeftButtonDown(int x, int y) {
  ConjunctionClickX = x;
  if (IsConjunctionClickAccepted(x, y)) {
    InvalidateWorkArea();
  } else {
    ConjunctionClickX = kNoPendingClick;
  }
  return true;
}

void TConjunctionWindow::Paint(Canvas& canvas) {
  canvas.SetTextBackground(kLightGrey);
  DrawFilledScreenFrame(canvas, kRed);
  if (ConjunctionClickX < kPendingClickLimit) {
    Selection().TestedNumber = ConjunctionNumberAt(ConjunctionClickX);
  }
  const int testedNumber = Selection().TestedNumber;
  const int period = std::clamp(Selection().SelectedPeriod, kFirstPeriod, kLastWindowPeriod);
  const ConjunctionFigures figures =
      ComputeConjunctionFigures(State().twoYearWindow, testedNumber, period);
  DrawAxesAndLabels(canvas, testedNumber);
  DrawHeader(canvas, period, testedNumber, figures.DrawnCount);
  DrawScale(canvas, figures);
  DrawBars(canvas, figures, testedNumber);
}

}  // namespace lotto
