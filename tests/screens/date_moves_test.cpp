// SPDX-License-Identifier: GPL-3.0-or-later
// The date screens answer a click on a day of the month shown, the keys and "Go to Date...":
// each takes the draw a click on the day would (the first of a day of several, the next after a
// day without one, the last where none is after), stays within the variant's bounds and
// repaints the calendar block as the navigation buttons do.
#include "screens/dated/date_moves.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/figure_words.h"
#include "data/builtin_history.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

// The middle of the calendar cell of a day in a month whose first day is firstWeekday.
struct Point {
  int x, y;
};
Point CellOfDay(int day, int firstWeekday) {
  const DayCell cell = DayCellOf(day, firstWeekday);
  return {40 * cell.column, 36 * cell.row + 68};
}

int IndexOfDate(const DrawHistory& history, CivilDate date) {
  for (int i = 0; i <= history.TotalDraws(); ++i) {
    if (history.DateOf(i) == date) return i;
  }
  return -1;
}

// What a repaint of the calendar block drew, op by op, to compare one road with another.
std::vector<std::string> Drawn(const RecordingCanvas& canvas) {
  std::vector<std::string> ops;
  for (const DrawOp& op : canvas.Ops()) {
    ops.push_back(std::to_string(static_cast<int>(op.kind)) + " " + std::to_string(op.x1) + "," +
                  std::to_string(op.y1) + " " + std::to_string(op.x2) + "," +
                  std::to_string(op.y2) + " " + op.text + " " +
                  std::to_string(op.textColour.red + 256 * op.pen.colour.red));
  }
  return ops;
}

struct Opened {
  const char* name;
  int mainButton;
  DateVariant variant;
};
constexpr Opened kChart{"chart", id_FrequencyChart, DateVariant::Chart};
constexpr Opened kEntry{"entry", id_EnterData, DateVariant::Entry};
constexpr Opened kGraph{"graph", id_ArchivesTrend, DateVariant::Graph};

TEST(CalendarClick, TheDayUnderAPointOfTheMonthShown) {
  // February 1997 begins on a Saturday (7) and has 28 days.
  struct Case {
    int x, y;
    std::optional<int> day;
  };
  const Case cases[] = {
      {280, 100, 1},  {260, 86, 1},   {299, 121, 1}, {20, 122, 2},  {60, 122, 3},   {59, 157, 2},
      {260, 122, 8},  {140, 250, 26}, {20, 100, {}}, {19, 130, {}}, {300, 130, {}}, {100, 85, {}},
      {100, 302, {}}, {299, 301, {}}, {100, 60, {}}, {100, 20, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_EQ(CalendarDayAt(c.x, c.y, 7, 28), c.day);
  }
}

TEST(CalendarClick, SelectsTheDaysDrawTheNextOrTheLastWithinTheBounds) {
  const DrawHistory history = BuiltinHistory();
  struct Case {
    const char* name;
    Opened screen;
    int day;  // of the month the screen opens on
    CivilDate expected;
  };
  const Case cases[] = {
      {"a Saturday of draws", kChart, 1, {1997, 2, 1}},
      {"a Sunday: the Wednesday after", kChart, 2, {1997, 2, 5}},
      {"after the last draw: the last", kChart, 28, {1997, 2, 26}},
      {"the entry screen reaches the next draw", kEntry, 28, {1997, 3, 1}},
      {"the entry screen: a day of its window", kEntry, 12, {1997, 2, 12}},
      {"before the first draw: the first", kGraph, 1, {1983, 11, 5}},
      {"a Wednesday of the weekly years: the Saturday after", kGraph, 30, {1983, 12, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessApp fixture(BuiltinHistory());
    fixture.Command(c.screen.mainButton);
    TMainWindow& screen = fixture.app->TopWindow();
    fixture.host.PaintTop();
    const CivilDate shown = history.DateOf(fixture.Selection().SelectedDrawIndex);
    const Point point = CellOfDay(c.day, MonthLayout(shown.month, shown.year).firstWeekday);
    fixture.host.Outside(screen).Clear();
    fixture.app->LeftButtonDown(point.x, point.y);
    const int index = IndexOfDate(history, c.expected);
    EXPECT_EQ(fixture.Selection().SelectedDrawIndex, index);
    if (c.screen.variant == DateVariant::Entry) {
      EXPECT_EQ(fixture.Selection().SelectedWindowRow, index - history.TotalDraws() + 209);
    }
    // Repainted at once, as a button repaints it.
    EXPECT_NE(fixture.host.Outside(screen).FindText(PadCentred(DrawDateText(c.expected), 50)),
              nullptr);
    EXPECT_EQ(Spoken(fixture.Selection().SelectedDateText), Spoken(DrawDateText(c.expected)));
  }
}

TEST(CalendarClick, ABlankCellOrAPointOffTheCalendarChangesNothing) {
  HeadlessApp fixture(BuiltinHistory());
  fixture.Command(id_ArchivesTrend);  // November 1983 begins on a Tuesday
  TMainWindow& screen = fixture.app->TopWindow();
  fixture.host.PaintTop();
  for (const Point point : {Point{40, 100}, Point{80, 100}, Point{400, 100}, Point{100, 60}}) {
    SCOPED_TRACE(std::to_string(point.x) + "," + std::to_string(point.y));
    fixture.host.Outside(screen).Clear();
    fixture.app->LeftButtonDown(point.x, point.y);
    EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 0);
    EXPECT_TRUE(fixture.host.Outside(screen).Ops().empty());
  }
}

// Two draws on every Saturday from January 2, 2021: draws 2k and 2k + 1 share a day.
DrawHistory TwoDrawsASaturday() {
  std::vector<CivilDate> dates;
  dates.reserve(300);
  for (int i = 0; i < 300; ++i) dates.push_back(AddDays({2021, 1, 2}, 7 * (i / 2)));
  return DatedHistory(dates);
}

TEST(DateKeys, MoveAsTheButtonsOrAsAClickOnTheDayAWeekOrAMonthAway) {
  struct Case {
    const char* name;
    Key key;
    int from;
    int expected;
  };
  // Draw 100 is the first of Saturday December 18, 2021; 101 the second.
  const Case cases[] = {
      {"Left: one draw back, within the day", Key::Left, 101, 100},
      {"Right: one draw ahead, onto the next day", Key::Right, 101, 102},
      {"Up from a day's second draw: the first of a week before", Key::Up, 101, 98},
      {"Up from its first", Key::Up, 100, 98},
      {"Down from a day's second draw: the first of a week after", Key::Down, 101, 102},
      {"Page Up: November 18 has none, the Saturday after", Key::PageUp, 100, 92},
      {"Page Down: January 18 has none, the Saturday after", Key::PageDown, 101, 110},
      {"Home", Key::Home, 101, 0},
      {"End: the last, the second of its day", Key::End, 100, 299},
      {"Up at the first draw stays", Key::Up, 0, 0},
      {"Page Up from the first day's second draw: the first", Key::PageUp, 1, 0},
      {"Down at the last day: the last", Key::Down, 298, 299},
      {"Page Down near the end: the last", Key::PageDown, 296, 299},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessApp fixture(TwoDrawsASaturday());
    fixture.Command(id_FrequencyChart);
    fixture.Selection().SelectedDrawIndex = c.from;
    fixture.host.PaintTop();
    EXPECT_TRUE(fixture.app->KeyPressed({c.key, 0, 0}));
    EXPECT_EQ(fixture.Selection().SelectedDrawIndex, c.expected);
  }
}

// A click and "Go to Date..." on a day of two draws take its first.
TEST(DateKeys, AClickAndGoToDateTakeTheFirstOfADaysDraws) {
  HeadlessApp fixture(TwoDrawsASaturday());
  fixture.Command(id_FrequencyChart);
  fixture.Selection().SelectedDrawIndex = 103;  // the second of Saturday December 25, 2021
  fixture.host.PaintTop();
  const Point eighteenth = CellOfDay(18, MonthLayout(12, 2021).firstWeekday);
  fixture.app->LeftButtonDown(eighteenth.x, eighteenth.y);
  EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 100);
  const Point twentyFifth = CellOfDay(25, MonthLayout(12, 2021).firstWeekday);
  fixture.app->LeftButtonDown(twentyFifth.x, twentyFifth.y);
  EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 102);
  fixture.host.dateAnswer = FieldDate{2021, 12, 19};  // a Sunday: the next Saturday's first
  fixture.Command(cm_GoToDate);
  EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 102);
  fixture.host.dateAnswer = FieldDate{2021, 12, 11};
  fixture.Command(cm_GoToDate);
  EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 98);
}

TEST(DateKeys, KeepTheEntryScreensBounds) {
  const int total = 1017;
  struct Case {
    const char* name;
    Key key;
    int fromRow;
    int expectedRow;
  };
  const Case cases[] = {
      {"Right onto the next draw", Key::Right, 208, 209},
      {"Right at the next draw stays", Key::Right, 209, 209},
      {"Down at the next draw stays", Key::Down, 209, 209},
      {"Down from the latest: the next draw", Key::Down, 208, 209},
      {"Page Down from far back: a month on", Key::PageDown, 1, 10},
      {"Up at the first row stays", Key::Up, 1, 1},
      {"Page Up near the first row: the first row", Key::PageUp, 3, 1},
      {"Home: the first row", Key::Home, 150, 1},
      {"End: the last stored draw, as Last Entered Draw", Key::End, 209, 208},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessApp fixture(BuiltinHistory());
    fixture.Command(id_EnterData);
    fixture.Selection().SelectedWindowRow = c.fromRow;
    fixture.Selection().SelectedDrawIndex = total - 209 + c.fromRow;
    EXPECT_TRUE(fixture.app->KeyPressed({c.key, 0, 0}));
    EXPECT_EQ(fixture.Selection().SelectedWindowRow, c.expectedRow);
    EXPECT_EQ(fixture.Selection().SelectedDrawIndex, total - 209 + c.expectedRow);
  }
}

// A key and the button it stands for leave the same calendar block on the screen, drawn at once.
TEST(DateKeys, RepaintTheCalendarBlockAsTheButtonsDo) {
  struct Case {
    const char* name;
    Opened screen;
    Key key;
    std::vector<int> buttons;  // the same move by buttons
  };
  const std::vector<Case> cases = {
      {"Left", kChart, Key::Left, {id_OneDrawBack}},
      {"Right at the end", kChart, Key::Right, {id_OneDrawAhead}},
      {"Up: a week of two draws", kChart, Key::Up, {id_OneDrawBack, id_OneDrawBack}},
      {"Home", kGraph, Key::Home, {id_FirstDraw}},
      {"End", kEntry, Key::End, {id_LastDraw}},
      {"Right onto the next draw", kEntry, Key::Right, {id_OneDrawAhead}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessApp byKey(BuiltinHistory());
    HeadlessApp byButton(BuiltinHistory());
    for (HeadlessApp* fixture : {&byKey, &byButton}) {
      fixture->Command(c.screen.mainButton);
      fixture->Command(id_EightDrawsBack);
      fixture->host.PaintTop();
    }
    byKey.host.Outside(byKey.app->TopWindow()).Clear();
    EXPECT_TRUE(byKey.app->KeyPressed({c.key, 0, 0}));
    for (const int button : c.buttons) {
      byButton.host.Outside(byButton.app->TopWindow()).Clear();
      byButton.Command(button);
    }
    EXPECT_EQ(byKey.Selection().SelectedDrawIndex, byButton.Selection().SelectedDrawIndex);
    EXPECT_EQ(byKey.Selection().SelectedWindowRow, byButton.Selection().SelectedWindowRow);
    const std::vector<std::string> keyBlock = Drawn(byKey.host.Outside(byKey.app->TopWindow()));
    EXPECT_FALSE(keyBlock.empty());
    EXPECT_EQ(keyBlock, Drawn(byButton.host.Outside(byButton.app->TopWindow())));
    EXPECT_TRUE(byKey.host.PendingRects(byKey.app->TopWindow()).empty());
  }
}

TEST(DateKeys, ReturnOpensTheScreenOfTheDateAndOtherKeysAreNotTaken) {
  HeadlessApp fixture(BuiltinHistory());
  fixture.Command(id_FrequencyChart);
  EXPECT_FALSE(fixture.app->KeyPressed({Key::Space, 0, 0}));
  EXPECT_FALSE(fixture.app->KeyPressed({Key::Digit, 7, 0}));
  EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 1016);
  EXPECT_TRUE(fixture.app->KeyPressed({Key::Return, 0, 0}));
  EXPECT_EQ(fixture.Selection().ScreenState, ss_FrequencyChart);
}

TEST(GoToDate, TakesTheDaysDrawWithinTheBoundsAndNothingOnCancel) {
  const DrawHistory history = BuiltinHistory();
  const int firstEntryRow = history.TotalDraws() - 208;  // the draw of window row 1
  struct Case {
    const char* name;
    Opened screen;
    std::optional<FieldDate> answer;
    int expected;
  };
  const Case cases[] = {
      {"a day of a draw", kChart, FieldDate{1990, 6, 16}, IndexOfDate(history, {1990, 6, 16})},
      {"a day without: the next draw", kGraph, FieldDate{1990, 6, 17},
       IndexOfDate(history, {1990, 6, 23})},
      {"before the first draw", kGraph, FieldDate{1901, 1, 1}, 0},
      {"long after the last draw", kChart, FieldDate{2050, 1, 1}, 1016},
      {"the entry screen: before its window, its first row", kEntry, FieldDate{1990, 6, 16},
       firstEntryRow},
      {"the entry screen: after the last draw, the next draw", kEntry, FieldDate{1997, 2, 27},
       1017},
      {"cancelled", kGraph, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessApp fixture(BuiltinHistory());
    fixture.Command(c.screen.mainButton);
    TMainWindow& screen = fixture.app->TopWindow();
    fixture.host.PaintTop();
    const CivilDate shown = history.DateOf(fixture.Selection().SelectedDrawIndex);
    fixture.host.Outside(screen).Clear();
    fixture.host.dateAnswer = c.answer;
    ASSERT_TRUE(screen.GetMenu().HasItem(cm_GoToDate));
    fixture.Command(cm_GoToDate);
    // The field starts at the date shown.
    ASSERT_EQ(fixture.host.datesAsked.size(), 1u);
    EXPECT_EQ(fixture.host.datesAsked[0], (FieldDate{shown.year, shown.month, shown.day}));
    EXPECT_EQ(fixture.Selection().SelectedDrawIndex, c.expected);
    EXPECT_EQ(fixture.host.Outside(screen).Ops().empty(), !c.answer.has_value());
  }
}

}  // namespace
}  // namespace lotto::test
