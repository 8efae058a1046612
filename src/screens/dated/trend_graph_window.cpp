// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/dated/trend_graph_window.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/figure_words.h"
#include "data/draw_calendar.h"

namespace lotto {
namespace {

constexpr int kZeroY = 220;
constexpr int kGridSpacing = 18;
constexpr int kGridLines = 9;  // on each side of the zero line
constexpr int kGridRight = 610;
constexpr Colour kCaptionColour = kDarkBlue;
constexpr Colour kValueColour = kPurple;
constexpr Colour kGridTextColour = kBlue;
constexpr Colour kZeroLineColour = kBlue;
constexpr Colour kGridColour = kYellow;
constexpr Colour kTrendColour = kRed;
constexpr int kTrendPenWidth = 4;

constexpr std::array<PlacedText, 3> kCaptions{{
    {{500, 5, kCaptionColour}, "Tested Number:"},
    {{94, 5, kCaptionColour}, "From:"},
    {{111, 20, kCaptionColour}, "To:"},
}};
constexpr int kSpanTextX = 10, kSpanTextY = 5;
constexpr int kFromDateX = 140, kFromDateY = 5;
constexpr int kEndDateX = 140, kEndDateY = 20;
constexpr int kNumberX = 610, kNumberY = 5;
constexpr int kZeroLabelX = 624, kZeroLabelY = 212;
constexpr int kPlusLabelX = 613, kMinusLabelX = 616;

constexpr std::array<ButtonSpec, 3> kButtons{{
    {id_NumberDown, "Number DN", 7, 395, 208, 40},
    {id_NumberUp, "Number UP", 215, 395, 208, 40},
    {id_ExitToDate, "Exit", 423, 395, 209, 40},
}};

void DrawTexts(Canvas& canvas, const TrendFigures& figures, const SelectionState& selection,
               const CivilDate& endDate) {
  DrawPlacedTexts(canvas, kCaptions);
  canvas.SetTextColour(kValueColour);
  canvas.Text(kSpanTextX, kSpanTextY, TrendSpanText(figures.Span));
  canvas.Text(kFromDateX, kFromDateY, selection.SelectedDateText);
  canvas.Text(kEndDateX, kEndDateY, DrawDateText(endDate, kTrendEndSeparator));
  canvas.SetTextColour(kGridTextColour);
  canvas.Text(kNumberX, kNumberY, IntText(selection.TestedNumber, 2));
}

// The zero line and nine dotted lines 18 pixels apart on each side, labelled "+ k" and "- k".
void DrawGrid(Canvas& canvas) {
  DrawLine(canvas, 10, kZeroY, kGridRight, kZeroY, PenStyle::Solid, 1, kZeroLineColour);
  canvas.Text(kZeroLabelX, kZeroLabelY, "0");
  for (int k = 1; k <= kGridLines; ++k) {
    const int offset = kGridSpacing * k;
    DrawLine(canvas, 8, kZeroY + offset, kGridRight, kZeroY + offset, PenStyle::Dotted, 1,
             kGridColour);
    DrawLine(canvas, 8, kZeroY - offset, kGridRight, kZeroY - offset, PenStyle::Dotted, 1,
             kGridColour);
    const std::string digits = IntText(k, 2);
    canvas.Text(kPlusLabelX, kZeroLabelY - offset, "+" + digits);
    canvas.Text(kMinusLabelX, kZeroLabelY + offset, "-" + digits);
  }
}

void DrawTrendLine(Canvas& canvas, const TrendFigures& figures) {
  const Pen pen{PenStyle::Solid, kTrendPenWidth, kTrendColour};
  canvas.MoveTo(kTrendStartX, kZeroY);
  for (const TrendPoint& point : figures.Points) canvas.LineTo(point.x, point.y, pen);
}

}  // namespace

TrendFigures ComputeTrendFigures(const std::vector<Draw>& archive, int number, int fromIndex) {
  const int total = static_cast<int>(archive.size());
  TrendFigures figures;
  figures.FromIndex = std::clamp(fromIndex, 0, std::max(total - 1, 0));
  figures.Span = total - figures.FromIndex;
  figures.EndIndex =
      figures.Span > kTrendMaxDraws ? figures.FromIndex + kTrendMaxDraws - 1 : total - 1;
  double level = kTrendStartLevel;
  int x = kTrendStartX;
  for (int i = figures.FromIndex; i <= figures.EndIndex; ++i) {
    ++x;
    level += DrawContains(archive[static_cast<std::size_t>(i)], number) ? kTrendStepDrawn
                                                                        : kTrendStepMissed;
    // Truncation toward zero, also for a line that has climbed above the window.
    figures.Points.push_back({x, static_cast<int>(level)});
  }
  return figures;
}

std::string TrendSpanText(int span) {
  if (span > kTrendMaxDraws) return std::to_string(kTrendMaxDraws) + "  Draws";
  if (span == 1) return "1 Draw";
  return std::to_string(span) + "  Draws";
}

TTrendGraphWindow::TTrendGraphWindow(TAnalyzerApp& app, TMainWindow& owner,
                                     const std::string& title)
    : TMainWindow(app, &owner, title) {
  Selection().ScreenState = ss_TrendGraph;
  AddButtons(kButtons);
}

std::string TrendLevelText(const TrendPoint& point) {
  const std::string level = FixedText(static_cast<double>(kZeroY - point.y) / kGridSpacing, 1);
  return level.front() == '-' || level == "0.0" ? level : "+" + level;
}

AccessibleFigures TTrendGraphWindow::Figures() const {
  const SelectionState& selection = Selection();
  const DrawHistory& history = State().history;
  const TrendFigures figures =
      ComputeTrendFigures(history.Archive(), selection.TestedNumber, selection.SelectedDrawIndex);
  AccessibleFigures list;
  list.name = "Trend of the tested number";
  list.Add("Tested Number: " + std::to_string(selection.TestedNumber), FigureRole::Value,
           {500, kNumberY, 632, kNumberY + 14});
  list.Add(Spoken(TrendSpanText(figures.Span)) + " from " + Spoken(selection.SelectedDateText) +
               " to " + DrawDateText(history.DateOf(figures.EndIndex)),
           FigureRole::Text, {kSpanTextX, kSpanTextY, 480, kEndDateY + 14});
  for (std::size_t k = 0; k < figures.Points.size(); ++k) {
    const int index = figures.FromIndex + static_cast<int>(k);
    if (!DrawContains(history.ArchiveDraw(index), selection.TestedNumber)) continue;
    const TrendPoint& point = figures.Points[k];
    list.Add("Drawn on " + Spoken(DrawDateText(history.DateOf(index))) + ": the line at " +
                 TrendLevelText(point),
             FigureRole::Value, {point.x - 1, point.y - 4, point.x + 2, point.y + 4});
  }
  if (!figures.Points.empty()) {
    const TrendPoint& last = figures.Points.back();
    list.Add("The line ends at " + TrendLevelText(last), FigureRole::Value,
             {last.x - 1, last.y - 4, last.x + 2, last.y + 4});
  }
  return list;
}

void TTrendGraphWindow::Paint(Canvas& canvas) {
  const SelectionState& selection = Selection();
  const TrendFigures figures = ComputeTrendFigures(
      State().history.Archive(), selection.TestedNumber, selection.SelectedDrawIndex);
  canvas.SetTextBackground(kLightGrey);
  DrawFilledScreenFrame(canvas, kRed);
  DrawTexts(canvas, figures, selection, State().history.DateOf(figures.EndIndex));
  DrawGrid(canvas);
  DrawTrendLine(canvas, figures);
}

}  // namespace lotto
