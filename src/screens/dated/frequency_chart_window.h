// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Frequency Chart: how many times each number was drawn from the first draw up to and
// including the draw chosen on the chart's date screen, as bars over the number axis. The
// baseline is the smallest count and the span from it to the largest fills 331 pixels at a
// fractional scale; the ticks of the count axis are placed by adding the scale up one tick at a
// time, while a bar's height is the scale times its count above the baseline, so the two may
// differ by a pixel. Computed afresh on every paint, from the counts the history keeps at the end
// of each block of draws, so that a paint walks at most one block whatever the history's length.

#include <array>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "data/civil_date.h"
#include "data/draw.h"
#include "data/draw_history.h"
#include "data/number_table.h"
#include "screens/recent/frequency_window.h"

namespace lotto {

inline constexpr double kChartTallestBar = 331.0;
inline constexpr double kChartLowestScale = 0.1;

struct ChartFigures {
  NumberTable<int> Counts;
  int Max = 1;  // never below 1
  int Min = 0;
  double Scale = kChartTallestBar;  // pixels of bar height per count, never below 0.1
  int Step = 1;                     // every Step-th count is labelled
  std::vector<ScaleMark> Ticks;     // from the baseline up; y in pixels above it
  // Taken off every label of the count axis: 0 while every label fits the four digits the axis
  // has room for, else Min, so that the labels count from the baseline and the caption names it.
  int LabelBase = 0;
};

// The ticks of the count axis: tick k stands at the truncated sum of k scales and stands for
// min + k; ticks from 335 pixels up are left out, and none is placed at or past 350.
// A tick is labelled when its count less labelBase is a multiple of step.
std::vector<ScaleMark> ChartTicks(int min, double scale, int step, int labelBase = 0);

// Counts of the history's draws 0 to lastIndex (brought within the archive), their extremes, scale,
// step and ticks. When every count is the same the span is taken as 1.
ChartFigures ComputeChartFigures(const DrawHistory& history, int lastIndex);

// The count axis's label of a count, four characters wide, and the caption above the chart,
// which names LabelBase when the labels count from it.
std::string ChartLabelText(const ChartFigures& figures, int count);
std::string ChartCaptionText(const ChartFigures& figures);

// The first draw's date after "From:": unlike the calendar's texts, a one-digit day has no
// padding space ("Saturday November 5, 1983").
std::string ChartStartText(const CivilDate& date);

// The height of the bar of a count: its excess over Min times Scale, truncated.
int ChartBarHeight(const ChartFigures& figures, int count);

class TFrequencyChartWindow : public TMainWindow {
 public:
  TFrequencyChartWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title);
  void Paint(Canvas& canvas) override;
  // The caption, the dates and every number's count against chance.
  AccessibleFigures Figures() const override;
};

}  // namespace lotto
