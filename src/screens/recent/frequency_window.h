// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Frequency Analyzer: how many times each number was drawn in one of the five recent
// periods, as bars over the number axis on a count scale whose baseline is the smallest count.

#include <vector>

#include "app/bar_chart.h"
#include "app/main_window.h"
#include "data/number_table.h"
#include "data/two_year_window.h"

namespace lotto {

struct FrequencyFigures {
  NumberTable<int> Counts;
  int MaxCount = 1;
  int MinCount = 0;
  int PixelsPerDraw = 1;
  int LabelStep = 1;
};

// Counts over rows PeriodStart[period] to 208, with the scale they need. When every count is
// the same the span is taken as 1.
FrequencyFigures ComputeFrequencyFigures(const TwoYearWindow& window, int period);

// The marks of a count scale, from the baseline up, while they fit below the caption.
std::vector<ScaleMark> CountScaleMarks(int minCount, int pixelsPerDraw, int labelStep);

class TFrequencyWindow : public TMainWindow {
 public:
  TFrequencyWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title);
  void Paint(Canvas& canvas) override;
  // The period and every number's count against chance.
  AccessibleFigures Figures() const override;
};

}  // namespace lotto
