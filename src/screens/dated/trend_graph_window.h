// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Trend Graph: one number followed through up to 600 consecutive archive draws from the draw
// chosen on the graph's date screen. A red line starts at the zero line, moves up 7.17 pixels at
// every draw that holds the number and down 1 pixel at every draw that does not, so a number
// drawn 6 times in 49 keeps it level on average. The line is neither scaled nor clipped to the
// grid. Computed afresh from the archive on every paint.

#include <string>
#include <vector>

#include "app/main_window.h"
#include "data/draw.h"

namespace lotto {

inline constexpr int kTrendMaxDraws = 600;
inline constexpr int kTrendStartX = 7;
inline constexpr double kTrendStartLevel = 220.0;
inline constexpr double kTrendStepDrawn = -7.17;  // screen y grows downward: up the screen
inline constexpr double kTrendStepMissed = 1.0;

struct TrendPoint {
  int x, y;
  friend bool operator==(const TrendPoint&, const TrendPoint&) = default;
};

struct TrendFigures {
  int FromIndex = 0;               // the first draw plotted
  int Span = 0;                    // draws from the first plotted to the latest, inclusive
  int EndIndex = 0;                // the last draw plotted
  std::vector<TrendPoint> Points;  // one per plotted draw, from x = 8; the line starts at (7, 220)
};

// The graph of a number from fromIndex (brought within the archive) over at most 600 draws.
TrendFigures ComputeTrendFigures(const std::vector<Draw>& archive, int number, int fromIndex);

// "600  Draws" above 600, "1 Draw" for one, otherwise the span and "  Draws".
std::string TrendSpanText(int span);

class TTrendGraphWindow : public TMainWindow {
 public:
  TTrendGraphWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title);
  void Paint(Canvas& canvas) override;
  // The number and the dates, every draw that holds the number with where the line stands
  // after it, and where the line ends.
  AccessibleFigures Figures() const override;
};

// Where the line stands at a point, in the grid's steps of 18 pixels from the zero line, with
// one decimal and its sign: "+1.3", "-0.4", "0.0".
std::string TrendLevelText(const TrendPoint& point);

}  // namespace lotto
