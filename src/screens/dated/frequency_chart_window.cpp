#include "screens/dated/frequency_chart_window.h"

#include <algorithm>
#include <string_view>

#include "app/command_ids.h"
#include "app/drawing.h"
#include "data/draw_calendar.h"

namespace lotto {
namespace {

constexpr int kBaselineY = 355;
constexpr int kAxisLabelY = 347;  // a tick's label sits 8 pixels above its tick
constexpr double kTickLimit = 350.0;
constexpr int kHighestTick = 335;
constexpr double kLabelSpacing = 16.0;  // labelled ticks stand more than this many pixels apart
constexpr int kLabelWidth = 4;
constexpr int kLabelX = 3;
constexpr Colour kAxisColour = kDarkGreen;
constexpr Colour kNumberColour = kYellow;
constexpr Colour kCaptionColour = kDarkBlue;
constexpr Colour kDateColour = kBlue;
constexpr Colour kScaleColour = kPurple;
constexpr Colour kBarColour = kPurple;
constexpr Colour kGuideColour = kMagenta;

struct FixedTextSpec {
  int x, y;
  std::string_view text;
  Colour colour;
};

constexpr int kCaptionX = 50, kCaptionY = 5;
constexpr std::string_view kCaption = "Number of Times Numbers Drawn";
// A label wider than this runs into the ticks and the plot.
constexpr int kLargestLabel = 9999;

constexpr std::array<FixedTextSpec, 2> kFixedTexts{{
    {5, 395, "From:", kCaptionColour},
    {22, 415, "To:", kCaptionColour},
}};
constexpr int kStartDateX = 51;
constexpr int kStartDateY = 395;
constexpr int kEndDateX = 51;
constexpr int kEndDateY = 415;

constexpr int kExitX = 383, kExitY = 396, kExitWidth = 250, kExitHeight = 40;

int BarTop(const ChartFigures& figures, int count) {
  return NumberBarTop(ChartBarHeight(figures, count));
}

void DrawTexts(Canvas& canvas, const ChartFigures& figures, const CivilDate& firstDate,
               std::string_view chartEndText) {
  canvas.SetTextColour(kCaptionColour);
  canvas.Text(kCaptionX, kCaptionY, ChartCaptionText(figures));
  for (const auto& text : kFixedTexts) {
    canvas.SetTextColour(text.colour);
    canvas.Text(text.x, text.y, text.text);
  }
  canvas.SetTextColour(kDateColour);
  canvas.Text(kStartDateX, kStartDateY, ChartStartText(firstDate));
  canvas.Text(kEndDateX, kEndDateY, chartEndText);
}

void DrawTicks(Canvas& canvas, const ChartFigures& figures) {
  canvas.SetTextColour(kScaleColour);
  for (const ScaleMark& tick : figures.Ticks) {
    const int tickY = kBaselineY - tick.y;
    if (tick.labelled) {
      canvas.Text(kLabelX, kAxisLabelY - tick.y, ChartLabelText(figures, tick.label));
      DrawLine(canvas, 35, tickY, 39, tickY, PenStyle::Solid, 1, kScaleColour);
    } else {
      DrawLine(canvas, 37, tickY, 39, tickY, PenStyle::Solid, 1, kScaleColour);
    }
  }
  canvas.Text(kLabelX, kBaselineY, ChartLabelText(figures, figures.Min));
}

// From 49 down to 1, so a lower number's bar is drawn over the guides of higher numbers.
void DrawBars(Canvas& canvas, const ChartFigures& figures) {
  for (int n = 49; n >= 1; --n) {
    const int x = NumberBarX(n);
    const int top = BarTop(figures, figures.Counts[n]);
    DrawLine(canvas, x, kBaselineY, x, top, PenStyle::Solid, 3, kBarColour);
    if (figures.Counts[n] != figures.Min) {
      DrawLine(canvas, 41, top, x, top, PenStyle::Dotted, 1, kGuideColour);
    }
  }
}

}  // namespace

std::vector<ScaleMark> ChartTicks(int min, double scale, int step, int labelBase) {
  // Guards for callers other than ComputeChartFigures: a scale below the floor would never leave
  // the loop, a step below 1 has no multiples.
  scale = std::max(scale, kChartLowestScale);
  step = std::max(step, 1);
  std::vector<ScaleMark> ticks;
  double sum = 0.0;
  int y = 0;
  int label = min;
  while (y + scale < kTickLimit) {
    sum += scale;
    y = static_cast<int>(sum);
    ++label;
    if (y < kHighestTick) ticks.push_back({y, label, (label - labelBase) % step == 0});
  }
  return ticks;
}

ChartFigures ComputeChartFigures(const std::vector<Draw>& archive, int lastIndex) {
  ChartFigures figures;
  const int last = std::min(std::max(lastIndex, 0), static_cast<int>(archive.size()) - 1);
  for (int i = 0; i <= last; ++i) {
    for (auto number : archive[static_cast<std::size_t>(i)]) {
      if (number >= 1 && number <= kHighestNumber) ++figures.Counts[number];
    }
  }
  const auto first = figures.Counts.begin() + 1;
  figures.Max = std::max(1, *std::max_element(first, figures.Counts.end()));
  figures.Min = *std::min_element(first, figures.Counts.end());
  const int span = figures.Max > figures.Min ? figures.Max - figures.Min : 1;
  figures.Scale = std::max(kChartTallestBar / span, kChartLowestScale);
  figures.Step = static_cast<int>(kLabelSpacing / figures.Scale) + 1;
  figures.Ticks = ChartTicks(figures.Min, figures.Scale, figures.Step);
  // The highest label is the top labelled tick's, or the baseline's when no tick is labelled.
  int highest = figures.Min;
  for (const ScaleMark& tick : figures.Ticks) {
    if (tick.labelled) highest = std::max(highest, tick.label);
  }
  if (highest > kLargestLabel) {
    // Counts from the baseline, labelled at the same spacing: the same ticks, other labels.
    figures.LabelBase = figures.Min;
    figures.Ticks = ChartTicks(figures.Min, figures.Scale, figures.Step, figures.LabelBase);
  }
  return figures;
}

std::string ChartLabelText(const ChartFigures& figures, int count) {
  return IntText(count - figures.LabelBase, kLabelWidth);
}

std::string ChartCaptionText(const ChartFigures& figures) {
  std::string caption(kCaption);
  if (figures.LabelBase != 0) caption += " (scale from " + std::to_string(figures.LabelBase) + ")";
  return caption;
}

std::string ChartStartText(const CivilDate& date) {
  return std::string(DrawDateOn(date).weekday) + " " + MonthDayYearText(date);
}

int ChartBarHeight(const ChartFigures& figures, int count) {
  return static_cast<int>((count - figures.Min) * figures.Scale);
}

TFrequencyChartWindow::TFrequencyChartWindow(TAnalyzerApp& app, TMainWindow& owner,
                                             const std::string& title)
    : TMainWindow(app, &owner, title) {
  Selection().ScreenState = ss_FrequencyChart;
  AddButton(id_ExitToDate, "Exit", kExitX, kExitY, kExitWidth, kExitHeight);
}

void TFrequencyChartWindow::Paint(Canvas& canvas) {
  const ChartFigures figures =
      ComputeChartFigures(State().history.Archive(), Selection().SelectedDrawIndex);
  canvas.SetTextBackground(kLightGrey);
  DrawFilledScreenFrame(canvas, kRed);
  DrawLine(canvas, 38, 357, 630, 357, PenStyle::Solid, 3, kAxisColour);
  DrawNumberAxisLabels(canvas, [](int) { return kNumberColour; });
  DrawTexts(canvas, figures, State().history.DateOf(0), Selection().ChartEndText);
  DrawLine(canvas, 40, 5, 40, 356, PenStyle::Solid, 3, kAxisColour);
  DrawTicks(canvas, figures);
  DrawBars(canvas, figures);
}

}  // namespace lotto
