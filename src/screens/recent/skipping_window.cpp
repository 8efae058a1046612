// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/recent/skipping_window.h"

#include <algorithm>

#include "app/analyzer_app.h"
#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/figure_words.h"
#include "data/draw_calendar.h"
#include "data/draw_scan.h"
#include "data/two_year_window.h"

namespace lotto {
namespace {

constexpr Colour kHeadingColour = kBlack;
constexpr Colour kGridColour = kBlue;
constexpr Colour kTableFrameColour = kRed;
constexpr Colour kWindowFrameColour = kRed;
constexpr Colour kLabelColour = kDarkBlue;
constexpr Colour kTestedNumberColour = kYellow;
constexpr Colour kCountColour = kPurple;
constexpr Colour kCaptionColour = kBlue;
constexpr Colour kDrawTotalColour = kYellow;

constexpr int kTopLineY = 7;
constexpr int kLabelX = 500;
constexpr int kTestedNumberX = 610;
constexpr int kDrawTotalX = 200;
constexpr int kCaptionX = 240;
constexpr std::string_view kDrawTotalWipe = "          ";

constexpr int kTableSide = 10;
constexpr int kTextHeight = 14;

// A cell's count: three characters at its top-left, wiped first so that a count of 0 shows a
// blank cell. The wipe covers the whole text line: the digits' top row lies above y + 3.
constexpr int CellX(int column) { return 40 * column + 147; }
constexpr int CellY(int row) { return 30 * row + 70; }
constexpr int kCellWipeWidth = 25;
constexpr int kCountWidth = 3;

constexpr int ColumnHeadingX(int column) { return 40 * column + 156; }
constexpr int kColumnHeadingY = 40;
constexpr int kRowHeadingX = 111;
constexpr int GridLineY(int row) { return 30 * row + 63; }
constexpr int GridLineX(int column) { return 40 * column + 139; }

struct Segment {
  int x1, y1, x2, y2;
};

// The frame of the table, closing the heading row (y 32 to 62) and column (x 98 to 138).
constexpr std::array<Segment, 6> kTableFrame{{
    {98, 32, 539, 32},
    {98, 62, 539, 62},
    {98, 363, 539, 363},
    {98, 35, 98, 363},
    {138, 35, 138, 363},
    {539, 35, 539, 363},
}};

struct PeriodRow {
  int size;
  std::string_view caption;
};

// Indexed by SelectedPeriod - 1. The trailing spaces wipe the end of a longer caption.
constexpr std::array<PeriodRow, kSkippingPeriods> kPeriods{{
    {PeriodLength[1], "  Past 2 Years - 208 draws          "},
    {PeriodLength[2], "     Past Year - 104 draws            "},
    {PeriodLength[3], "  Past 6 Months - 52 draws          "},
    {PeriodLength[4], "  Past 3 Months - 26 draws          "},
    {PeriodLength[5], "  Past 6 Weeks - 12 draws           "},
    {kWholeHistory, "  Draws since "},  // and the first draw's date
}};

constexpr std::array<ButtonSpec, 3> kButtons{{
    {id_NumberDown, "Number DN", 7, 395, 208, 40},
    {id_NumberUp, "Number UP", 215, 395, 208, 40},
    {id_Exit, "Exit", 423, 395, 209, 40},
}};

const PeriodRow& PeriodRowOf(int period) {
  return kPeriods[static_cast<std::size_t>(std::clamp(period, 1, kSkippingPeriods) - 1)];
}

// The first archive index whose appearance is counted: the first of the latest periodSize
// draws, never the first draw of all, which has no gap before it.
int FirstCountedIndex(int periodSize, int lastIndex) {
  const int size = periodSize == kWholeHistory ? lastIndex : periodSize;
  return std::max(lastIndex - size + 1, 1);
}

void CountGap(SkippingCounts& counts, int gap) {
  ++counts.GapCounts[static_cast<std::size_t>(std::min(gap, kOpenEndedGap))];
}

void DrawHeadings(Canvas& canvas) {
  canvas.SetTextColour(kHeadingColour);
  for (int k = 0; k < kTableSide; ++k) {
    canvas.Text(ColumnHeadingX(k), kColumnHeadingY, IntText(k, 1));
    if (k == 0) continue;
    canvas.Text(kRowHeadingX, CellY(k), IntText(10 * k, 2));
    DrawLine(canvas, 102, GridLineY(k), 536, GridLineY(k), PenStyle::Solid, 2, kGridColour);
    DrawLine(canvas, GridLineX(k), 36, GridLineX(k), 360, PenStyle::Solid, 2, kGridColour);
  }
}

void DrawTableFrame(Canvas& canvas) {
  for (const Segment& line : kTableFrame) {
    DrawLine(canvas, line.x1, line.y1, line.x2, line.y2, PenStyle::Solid, 5, kTableFrameColour);
  }
}

void DrawCounts(Canvas& canvas, const SkippingCounts& counts) {
  canvas.SetTextColour(kCountColour);
  for (int row = 0; row < kTableSide; ++row) {
    for (int column = 0; column < kTableSide; ++column) {
      const int x = CellX(column);
      const int y = CellY(row);
      DrawFilledBox(canvas, x, y, x + kCellWipeWidth, y + kTextHeight, 1, kLightGrey);
      const int count = counts.GapCounts[static_cast<std::size_t>(kTableSide * row + column)];
      if (count > 0) canvas.Text(x, y, IntText(count, kCountWidth));
    }
  }
}

// For the whole history the line reads as the number of draws followed by the caption.
void DrawPeriodCaption(Canvas& canvas, int period, const DrawHistory& history) {
  const int totalDraws = history.TotalDraws();
  canvas.SetTextColour(kCaptionColour);
  canvas.Text(kDrawTotalX, kTopLineY, kDrawTotalWipe);
  const PeriodRow& row = PeriodRowOf(period);
  canvas.Text(kCaptionX, kTopLineY, PeriodCaptionOf(period, history.DateOf(0)));
  if (row.size != kWholeHistory) return;
  canvas.SetTextColour(kDrawTotalColour);
  canvas.Text(kDrawTotalX, kTopLineY, IntText(totalDraws, 1));
}

}  // namespace

SkippingCounts CountGaps(std::span<const Draw> archive, int testedNumber, int periodSize,
                         int lastArchiveIndex) {
  SkippingCounts counts;
  const int lastIndex = std::min(lastArchiveIndex, static_cast<int>(archive.size()) - 1);
  const int firstCounted = FirstCountedIndex(periodSize, lastIndex);
  const auto holds = [&](int i) {
    return DrawContains(archive[static_cast<std::size_t>(i)], testedNumber);
  };
  // Only the counted draws are walked, after one look back for the appearance before them: a
  // period of 208 draws costs the same on any history, and a number is seldom long away.
  int afterPrevious = 0;  // the index just after the previous appearance
  for (int i = std::min(firstCounted, lastIndex + 1) - 1; i >= 0; --i) {
    if (holds(i)) {
      afterPrevious = i + 1;
      break;
    }
  }
  // Once per draw, so a damaged draw holding the number twice cannot make a negative gap.
  ForEachDrawHolding(archive, firstCounted, lastIndex, testedNumber, [&](int i) {
    CountGap(counts, i - afterPrevious);
    afterPrevious = i + 1;
  });
  if (afterPrevious <= lastIndex) CountGap(counts, lastIndex + 1 - afterPrevious);
  return counts;
}

int PeriodSizeOf(int period) { return PeriodRowOf(period).size; }

std::string PeriodCaptionOf(int period, const CivilDate& firstDate) {
  const PeriodRow& row = PeriodRowOf(period);
  std::string caption(row.caption);
  if (row.size == kWholeHistory) caption += MonthDayYearText(firstDate);
  return caption;
}

std::string TestedNumberText(int testedNumber) { return IntText(testedNumber, 2) + "  "; }

TSkippingWindow::TSkippingWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title)
    : TMainWindow(app, &owner, title) {
  Selection().ScreenState = ss_Skipping;
  AddButtons(kButtons);
  Selection().SelectedPeriod = 1;
}

void TSkippingWindow::Paint(Canvas& canvas) {
  canvas.SetTextBackground(kLightGrey);
  DrawScreenFrame(canvas, kWindowFrameColour);
  DrawHeadings(canvas);
  DrawTableFrame(canvas);
  canvas.SetTextColour(kLabelColour);
  canvas.Text(kLabelX, kTopLineY, "Tested Number:");
  // The figures are drawn by the same code as the refresh command's drawing outside a paint,
  // here on the paint's canvas.
  RefreshSkipping(canvas);
}

bool TSkippingWindow::OwnCommand(int id) {
  if (id != cm_RefreshSkipping) return false;
  App().GetHost().DrawOutsidePaint(*this, [this](Canvas& canvas) { RefreshSkipping(canvas); });
  return true;
}

AccessibleFigures TSkippingWindow::Figures() const {
  const AnalyzerState& state = State();
  const SelectionState& selection = state.selection;
  const SkippingCounts counts =
      CountGaps(state.history.Archive(), selection.TestedNumber,
                PeriodSizeOf(selection.SelectedPeriod), state.LastArchiveIndex());
  AccessibleFigures list;
  list.name = "Skipping habit of the tested number";
  std::string caption = Spoken(PeriodCaptionOf(selection.SelectedPeriod, state.history.DateOf(0)));
  if (PeriodSizeOf(selection.SelectedPeriod) == kWholeHistory) {
    caption = std::to_string(state.history.TotalDraws()) + " " + caption;
  }
  list.Add(caption, FigureRole::Text, {kDrawTotalX, kTopLineY, kLabelX, kTopLineY + kTextHeight});
  list.Add("Tested Number: " + std::to_string(selection.TestedNumber), FigureRole::Value,
           {kLabelX, kTopLineY, 632, kTopLineY + kTextHeight});
  for (int gap = 0; gap < kGapCells; ++gap) {
    const int x = CellX(gap % kTableSide);
    const int y = CellY(gap / kTableSide);
    const std::string skipped = gap == kOpenEndedGap
                                    ? "99 or more draws"
                                    : (gap == 1 ? "1 draw" : std::to_string(gap) + " draws");
    list.Add(
        "Skipped " + skipped + ": " + TimesText(counts.GapCounts[static_cast<std::size_t>(gap)]),
        FigureRole::Cell, {x, y, x + kCellWipeWidth, y + kTextHeight});
  }
  return list;
}

void TSkippingWindow::RefreshSkipping(Canvas& canvas) {
  canvas.SetTextBackground(kLightGrey);
  const AnalyzerState& state = State();
  const SelectionState& selection = state.selection;
  const SkippingCounts counts =
      CountGaps(state.history.Archive(), selection.TestedNumber,
                PeriodSizeOf(selection.SelectedPeriod), state.LastArchiveIndex());
  canvas.SetTextColour(kTestedNumberColour);
  canvas.Text(kTestedNumberX, kTopLineY, TestedNumberText(selection.TestedNumber));
  DrawCounts(canvas, counts);
  DrawPeriodCaption(canvas, selection.SelectedPeriod, state.history);
}

}  // namespace lotto
