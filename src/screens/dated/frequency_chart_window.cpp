// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/dated/frequency_chart_window.h"

#include <algorithm>
#include <string_view>

#include "app/bar_chart.h"
#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/figure_words.h"
#include "data/draw_calendar.h"

namespace lotto {
namespace {

constexpr double kTickLimit = 350.0;
constexpr int kHighestTick = 335;
constexpr double kLabelSpacing = 16.0;  // labelled ticks stand more than this many pixels apart
constexpr int kLabelWidth = 4;
constexpr Colour kAxisColour = kDarkGreen;
constexpr Colour kNumberColour = kYellow;
constexpr Colour kCaptionColour = kDarkBlue;
constexpr Colour kScaleColour = kPurple;

constexpr TextPlace kCaptionPlace{50, 5, kCaptionColour};
constexpr std::string_view kCaption = "Number of Times Numbers Drawn";
// A label wider than this runs into the ticks and the plot.
constexpr int kLargestLabel = 9999;

constexpr std::array<PlacedText, 2> kFixedTexts{{
    {{5, 395, kCaptionColour}, "From:"},
    {{22, 415, kCaptionColour}, "To:"},
}};
constexpr TextPlace kStartDatePlace{51, 395, kBlue};
constexpr TextPlace kEndDatePlace{51, 415, kBlue};
constexpr ScaleStyle kScaleStyle{.labelX = 3,
                                 .labelWidth = kLabelWidth,
                                 .textColour = kScaleColour,
                                 .tickColour = kScaleColour,
                                 .labelledTickLeft = 35,
                                 .plainTickLeft = 37,
                                 .tickRight = 39};
constexpr TextPlace kBaselineLabelPlace{3, 355, kScaleColour};
constexpr BarStyle kBarStyle{
    .bar = kPurple, .leader = kMagenta, .leaderLeft = 41, .leaderRaise = 0};

constexpr int kExitX = 383, kExitY = 396, kExitWidth = 250, kExitHeight = 40;

// The ticks with the labels they show: counted from LabelBase.
std::vector<ScaleMark> ShownTicks(const ChartFigures& figures) {
  std::vector<ScaleMark> ticks = figures.Ticks;
  for (ScaleMark& tick : ticks) tick.label -= figures.LabelBase;
  return ticks;
}

NumberTable<NumberBar> BarsOf(const ChartFigures& figures) {
  NumberTable<NumberBar> bars;
  for (int n = 1; n <= kHighestNumber; ++n) {
    bars[n] = {.height = ChartBarHeight(figures, figures.Counts[n]),
               .leader = figures.Counts[n] != figures.Min};
  }
  return bars;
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

ChartFigures ComputeChartFigures(const DrawHistory& history, int lastIndex) {
  ChartFigures figures;
  figures.Counts = history.CountsThrough(std::max(lastIndex, 0));
  figures.Max = std::max(1, *std::max_element(figures.Counts.begin(), figures.Counts.end()));
  figures.Min = *std::min_element(figures.Counts.begin(), figures.Counts.end());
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

AccessibleFigures TFrequencyChartWindow::Figures() const {
  const int lastIndex = Selection().SelectedDrawIndex;
  const ChartFigures figures = ComputeChartFigures(State().history, lastIndex);
  const int draws = std::clamp(lastIndex, 0, State().LastArchiveIndex()) + 1;
  AccessibleFigures list;
  list.name = "How often each number was drawn up to the date";
  list.Add(Spoken(ChartCaptionText(figures)), FigureRole::Text,
           {kCaptionPlace.x, kCaptionPlace.y, 632, kCaptionPlace.y + 14});
  list.Add("From: " + ChartStartText(State().history.DateOf(0)), FigureRole::Text,
           {kStartDatePlace.x, kStartDatePlace.y, kExitX, kStartDatePlace.y + 14});
  list.Add("To: " + Spoken(Selection().ChartEndText), FigureRole::Text,
           {kEndDatePlace.x, kEndDatePlace.y, kExitX, kEndDatePlace.y + 14});
  for (int n = 1; n <= kHighestNumber; ++n) {
    list.Add(CountBarText(n, figures.Counts[n], draws), FigureRole::Value, NumberColumnRect(n));
  }
  return list;
}

void TFrequencyChartWindow::Paint(Canvas& canvas) {
  const ChartFigures figures = ComputeChartFigures(State().history, Selection().SelectedDrawIndex);
  canvas.SetTextBackground(kLightGrey);
  DrawFilledScreenFrame(canvas, kRed);
  DrawLine(canvas, 38, 357, 630, 357, PenStyle::Solid, 3, kAxisColour);
  DrawNumberAxisLabels(canvas, [](int) { return kNumberColour; });
  DrawTextAt(canvas, kCaptionPlace, ChartCaptionText(figures));
  DrawPlacedTexts(canvas, kFixedTexts);
  DrawTextAt(canvas, kStartDatePlace, ChartStartText(State().history.DateOf(0)));
  DrawTextAt(canvas, kEndDatePlace, Selection().ChartEndText);
  DrawLine(canvas, 40, 5, 40, 356, PenStyle::Solid, 3, kAxisColour);
  DrawScaleMarks(canvas, ShownTicks(figures), kScaleStyle);
  DrawTextAt(canvas, kBaselineLabelPlace, ChartLabelText(figures, figures.Min));
  DrawNumberBars(canvas, BarsOf(figures), kBarStyle);
}

}  // namespace lotto
