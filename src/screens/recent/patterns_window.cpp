// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/recent/patterns_window.h"

#include <array>

#include "app/analyzer_app.h"
#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/figure_words.h"
#include "data/number_table.h"

namespace lotto {
namespace {

constexpr Colour kFrameColour = kViolet;
constexpr Colour kTickColour = kDarkRed;
constexpr Colour kTestedMarkColour = kYellow;
constexpr Colour kOtherMarkColour = kPurple;
constexpr Colour kIndicatedNumberColour = kYellow;

constexpr int kTickTop = 369;
constexpr int kTickEnd = 375;  // left out, so the ticks end at 374
constexpr int kIndicatedNumberX = 604;
constexpr int kIndicatedNumberY = 5;

constexpr std::array<PlacedText, 4> kCaptions{{
    {{7, 376, kDarkBlue}, "<-Two Years Ago"},
    {{569, 376, kDarkBlue}, "Present->"},
    {{260, 376, kBlue}, "Two Year Draws"},
    {{480, 5, kDarkRed}, "Indicated Number:"},
}};

// The focus mark of a row: a dotted black line in the empty pixel row above the row's marks and
// one below, across the picture, with a black block in the margin at each end. Nothing else is
// ever drawn there, so the same shapes in light grey take the mark away.
constexpr int kFocusLineLeft = 8;
constexpr int kFocusLineRight = 630;
constexpr int kLeftBlockLeft = 3;
constexpr int kRightBlockLeft = 631;
constexpr int kBlockWidth = 4;
constexpr Colour kFocusMarkColour = kBlack;

void DrawRowMark(Canvas& canvas, int number, bool shown) {
  const Colour colour = shown ? kFocusMarkColour : kLightGrey;
  const int above = PatternMarkTop(number) - 1;
  const int below = PatternMarkTop(number) + kPatternMarkHeight;
  const PenStyle style = shown ? PenStyle::Dotted : PenStyle::Solid;
  DrawLine(canvas, kFocusLineLeft, above, kFocusLineRight, above, style, 1, colour);
  DrawLine(canvas, kFocusLineLeft, below, kFocusLineRight, below, style, 1, colour);
  for (const int left : {kLeftBlockLeft, kRightBlockLeft}) {
    canvas.Rectangle(left, above + 1, left + kBlockWidth, below, Pen{PenStyle::Solid, 1, colour},
                     colour);
  }
}

void DrawColumnTicks(Canvas& canvas) {
  for (int column = 1; column <= kLatestRow; ++column) {
    const int x = PatternColumnX(column);
    DrawLine(canvas, x, kTickTop, x, kTickEnd, PenStyle::Solid, 1, kTickColour);
  }
}

void DrawCaptions(Canvas& canvas) { DrawPlacedTexts(canvas, kCaptions); }

// The box's right and bottom edges are left out: only the one-pixel outline shows.
void DrawMark(Canvas& canvas, const PatternMark& mark) {
  const int x = PatternColumnX(mark.column);
  const int top = PatternMarkTop(mark.number);
  DrawFilledBox(canvas, x, top, x + 1, top + kPatternMarkHeight, 1, mark.colour);
}

}  // namespace

std::optional<int> NumberOfClickRow(int clickY) {
  if (clickY < kFirstRowClickY || clickY > kLastRowClickY) return std::nullopt;
  return static_cast<int>((clickY - kFirstRowClickY) / 7.0) + 1;
}

void ApplyWaitingClick(SelectionState& selection) {
  if (const auto number = NumberOfClickRow(selection.ClickY)) {
    selection.TestedNumber = *number;
    selection.ClickY = kNoClickWaiting;
  }
}

std::vector<PatternMark> ComputePatternMarks(const TwoYearWindow& window, int testedNumber) {
  std::vector<PatternMark> marks;
  marks.reserve(kLatestRow * kNumbersPerDraw);
  for (int column = 1; column <= kLatestRow; ++column) {
    for (const int number : window.Row(column)) {
      // A row that is not a valid draw must not leave marks outside the picture.
      if (number < 1 || number > kHighestNumber) continue;
      marks.push_back(
          {column, number, number == testedNumber ? kTestedMarkColour : kOtherMarkColour});
    }
  }
  return marks;
}

std::string IndicatedNumberText(int testedNumber) { return IntText(testedNumber, 2) + " "; }

TPatternsWindow::TPatternsWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title)
    : TMainWindow(app, &owner, title) {
  Selection().ClickY = kNoClickWaiting;
  Selection().ScreenState = ss_Patterns;
  AddButton(id_Exit, "Exit", 7, 395, 625, 40);
  Selection().SelectedPeriod = 1;
  focus_.StartAt(Selection().TestedNumber);
}

void TPatternsWindow::Paint(Canvas& canvas) {
  canvas.SetTextBackground(kLightGrey);
  DrawScreenFrame(canvas, kFrameColour);
  DrawColumnTicks(canvas);
  DrawCaptions(canvas);
  // The figures are drawn by the same code as the refresh command's drawing outside a paint,
  // here on the paint's canvas.
  RefreshPatterns(canvas);
}

bool TPatternsWindow::OwnCommand(int id) {
  if (id != cm_RefreshPatterns) return false;
  App().GetHost().DrawOutsidePaint(*this, [this](Canvas& canvas) { RefreshPatterns(canvas); });
  return true;
}

bool TPatternsWindow::OwnLeftButtonDown(int x, int y) {
  Selection().ClickX = x;
  Selection().ClickY = y;
  if (const auto number = NumberOfClickRow(y)) {
    focus_.Follow(*number);
    SendCommand(cm_RefreshPatterns);
  }
  return true;
}

bool TPatternsWindow::OwnKey(const KeyPress& key) {
  if (!TakesKey(NumberLayout::Column, key.key)) return false;
  const bool redraw = focus_.Take(key);
  if (key.key == Key::Space || key.key == Key::Return) {
    Selection().ClickY = kNoClickWaiting;
    Selection().TestedNumber = focus_.Number();
    SendCommand(cm_RefreshPatterns);
  } else if (redraw) {
    App().GetHost().DrawOutsidePaint(*this, [this](Canvas& canvas) { DrawFocusMark(canvas); });
  }
  return true;
}

void TPatternsWindow::OwnPictureFocus(bool focused) {
  if (!focus_.SetPictureFocus(focused)) return;
  App().GetHost().DrawOutsidePaint(*this, [this](Canvas& canvas) { DrawFocusMark(canvas); });
}

void TPatternsWindow::DrawFocusMark(Canvas& canvas) {
  const int wanted = focus_.Shown() ? focus_.Number() : 0;
  if (markedRow_ != 0 && markedRow_ != wanted) DrawRowMark(canvas, markedRow_, false);
  if (wanted != 0) DrawRowMark(canvas, wanted, true);
  markedRow_ = wanted;
}

AccessibleFigures TPatternsWindow::Figures() const {
  const int tested = Selection().TestedNumber;
  NumberTable<int> marks;
  for (const PatternMark& mark : ComputePatternMarks(State().twoYearWindow, tested)) {
    ++marks[mark.number];
  }
  AccessibleFigures figures;
  figures.name = "The latest 208 draws, a row for each number";
  figures.Add("Indicated Number: " + std::to_string(tested), FigureRole::Value, {480, 5, 632, 19});
  for (int n = 1; n <= kHighestNumber; ++n) {
    if (n == focus_.Number()) figures.focused = static_cast<int>(figures.items.size());
    figures.Add(std::to_string(n) + ": drawn " + TimesText(marks[n]) + " in the latest 208 draws",
                FigureRole::Choice,
                {kFocusLineLeft, PatternMarkTop(n) - 1, kFocusLineRight,
                 PatternMarkTop(n) + kPatternMarkHeight},
                n == tested);
  }
  return figures;
}

void TPatternsWindow::RefreshPatterns(Canvas& canvas) {
  canvas.SetTextBackground(kLightGrey);
  ApplyWaitingClick(Selection());
  const int tested = Selection().TestedNumber;
  canvas.SetTextColour(kIndicatedNumberColour);
  canvas.Text(kIndicatedNumberX, kIndicatedNumberY, IndicatedNumberText(tested));
  for (const PatternMark& mark : ComputePatternMarks(State().twoYearWindow, tested)) {
    DrawMark(canvas, mark);
  }
  DrawFocusMark(canvas);
}

}  // namespace lotto
