// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Conjunction Analyzer: for the tested number, how many draws of one of the five recent
// periods each other number shares with it, as bars over the number axis on a count scale
// whose baseline is the smallest of the 48 counts. A click over the chart picks the tested
// number: it waits in the selection state's click, as on Patterns, and every repaint makes it the
// tested number again (with the same result) until a click outside the chart or a new visit of
// the screen; Patterns instead applies its waiting click once. The keys choose as well: Left and
// Right (or one or two digits typed) move a focus mark along the number axis, Space or Return
// makes the number under it the tested number.

#include <vector>

#include "app/main_window.h"
#include "app/number_focus.h"
#include "data/number_table.h"
#include "data/two_year_window.h"

namespace lotto {

struct ConjunctionFigures {
  NumberTable<int> Counts;  // the tested number's own entry is 0
  int DrawnCount = 0;       // draws of the period that hold the tested number
  int MaxCount = 1;         // over the 48 other numbers, never below 1
  int MinCount = 0;
  int PixelsPerDraw = 1;
  int LabelStep = 1;
};

// The counts over rows PeriodStart[period] to 208 and the scale they need. When the 48 counts
// are all the same (and at least 1) the span is taken as 1.
ConjunctionFigures ComputeConjunctionFigures(const TwoYearWindow& window, int testedNumber,
                                             int period);

struct CountLabel {
  int pos;  // pixels above the baseline
  int value;
};

// The labelled steps of the count axis above the baseline, lowest first; the baseline label
// itself is always drawn and is not among them.
std::vector<CountLabel> ConjunctionScaleLabels(const ConjunctionFigures& figures);

// Clicks over the bars and the number labels pick a number; the rest of the window is ignored.
constexpr bool IsConjunctionClickAccepted(int x, int y) {
  return x >= 45 && x <= 632 && y >= 31 && y <= 392;
}
// The number under an accepted click: x 45 to 56 gives 1, ..., 621 to 632 gives 49.
constexpr int ConjunctionNumberAt(int x) { return (x - 45) / 12 + 1; }

class TConjunctionWindow : public TMainWindow {
 public:
  TConjunctionWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title);
  void Paint(Canvas& canvas) override;
  bool OwnLeftButtonDown(int x, int y) override;
  bool OwnKey(const KeyPress& key) override;
  void OwnPictureFocus(bool focused) override;
  // The period, the tested number and how often it was drawn, and every number's count with it.
  AccessibleFigures Figures() const override;

 private:
  NumberFocus focus_{NumberLayout::Row, 1};
};

}  // namespace lotto
