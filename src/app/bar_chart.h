// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kit of the bar charts over the number axis (the Frequency Analyzer, the Frequency Chart,
// the Conjunction Analyzer and the 'OVERDUE' Chart): a count scale fitted to a table of counts,
// the marks of the count axis and the bars with their dotted leaders (texts at fixed places are
// drawn by the helpers of app/drawing.h).
// Each screen keeps its figures, its layout as data and a short paint.

#include <span>

#include "app/drawing.h"
#include "data/number_table.h"

namespace lotto {

// A count axis fitted to counts: the smallest count sits on the baseline and the span up to the
// largest (taken as 1 when all are equal) fills the tallest bar in whole pixels per count, at
// least 1; every labelStep-th count is labelled, so that labels stand more than 16 pixels apart.
struct CountScale {
  int max = 1;  // never below 1
  int min = 0;
  int pixelsPerCount = 1;
  int labelStep = 1;
};

// skipped: a number whose count is left out, or 0.
CountScale FitCountScale(const NumberTable<int>& counts, int tallestBar, int skipped = 0);

struct ScaleMark {
  int y;  // pixels above the baseline
  int label;
  bool labelled;
};

// How a screen draws the marks of its count axis. A labelled mark: its label at
// (labelX, 347 - y), right-aligned in labelWidth characters, and its tick from labelledTickLeft
// to tickRight; an unlabelled mark: its tick from plainTickLeft. Ticks stand at 355 - y.
struct ScaleStyle {
  int labelX;
  int labelWidth;
  Colour textColour;  // stays the canvas's text colour afterwards
  Colour tickColour;
  int labelledTickLeft;
  int plainTickLeft;
  int tickRight;
  bool tickAtBaseline = true;  // false: a mark at y 0 has its label only
};

void DrawScaleMarks(Canvas& canvas, std::span<const ScaleMark> marks, const ScaleStyle& style);

struct NumberBar {
  int height = 0;       // pixels above the baseline; 0 shows a stub
  bool leader = false;  // a dotted leader runs from the count axis to the bar's top
  bool shown = true;
};

struct BarStyle {
  Colour bar;
  Colour leader;
  int leaderLeft;   // where the leaders start, right of the count axis
  int leaderRaise;  // how many pixels above the bar's top the leader runs
};

// From 49 down to 1, so that a lower number's bar is drawn over the leaders of higher numbers;
// each bar 3 pixels wide at NumberBarX from the baseline up to NumberBarTop.
void DrawNumberBars(Canvas& canvas, const NumberTable<NumberBar>& bars, const BarStyle& style);

}  // namespace lotto
