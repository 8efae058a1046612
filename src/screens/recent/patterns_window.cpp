#include "screens/recent/patterns_window.h"

#include <array>

#include "app/analyzer_app.h"
#include "app/command_ids.h"
#include "app/drawing.h"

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
  if (NumberOfClickRow(y)) SendCommand(cm_RefreshPatterns);
  return true;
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
}

}  // namespace lotto
