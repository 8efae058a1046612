// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The date selection screen, in three variants: the Frequency Chart's end date, the entry of new
// or changed draw numbers, and the Trend Graph's start date. It shows the month of the selected
// draw with the draw's day framed in red, the date as text and the draw's six numbers; buttons
// and menu commands move the selection within the variant's bounds and repaint the calendar
// block at once. Every paint of the block leaves SelectedDateText and ChartEndText in the
// selection state for the screen that "View Chart", "Enter/Change Data" or "View Graph" opens.
//
// The chart and graph variants select any stored draw, 0 to TotalDraws - 1. The entry variant
// selects a two-year window row, 1 to 209 (209 = the next draw, index TotalDraws), and keeps
// SelectedDrawIndex = TotalDraws - 209 + SelectedWindowRow; after a draw on December 31, 9999
// there is no next draw, and a move to it stays on row 208 and says why. Bounds are always taken
// from the history as it is at the time, so they follow a newly saved draw.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "app/main_window.h"
#include "data/civil_date.h"
#include "data/draw.h"
#include "data/draw_calendar.h"
#include "data/draw_lookup.h"

namespace lotto {

enum class DateVariant { Chart, Entry, Graph };

enum class MoveKind { Back, Ahead, ToFirst, ToLast };

// A move of the selected draw on the date screens: a button or a menu item.
struct DateMove {
  int command;
  MoveKind kind;
  int draws;            // by how many draws Back and Ahead move
  bool onEntryVariant;  // the entry date screen offers it too
};

// Every move the date screens offer.
std::span<const DateMove> DateScreenMoves();

// The selected draw: its archive index and, in the entry variant, its two-year window row.
struct DateSelection {
  int drawIndex = 0;
  int windowRow = 0;
  friend bool operator==(const DateSelection&, const DateSelection&) = default;
};

// The archive index of a two-year window row (row 209 is the next draw, index totalDraws).
int DrawIndexOfWindowRow(int windowRow, int totalDraws);

// The selection a variant opens on: the latest draw (chart, entry at row 208) or the first
// (graph).
DateSelection InitialDateSelection(DateVariant variant, int totalDraws);

// The selection brought within the variant's bounds; in the entry variant the index follows the
// row.
DateSelection ClampDateSelection(DateVariant variant, DateSelection selection, int totalDraws);

// The archive indices the variant's selection may stand on: every stored draw (chart, graph),
// or the draws of the window rows from the first with a draw to the next draw (entry).
IndexRange DrawRangeOf(DateVariant variant, int totalDraws);

// The selection of the draw at an archive index, brought within the variant's bounds.
DateSelection SelectionOfDraw(DateVariant variant, int drawIndex, int totalDraws);

// True when the command moves the selection on this variant (the entry variant has no
// "First Entered Draw" and no Go Back or Go Forward menu).
bool IsDateNavigation(DateVariant variant, int command);

// The selection after a navigation command, clamped to the variant's bounds for a history of
// totalDraws draws; any other command leaves it as it is.
DateSelection NavigateDate(DateVariant variant, int command, DateSelection current, int totalDraws);

// The text with one space added at each end until it is at least minLength long.
std::string PadCentred(std::string_view text, std::size_t minLength);

// The date text padded to 29 characters, then " (", the number of draws up to the selected one
// and " Draws)", or " Draw)" for the first draw alone.
std::string ChartEndTextOf(std::string_view dateText, int drawIndex);

// A day cell of the month grid: row 1 to 6 from the top, column 1 (Sunday) to 7 (Saturday).
struct DayCell {
  int row = 1;
  int column = 1;
  friend bool operator==(const DayCell&, const DayCell&) = default;
};

// The cell of a day in a month whose first day falls on firstWeekday (1 = Sunday).
DayCell DayCellOf(int day, int firstWeekday);

inline constexpr int kCalendarRows = 6;
inline constexpr int kCalendarColumns = 7;

// Everything the calendar block shows for one selected draw, and the two texts it leaves.
struct CalendarBlock {
  int drawIndex = 0;
  DrawDate date;
  int firstWeekday = 1;  // 1 = Sunday
  int days = 0;
  DayCell framedCell;         // the draw's day, framed in red
  std::string dateText;       // SelectedDateText
  std::string chartEndText;   // ChartEndText
  std::string displayedDate;  // the date text centred in 50 or 51 characters
  std::string monthHeading;   // month, two spaces, year, centred in 30 or 31 characters
  // [row - 1][column - 1]: " dd " for a day of the month, five spaces for a blank cell.
  std::array<std::array<std::string, kCalendarColumns>, kCalendarRows> cellTexts;
  // The six numbers in stored order, each " nn " (" 0" padded the same way for the next draw).
  std::array<std::string, kNumbersPerDraw> numberTexts;
};

// The block of the draw at an archive index, held on `date` (the history's DateOf the index).
CalendarBlock ComputeCalendarBlock(int drawIndex, const CivilDate& date, const Draw& numbers);

// The six numbers a variant shows for its selection: the archive entry (chart, graph; zeros for
// an index past the stored draws) or the two-year window row (entry).
Draw DateScreenNumbers(DateVariant variant, const AnalyzerState& state, DateSelection selection);

// The screen shared by the three variants; each variant only fixes its variant.
class TDateWindow : public TMainWindow {
 public:
  void Paint(Canvas& canvas) override;
  bool OwnCommand(int id) override;
  // A click on a day of the month shown selects that day's draw (see SelectionForDay).
  bool OwnLeftButtonDown(int x, int y) override;
  // Left and Right as the 1-draw buttons, Up and Down a week, Page Up and Page Down a month,
  // Home and End the first and last draw, Return the main button.
  bool OwnKey(const KeyPress& key) override;
  // The selected draw's date and numbers and the month shown.
  AccessibleFigures Figures() const override;

  DateVariant Variant() const { return variant_; }

  // The fixed picture: frames, headline, prompt, calendar grid and weekday names; ends by
  // painting the calendar block.
  void PaintDateFrame(Canvas& canvas);
  // The calendar block of the current selection, drawn at once outside painting; writes
  // SelectedDateText and ChartEndText.
  void RefreshCalendar();

 protected:
  TDateWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title, DateVariant variant);

 private:
  DateSelection CurrentSelection() const;
  void StoreSelection(DateSelection selection);
  // The selection the screen shows: the next draw only when it has a date (after a draw on
  // December 31, 9999, the last date kept, there is none), else the latest draw instead.
  DateSelection Offered(DateSelection selection) const;
  // The same, telling the user why when the next draw was asked for and there is none.
  DateSelection OfferedTelling(DateSelection selection);
  // Selects and shows a draw as the navigation buttons do: the calendar block at once.
  void MoveTo(DateSelection selection);
  void GoToDate();

  DateVariant variant_;
};

class TChartDateWindow final : public TDateWindow {
 public:
  TChartDateWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title);
};

class TEntryDateWindow final : public TDateWindow {
 public:
  TEntryDateWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title);
};

class TGraphDateWindow final : public TDateWindow {
 public:
  TGraphDateWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title);
};

}  // namespace lotto
