// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 'OVERDUE' Chart: a 0 to 10 rating of every number, from hot (drawn more often than the
// expected 6 in 49 in the latest draws) to cold (overdue). The latest 208 draws are weighed in
// five segments, the more recent more heavily; the scores are shifted so that the hottest number
// sits at 0 and drawn as bars against a fixed rating axis. Depends on the two-year window only.

#include <array>

#include "app/main_window.h"
#include "data/number_table.h"
#include "data/two_year_window.h"

namespace lotto {

// A segment of the two-year window: its rows, the divisor its counts are taken over and its
// weight. The divisors are the half lengths of the periods, which equal the number of draws in
// the first three segments only.
struct OverdueSegment {
  int firstRow, lastRow;
  int divisor;
  int weight;
};

inline constexpr std::array<OverdueSegment, 5> kOverdueSegments{{
    {1, 104, 104, 1},
    {105, 156, 52, 2},
    {157, 182, 26, 3},
    {183, 196, 13, 4},  // 14 draws
    {197, 208, 6, 5},   // 12 draws
}};

inline constexpr int kRatingPixels = 33;  // pixels per unit of the rating axis

struct OverdueFigures {
  NumberTable<double> Scores;  // after the shift that puts the lowest at 0
  double MinScore = 0.0;
  double MaxScore = 0.0;
  int PixelsPerUnit = 1;
  double BarFactor = 0.25;
  NumberTable<int> BarHeights;  // pixels, in steps of 4

  // The rating a number's bar shows against the axis: 0 to just under 10.
  double RatingOf(int number) const {
    return static_cast<double>(BarHeights[number]) / kRatingPixels;
  }
};

// The scores before the shift: for each segment, weight times (6/49 minus the number's
// frequency in it), summed over the five segments.
NumberTable<double> OverdueRawScores(const TwoYearWindow& window);

// The shift that puts the lowest score at 0 when any score is negative, the scale and the bar
// heights. When all 49 scores are equal the span is 0 and PixelsPerUnit is 1.
OverdueFigures ScaleOverdueScores(const NumberTable<double>& rawScores);

// The figures the chart shows: ScaleOverdueScores of OverdueRawScores.
OverdueFigures ComputeOverdueFigures(const TwoYearWindow& window);

class TOverdueWindow : public TMainWindow {
 public:
  TOverdueWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title);
  void Paint(Canvas& canvas) override;
  // Every number's rating as its bar shows it.
  AccessibleFigures Figures() const override;
};

}  // namespace lotto
