// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/dated/date_window.h"

#include <algorithm>
#include <span>

#include "app/analyzer_app.h"
#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/figure_words.h"
#include "app/screen_states.h"
#include "data/two_year_window.h"
#include "screens/dated/date_moves.h"

namespace lotto {
namespace {

struct DateButtonSpec {
  int id;
  const char* caption;  // nullptr: the variant's own caption of id_DateAction
  int x, y, width, height;
};

constexpr std::array<DateButtonSpec, 8> kArchiveButtons{{
    {id_DateAction, nullptr, 318, 310, 310, 60},
    {id_Exit, "Exit", 318, 370, 310, 60},
    {id_OneDrawBack, "1 Draw Back", 10, 310, 150, 40},
    {id_EightDrawsBack, "8 Draws Back", 10, 350, 150, 40},
    {id_FirstDraw, "First Entered Draw", 10, 390, 150, 40},
    {id_OneDrawAhead, "1 Draw Ahead", 160, 310, 150, 40},
    {id_EightDrawsAhead, "8 Draws Ahead", 160, 350, 150, 40},
    {id_LastDraw, "Last Entered Draw", 160, 390, 150, 40},
}};

// No "First Entered Draw": "Last Entered Draw" takes the whole bottom row.
constexpr std::array<DateButtonSpec, 7> kEntryButtons{{
    {id_DateAction, nullptr, 318, 310, 310, 60},
    {id_Exit, "Exit", 318, 370, 310, 60},
    {id_OneDrawBack, "1 Draw Back", 10, 310, 150, 40},
    {id_EightDrawsBack, "8 Draws Back", 10, 350, 150, 40},
    {id_OneDrawAhead, "1 Draw Ahead", 160, 310, 150, 40},
    {id_EightDrawsAhead, "8 Draws Ahead", 160, 350, 150, 40},
    {id_LastDraw, "Last Entered Draw", 10, 390, 300, 40},
}};

struct VariantSpec {
  ScreenStateId state;
  const char* actionCaption;
  const char* prompt;
  int promptX;
  bool selectsWindowRow;
  std::span<const DateButtonSpec> buttons;
};

constexpr VariantSpec kChartSpec{
    .state = ss_ChartDate,
    .actionCaption = "View Chart",
    .prompt = "Select End-Date for the Chart using Calendar",
    .promptX = 330,
    .selectsWindowRow = false,
    .buttons = kArchiveButtons,
};
constexpr VariantSpec kEntrySpec{
    .state = ss_EntryDate,
    .actionCaption = "Enter/Change Data",
    .prompt = "Please use Calendar to Select the Date",
    .promptX = 350,
    .selectsWindowRow = true,
    .buttons = kEntryButtons,
};
constexpr VariantSpec kGraphSpec{
    .state = ss_GraphDate,
    .actionCaption = "View Graph",
    .prompt = "Select Start-Date for the Graph using Calendar",
    .promptX = 324,
    .selectsWindowRow = false,
    .buttons = kArchiveButtons,
};

const VariantSpec& SpecOf(DateVariant variant) {
  switch (variant) {
    case DateVariant::Chart:
      return kChartSpec;
    case DateVariant::Entry:
      return kEntrySpec;
    case DateVariant::Graph:
      return kGraphSpec;
  }
  return kChartSpec;  // not reached: every variant is handled above
}

constexpr std::array<DateMove, 14> kDateMoves{{
    {id_OneDrawBack, MoveKind::Back, 1, true},
    {id_OneDrawAhead, MoveKind::Ahead, 1, true},
    {id_EightDrawsBack, MoveKind::Back, 8, true},
    {id_EightDrawsAhead, MoveKind::Ahead, 8, true},
    {id_FirstDraw, MoveKind::ToFirst, 0, false},
    {id_LastDraw, MoveKind::ToLast, 0, true},
    {cm_Back100, MoveKind::Back, 100, false},
    {cm_Back200, MoveKind::Back, 200, false},
    {cm_Back500, MoveKind::Back, 500, false},
    {cm_Back1000, MoveKind::Back, 1000, false},
    {cm_Forward100, MoveKind::Ahead, 100, false},
    {cm_Forward200, MoveKind::Ahead, 200, false},
    {cm_Forward500, MoveKind::Ahead, 500, false},
    {cm_Forward1000, MoveKind::Ahead, 1000, false},
}};

const DateMove* MoveOf(DateVariant variant, int command) {
  for (const DateMove& move : kDateMoves) {
    if (move.command != command) continue;
    if (SpecOf(variant).selectsWindowRow && !move.onEntryVariant) return nullptr;
    return &move;
  }
  return nullptr;
}

// Where a variant's selection may stand: archive indices in the chart and graph variants, window
// rows in the entry variant. Moves clamp to first..upper; "Last Entered Draw" goes to last.
struct SelectionBounds {
  int first;
  int last;
  int upper;
};

SelectionBounds BoundsOf(DateVariant variant, int totalDraws) {
  if (!SpecOf(variant).selectsWindowRow) {
    const int last = std::max(totalDraws - 1, 0);
    return {0, last, last};
  }
  // A history shorter than the window leaves its first rows without a draw.
  const int first = std::max(1, kNextDrawRow - totalDraws);
  return {first, std::max(kLatestRow, first), kNextDrawRow};
}

int PositionOf(DateVariant variant, DateSelection selection) {
  return SpecOf(variant).selectsWindowRow ? selection.windowRow : selection.drawIndex;
}

DateSelection SelectionAt(DateVariant variant, DateSelection current, int position,
                          int totalDraws) {
  if (!SpecOf(variant).selectsWindowRow) return {position, current.windowRow};
  return {DrawIndexOfWindowRow(position, totalDraws), position};
}

// Layout of the fixed picture.
constexpr int kTextLineY = 60;  // the headline and the weekday names
constexpr int kHeadlineX = 340;
constexpr const char* kHeadline = "Varnholt 'Lotto 6/49' Numbers Drawn on:";
constexpr int kPromptY = 276;
constexpr int kWeekdayNameX = 27;
constexpr int kFrameWidth = 3;
constexpr int kGridPenWidth = 2;

constexpr Colour kOuterFrameColour = kRed;
constexpr Colour kPanelColour = kMagenta;
constexpr Colour kLabelColour = kDarkBlue;
constexpr Colour kGridColour = kBlue;
constexpr Colour kWeekdayColour = kYellow;

// The calendar box: 40 x 36 cells from (20, 50), under a heading row from y = 14.
constexpr int kGridLeft = 20;
constexpr int kGridRight = 300;
constexpr int kCellWidth = 40;
constexpr int kCellHeight = 36;
constexpr int kGridTopLine = 50;  // below the heading row; i = -1 gives its top at y = 14
constexpr int kOuterLineTop = 14;
constexpr int kOuterLineBottom = 301;
constexpr int kInnerLineBottom = 300;

// The number boxes of the date half, j = 1 to 6.
constexpr int kNumberStep = 48;
constexpr int kNumberBoxLeft = 288;
constexpr int kNumberBoxRight = 323;
constexpr int kNumberBoxTop = 158;
constexpr int kNumberBoxBottom = 194;
constexpr int kNumberTextX = 294;
constexpr int kNumberTextY = 168;

// The calendar block.
constexpr int kDateX = 320;
constexpr int kDateY = 96;
constexpr std::size_t kDateFieldLength = 50;
constexpr int kHeadingX = 82;
constexpr int kHeadingY = 24;
constexpr std::size_t kHeadingFieldLength = 30;
constexpr std::size_t kChartEndDateLength = 29;

constexpr Colour kDateColour = kYellow;
constexpr Colour kDayTextColour = kBlack;
constexpr Colour kSelectedDayColour = kRed;
constexpr Colour kNumberColour = kBlue;

int GridLineX(int i) { return kCellWidth * i + kGridLeft; }
int GridLineY(int i) { return kCellHeight * i + kGridTopLine; }

// The red or grey frame of a day cell, and the point of its text.
Rect DayFrameOf(DayCell cell) {
  return {kCellWidth * cell.column - 15, kCellHeight * cell.row + 55, kCellWidth * cell.column + 14,
          kCellHeight * cell.row + 80};
}
int DayTextX(DayCell cell) { return kCellWidth * cell.column - 12; }
int DayTextY(DayCell cell) { return kCellHeight * cell.row + 60; }

void DrawCalendarGrid(Canvas& canvas) {
  for (int i = -1; i <= kCalendarColumns; ++i) {
    if (i >= 0) {
      const bool outer = i == 0 || i == kCalendarColumns;
      DrawLine(canvas, GridLineX(i), outer ? kOuterLineTop : kGridTopLine, GridLineX(i),
               outer ? kOuterLineBottom : kInnerLineBottom, PenStyle::Solid, kGridPenWidth,
               kGridColour);
    }
    if (i >= 1 && i <= kNumbersPerDraw) {
      DrawFrame(canvas, kNumberStep * i + kNumberBoxLeft, kNumberBoxTop,
                kNumberStep * i + kNumberBoxRight, kNumberBoxBottom, kFrameWidth, kPanelColour);
    }
    DrawLine(canvas, kGridLeft + 1, GridLineY(i), kGridRight, GridLineY(i), PenStyle::Solid,
             kGridPenWidth, kGridColour);
  }
}

void DrawWeekdayNames(Canvas& canvas) {
  canvas.SetTextColour(kWeekdayColour);
  for (int i = 0; i < kCalendarColumns; ++i) {
    canvas.Text(kCellWidth * i + kWeekdayNameX, kTextLineY, WeekdayNames[i].substr(0, 3));
  }
}

// A grey frame over every cell but the selected day's removes the red frame of an earlier
// selection.
void DrawDayCells(Canvas& canvas, const CalendarBlock& block) {
  for (int row = 1; row <= kCalendarRows; ++row) {
    for (int column = 1; column <= kCalendarColumns; ++column) {
      const DayCell cell{row, column};
      const Rect frame = DayFrameOf(cell);
      DrawFrame(canvas, frame.left, frame.top, frame.right, frame.bottom, kFrameWidth,
                cell == block.framedCell ? kSelectedDayColour : kLightGrey);
      canvas.Text(DayTextX(cell), DayTextY(cell), block.cellTexts[row - 1][column - 1]);
    }
  }
}

void DrawCalendarBlock(Canvas& canvas, const CalendarBlock& block) {
  canvas.SetTextBackground(kLightGrey);
  canvas.SetTextColour(kDateColour);
  canvas.Text(kDateX, kDateY, block.displayedDate);
  canvas.SetTextColour(kDayTextColour);
  canvas.Text(kHeadingX, kHeadingY, block.monthHeading);
  DrawDayCells(canvas, block);
  canvas.SetTextColour(kNumberColour);
  for (int j = 1; j <= kNumbersPerDraw; ++j) {
    canvas.Text(kNumberStep * j + kNumberTextX, kNumberTextY, block.numberTexts[j - 1]);
  }
}

constexpr const char* kNoNextDrawCaption = "No Next Draw";

// Why the entry screen offers no next draw after a history that ends on the last date kept.
std::string NoNextDrawText(const DrawHistory& history) {
  return "No draw can follow the one of " + DrawDateText(history.DateOf(history.TotalDraws() - 1)) +
         ": it is the last date the program keeps, so there is no next draw to enter. The draws "
         "up to it can still be changed.";
}

// A two-character field with one space at each end.
std::string SpacedField(int value) { return " " + IntText(value, 2) + " "; }

// "Go to Date...", the date screens' own pop-up: Ctrl+G, the day typed, Return.
constexpr const char* kDatePopup = "Date";
constexpr const char* kGoToDateItem = "Go to Date...\tCtrl+G";
constexpr const char* kGoToDateCaption = "Go to Date";

// Where the figures stand, for a screen reader's idea of the picture.
constexpr Rect kHeadlineRect{kHeadlineX, kTextLineY, 632, kTextLineY + 14};
constexpr Rect kDateRect{kDateX, kDateY, 632, kDateY + 14};
constexpr Rect kNumbersRect{kNumberStep + kNumberBoxLeft, kNumberBoxTop,
                            kNumberStep* kNumbersPerDraw + kNumberBoxRight, kNumberBoxBottom};
constexpr Rect kCalendarRect{kGridLeft, kOuterLineTop, kGridRight, kOuterLineBottom};

std::string NumbersText(const Draw& numbers) {
  std::string text = "Numbers:";
  for (std::size_t j = 0; j < numbers.size(); ++j) {
    text += (j == 0 ? " " : ", ") + std::to_string(numbers[j]);
  }
  return text;
}

// The headline, the date and the numbers of the selected draw, the month the calendar shows with
// the framed day, and the prompt.
AccessibleFigures DateScreenFigures(const VariantSpec& spec, const CalendarBlock& block,
                                    const Draw& numbers, bool nextDraw) {
  AccessibleFigures figures;
  figures.name = "Calendar and the selected draw";
  figures.Add(Spoken(kHeadline), FigureRole::Text, kHeadlineRect);
  figures.Add(Spoken(block.dateText) + (nextDraw ? " (the next draw)" : ""), FigureRole::Value,
              kDateRect);
  figures.Add(nextDraw ? std::string("Numbers: none yet") : NumbersText(numbers), FigureRole::Value,
              kNumbersRect);
  figures.Add("Calendar: " + Spoken(block.monthHeading) + ", day " +
                  std::to_string(block.date.day) + " framed",
              FigureRole::Text, kCalendarRect);
  figures.Add(spec.prompt, FigureRole::Text, {spec.promptX, kPromptY, 632, kPromptY + 14});
  return figures;
}

}  // namespace

std::span<const DateMove> DateScreenMoves() { return kDateMoves; }

IndexRange DrawRangeOf(DateVariant variant, int totalDraws) {
  const SelectionBounds bounds = BoundsOf(variant, totalDraws);
  if (!SpecOf(variant).selectsWindowRow) return {bounds.first, bounds.upper};
  return {std::max(DrawIndexOfWindowRow(bounds.first, totalDraws), 0),
          DrawIndexOfWindowRow(bounds.upper, totalDraws)};
}

DateSelection SelectionOfDraw(DateVariant variant, int drawIndex, int totalDraws) {
  const IndexRange range = DrawRangeOf(variant, totalDraws);
  const int index = std::clamp(drawIndex, range.first, range.last);
  const int windowRow = SpecOf(variant).selectsWindowRow ? index - totalDraws + kNextDrawRow : 0;
  return {index, windowRow};
}

int DrawIndexOfWindowRow(int windowRow, int totalDraws) {
  return totalDraws - kNextDrawRow + windowRow;
}

DateSelection InitialDateSelection(DateVariant variant, int totalDraws) {
  switch (variant) {
    case DateVariant::Chart:
      return {std::max(totalDraws - 1, 0), 0};
    case DateVariant::Entry:
      return ClampDateSelection(variant, {0, kLatestRow}, totalDraws);
    case DateVariant::Graph:
      return {0, 0};
  }
  return {};  // not reached: every variant is handled above
}

DateSelection ClampDateSelection(DateVariant variant, DateSelection selection, int totalDraws) {
  const SelectionBounds bounds = BoundsOf(variant, totalDraws);
  const int position = std::clamp(PositionOf(variant, selection), bounds.first, bounds.upper);
  return SelectionAt(variant, selection, position, totalDraws);
}

bool IsDateNavigation(DateVariant variant, int command) {
  return MoveOf(variant, command) != nullptr;
}

DateSelection NavigateDate(DateVariant variant, int command, DateSelection current,
                           int totalDraws) {
  const DateMove* move = MoveOf(variant, command);
  if (move == nullptr) return current;
  const SelectionBounds bounds = BoundsOf(variant, totalDraws);
  const int position = PositionOf(variant, current);
  int target = position;
  switch (move->kind) {
    case MoveKind::Back:
      target = position - move->draws;
      break;
    case MoveKind::Ahead:
      target = position + move->draws;
      break;
    case MoveKind::ToFirst:
      target = bounds.first;
      break;
    case MoveKind::ToLast:
      target = bounds.last;
      break;
  }
  return SelectionAt(variant, current, std::clamp(target, bounds.first, bounds.upper), totalDraws);
}

std::string PadCentred(std::string_view text, std::size_t minLength) {
  std::string padded(text);
  while (padded.size() < minLength) padded = " " + padded + " ";
  return padded;
}

std::string ChartEndTextOf(std::string_view dateText, int drawIndex) {
  std::string text(dateText);
  if (text.size() < kChartEndDateLength) text.append(kChartEndDateLength - text.size(), ' ');
  const int draws = drawIndex + 1;
  return text + " (" + std::to_string(draws) + (drawIndex == 0 ? " Draw)" : " Draws)");
}

DayCell DayCellOf(int day, int firstWeekday) {
  const int offset = day + firstWeekday - 2;
  return {1 + offset / kCalendarColumns, 1 + offset % kCalendarColumns};
}

CalendarBlock ComputeCalendarBlock(int drawIndex, const CivilDate& date, const Draw& numbers) {
  CalendarBlock block;
  block.drawIndex = drawIndex;
  block.date = DrawDateOn(date);
  const MonthLayoutResult layout = MonthLayout(block.date.month, block.date.year);
  block.firstWeekday = layout.firstWeekday;
  block.days = layout.days;
  block.framedCell = DayCellOf(block.date.day, layout.firstWeekday);
  block.dateText = DrawDateText(block.date, kDateSeparator);
  block.chartEndText = ChartEndTextOf(block.dateText, drawIndex);
  block.displayedDate = PadCentred(block.dateText, kDateFieldLength);
  block.monthHeading =
      PadCentred(std::string(MonthNames[block.date.month]) + "  " + std::to_string(block.date.year),
                 kHeadingFieldLength);
  for (int row = 1; row <= kCalendarRows; ++row) {
    for (int column = 1; column <= kCalendarColumns; ++column) {
      const int day = kCalendarColumns * row + column - layout.firstWeekday - 6;
      block.cellTexts[row - 1][column - 1] =
          day >= 1 && day <= layout.days ? SpacedField(day) : std::string(5, ' ');
    }
  }
  for (int j = 0; j < kNumbersPerDraw; ++j) block.numberTexts[j] = SpacedField(numbers[j]);
  return block;
}

Draw DateScreenNumbers(DateVariant variant, const AnalyzerState& state, DateSelection selection) {
  if (SpecOf(variant).selectsWindowRow) {
    if (selection.windowRow < 1 || selection.windowRow > kNextDrawRow) return Draw{};
    return state.twoYearWindow.Row(selection.windowRow);
  }
  const auto& archive = state.history.Archive();
  if (selection.drawIndex < 0 || selection.drawIndex >= static_cast<int>(archive.size())) {
    return Draw{};
  }
  return archive[static_cast<std::size_t>(selection.drawIndex)];
}

TDateWindow::TDateWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title,
                         DateVariant variant)
    : TMainWindow(app, &owner, title), variant_(variant) {
  const VariantSpec& spec = SpecOf(variant);
  Selection().ScreenState = spec.state;
  for (const DateButtonSpec& button : spec.buttons) {
    AddButton(button.id, button.caption != nullptr ? button.caption : spec.actionCaption, button.x,
              button.y, button.width, button.height);
  }
  StoreSelection(InitialDateSelection(variant, State().TotalDraws()));
  GetMenu().AddOwnPopup(MenuItem{kDatePopup, 0, {MenuItem{kGoToDateItem, cm_GoToDate, {}}}});
}

void TDateWindow::Paint(Canvas& canvas) { PaintDateFrame(canvas); }

void TDateWindow::PaintDateFrame(Canvas& canvas) {
  const VariantSpec& spec = SpecOf(variant_);
  canvas.SetTextBackground(kLightGrey);
  DrawScreenFrame(canvas, kOuterFrameColour);
  DrawFrame(canvas, 5, 5, 313, 434, kFrameWidth, kPanelColour);    // the calendar half
  DrawFrame(canvas, 313, 5, 632, 434, kFrameWidth, kPanelColour);  // the date half
  canvas.SetTextColour(kLabelColour);
  canvas.Text(kHeadlineX, kTextLineY, kHeadline);
  canvas.Text(spec.promptX, kPromptY, spec.prompt);
  DrawCalendarGrid(canvas);
  DrawWeekdayNames(canvas);
  RefreshCalendar();
}

DateSelection TDateWindow::Offered(DateSelection selection) const {
  const DrawHistory& history = State().history;
  if (!SpecOf(variant_).selectsWindowRow || selection.drawIndex < history.TotalDraws() ||
      history.HasNextDrawDate() || history.TotalDraws() == 0) {
    return selection;
  }
  return SelectionOfDraw(variant_, history.TotalDraws() - 1, history.TotalDraws());
}

DateSelection TDateWindow::OfferedTelling(DateSelection selection) {
  const DateSelection offered = Offered(selection);
  if (offered != selection) {
    App().GetHost().ShowMessage(*this, kNoNextDrawCaption, NoNextDrawText(State().history));
  }
  return offered;
}

void TDateWindow::RefreshCalendar() {
  const DateSelection selection =
      Offered(ClampDateSelection(variant_, CurrentSelection(), State().TotalDraws()));
  StoreSelection(selection);
  const CalendarBlock block =
      ComputeCalendarBlock(selection.drawIndex, State().history.DateOf(selection.drawIndex),
                           DateScreenNumbers(variant_, State(), selection));
  Selection().SelectedDateText = block.dateText;
  Selection().ChartEndText = block.chartEndText;
  App().GetHost().DrawOutsidePaint(*this,
                                   [&](Canvas& canvas) { DrawCalendarBlock(canvas, block); });
}

bool TDateWindow::OwnCommand(int id) {
  if (id == cm_RefreshCalendar) {
    RefreshCalendar();
    return true;
  }
  if (id == cm_GoToDate) {
    if (!IsSecondLevelScreen(Selection().ScreenState)) GoToDate();
    return true;
  }
  if (!IsDateNavigation(variant_, id)) return false;
  // Commands reach this screen only while it is on top; the state check keeps the rule that a
  // chart, graph or entry screen over it stops every move, even the repaint.
  if (IsSecondLevelScreen(Selection().ScreenState)) return true;
  StoreSelection(
      OfferedTelling(NavigateDate(variant_, id, CurrentSelection(), State().TotalDraws())));
  SendCommand(cm_RefreshCalendar);
  return true;
}

bool TDateWindow::OwnLeftButtonDown(int x, int y) {
  if (IsSecondLevelScreen(Selection().ScreenState)) return true;
  const CivilDate shown = State().history.DateOf(CurrentSelection().drawIndex);
  const MonthLayoutResult month = MonthLayout(shown.month, shown.year);
  if (const auto day = CalendarDayAt(x, y, month.firstWeekday, month.days)) {
    MoveTo(SelectionForDay(variant_, State().history, {shown.year, shown.month, *day}));
  }
  return true;
}

bool TDateWindow::OwnKey(const KeyPress& key) {
  if (IsSecondLevelScreen(Selection().ScreenState)) return false;
  if (const int command = DateCommandOfKey(key.key); command != 0) {
    SendCommand(command);
    return true;
  }
  const auto moved = SelectionAfterKey(variant_, key.key, CurrentSelection(), State().history);
  if (!moved) return false;
  MoveTo(*moved);
  return true;
}

void TDateWindow::MoveTo(DateSelection selection) {
  StoreSelection(OfferedTelling(selection));
  SendCommand(cm_RefreshCalendar);
}

void TDateWindow::GoToDate() {
  const DrawHistory& history = State().history;
  const IndexRange range = DrawRangeOf(variant_, State().TotalDraws());
  const int last = Offered(SelectionOfDraw(variant_, range.last, history.TotalDraws())).drawIndex;
  const CivilDate shown = history.DateOf(CurrentSelection().drawIndex);
  const std::string prompt = "The draw of a day from " +
                             Spoken(DrawDateText(history.DateOf(range.first))) + " to " +
                             Spoken(DrawDateText(history.DateOf(last))) +
                             " (on a day without a draw, the next draw after it):";
  const auto answer = App().GetHost().AskDate(*this, kGoToDateCaption, prompt,
                                              {shown.year, shown.month, shown.day});
  if (!answer) return;
  const CivilDate day{answer->year, answer->month, answer->day};
  if (!IsValidDate(day)) return;
  MoveTo(SelectionForDay(variant_, history, day));
}

AccessibleFigures TDateWindow::Figures() const {
  const DateSelection selection =
      Offered(ClampDateSelection(variant_, CurrentSelection(), State().TotalDraws()));
  const Draw numbers = DateScreenNumbers(variant_, State(), selection);
  const CalendarBlock block = ComputeCalendarBlock(
      selection.drawIndex, State().history.DateOf(selection.drawIndex), numbers);
  return DateScreenFigures(SpecOf(variant_), block, numbers,
                           selection.drawIndex >= State().TotalDraws());
}

DateSelection TDateWindow::CurrentSelection() const {
  return {Selection().SelectedDrawIndex, Selection().SelectedWindowRow};
}

void TDateWindow::StoreSelection(DateSelection selection) {
  Selection().SelectedDrawIndex = selection.drawIndex;
  if (SpecOf(variant_).selectsWindowRow) Selection().SelectedWindowRow = selection.windowRow;
}

TChartDateWindow::TChartDateWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title)
    : TDateWindow(app, owner, title, DateVariant::Chart) {}

TEntryDateWindow::TEntryDateWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title)
    : TDateWindow(app, owner, title, DateVariant::Entry) {}

TGraphDateWindow::TGraphDateWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title)
    : TDateWindow(app, owner, title, DateVariant::Graph) {}

}  // namespace lotto
