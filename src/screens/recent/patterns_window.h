// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Patterns: the latest 208 draws as one picture, a column per draw (oldest at the left) and a
// row per number (1 at the top). Every drawn number leaves a one-pixel mark in its row; the
// tested number's marks are yellow. A left click on a row makes its number the tested number;
// so do the keys: Up and Down (or one or two digits typed) move a focus mark from row to row,
// Space or Return takes the row under it.

#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/number_focus.h"
#include "data/two_year_window.h"
#include "platform/colour.h"

namespace lotto {

// The band of clicks that select a row: y from 7n + 17 to 7n + 23 for number n.
inline constexpr int kFirstRowClickY = 24;
inline constexpr int kLastRowClickY = 366;
// The number whose row band holds y, or nothing outside the band 24..366.
std::optional<int> NumberOfClickRow(int clickY);

// Makes a waiting click in the band the tested number and clears it, so that it is applied at
// most once; a click outside the band is left as it was and changes nothing.
void ApplyWaitingClick(SelectionState& selection);

// The left x of a column (1..208) and the top y of a number's mark (1..49); a mark is one pixel
// wide and six high.
constexpr int PatternColumnX(int column) { return 3 * column + 5; }
constexpr int PatternMarkTop(int number) { return 7 * number + 18; }
inline constexpr int kPatternMarkHeight = 6;

struct PatternMark {
  int column;
  int number;
  Colour colour;  // yellow for the tested number, purple for every other
};

// The marks of every number of rows 1 to 208, column by column.
std::vector<PatternMark> ComputePatternMarks(const TwoYearWindow& window, int testedNumber);

// The tested number as three characters: " 7 ", "17 ".
std::string IndicatedNumberText(int testedNumber);

class TPatternsWindow : public TMainWindow {
 public:
  TPatternsWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title);
  void Paint(Canvas& canvas) override;
  bool OwnCommand(int id) override;
  bool OwnLeftButtonDown(int x, int y) override;
  bool OwnKey(const KeyPress& key) override;
  void OwnPictureFocus(bool focused) override;
  // The indicated number and every number's count of marks.
  AccessibleFigures Figures() const override;

 private:
  // Applies a waiting click, then draws the indicated number and every mark anew, so the
  // previous number's marks turn purple without any erasing.
  void RefreshPatterns(Canvas& canvas);
  // Moves the focus mark to the focused row, or takes it away while it is not shown.
  void DrawFocusMark(Canvas& canvas);

  NumberFocus focus_{NumberLayout::Column, 1};
  int markedRow_ = 0;  // the number whose row shows the focus mark, or 0
};

}  // namespace lotto
