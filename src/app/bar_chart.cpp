// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/bar_chart.h"

#include <algorithm>

namespace lotto {
namespace {

constexpr int kLabelRise = 8;  // a mark's label stands this much above its tick
constexpr int kBarWidth = 3;
constexpr double kLabelSpacing = 16.0;

}  // namespace

CountScale FitCountScale(const NumberTable<int>& counts, int tallestBar, int skipped) {
  CountScale scale;
  bool any = false;
  for (int n = 1; n <= kHighestNumber; ++n) {
    if (n == skipped) continue;
    scale.max = std::max(scale.max, counts[n]);
    scale.min = any ? std::min(scale.min, counts[n]) : counts[n];
    any = true;
  }
  const int span = scale.max > scale.min ? scale.max - scale.min : 1;
  scale.pixelsPerCount = std::max(1, static_cast<int>(static_cast<double>(tallestBar) / span));
  scale.labelStep = static_cast<int>(kLabelSpacing / scale.pixelsPerCount) + 1;
  return scale;
}

void DrawScaleMarks(Canvas& canvas, std::span<const ScaleMark> marks, const ScaleStyle& style) {
  canvas.SetTextColour(style.textColour);
  for (const ScaleMark& mark : marks) {
    const int tickY = kBarBaselineY - mark.y;
    if (mark.labelled) {
      canvas.Text(style.labelX, kBarBaselineY - kLabelRise - mark.y,
                  IntText(mark.label, style.labelWidth));
    }
    if (mark.y == 0 && !style.tickAtBaseline) continue;
    const int left = mark.labelled ? style.labelledTickLeft : style.plainTickLeft;
    DrawLine(canvas, left, tickY, style.tickRight, tickY, PenStyle::Solid, 1, style.tickColour);
  }
}

void DrawNumberBars(Canvas& canvas, const NumberTable<NumberBar>& bars, const BarStyle& style) {
  for (int n = kHighestNumber; n >= 1; --n) {
    const NumberBar& bar = bars[n];
    if (!bar.shown) continue;
    const int x = NumberBarX(n);
    const int top = NumberBarTop(bar.height);
    DrawLine(canvas, x, kBarBaselineY, x, top, PenStyle::Solid, kBarWidth, style.bar);
    if (bar.leader) {
      const int y = top - style.leaderRaise;
      DrawLine(canvas, style.leaderLeft, y, x, y, PenStyle::Dotted, 1, style.leader);
    }
  }
}

}  // namespace lotto
