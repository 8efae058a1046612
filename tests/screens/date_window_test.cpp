// SPDX-License-Identifier: GPL-3.0-or-later
// The date selection screen: its navigation bounds, the calendar block of a selection, what
// each variant shows and leaves for the next screen (the picture on real Qt widgets:
// tests/screens_qt).
#include "screens/dated/date_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/screen_states.h"
#include "data/builtin_history.h"
#include "screens/screen_factory.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

std::string Spaces(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

const char* NameOf(DateVariant variant) {
  switch (variant) {
    case DateVariant::Chart:
      return "chart";
    case DateVariant::Entry:
      return "entry";
    case DateVariant::Graph:
      return "graph";
  }
  return "?";
}

// ---------------------------------------------------------------------------------------------
// Navigation

TEST(DateNavigation, ChartAndGraphVariantsClampToTheStoredDraws) {
  struct Case {
    const char* name;
    int command;
    int index;
    int totalDraws;
    int expected;
  };
  const Case cases[] = {
      {"1 back at the first draw", id_OneDrawBack, 0, 1017, 0},
      {"1 back", id_OneDrawBack, 5, 1017, 4},
      {"1 ahead at the last draw", id_OneDrawAhead, 1016, 1017, 1016},
      {"1 ahead onto the last draw", id_OneDrawAhead, 1015, 1017, 1016},
      {"8 back from 7", id_EightDrawsBack, 7, 1017, 0},
      {"8 back from 8", id_EightDrawsBack, 8, 1017, 0},
      {"8 back from 9", id_EightDrawsBack, 9, 1017, 1},
      {"8 ahead from 1007", id_EightDrawsAhead, 1007, 1017, 1015},
      {"8 ahead from 1008", id_EightDrawsAhead, 1008, 1017, 1016},
      {"8 ahead from 1009", id_EightDrawsAhead, 1009, 1017, 1016},
      {"first draw", id_FirstDraw, 500, 1017, 0},
      {"last draw", id_LastDraw, 3, 1017, 1016},
      {"back 100 at the first draw", cm_Back100, 0, 1017, 0},
      {"back 100 from 99", cm_Back100, 99, 1017, 0},
      {"back 100 from 150", cm_Back100, 150, 1017, 50},
      {"back 200 from 250", cm_Back200, 250, 1017, 50},
      {"back 500 from 499", cm_Back500, 499, 1017, 0},
      {"back 500 from 500", cm_Back500, 500, 1017, 0},
      {"back 500 from 501", cm_Back500, 501, 1017, 1},
      {"back 1000 from the last draw", cm_Back1000, 1016, 1017, 16},
      {"forward 100 at the last draw", cm_Forward100, 1016, 1017, 1016},
      {"forward 100 from 915", cm_Forward100, 915, 1017, 1015},
      {"forward 100 from 916", cm_Forward100, 916, 1017, 1016},
      {"forward 200 from 0", cm_Forward200, 0, 1017, 200},
      {"forward 500 from 600", cm_Forward500, 600, 1017, 1016},
      {"forward 1000 from 10", cm_Forward1000, 10, 1017, 1010},
      {"forward 1000 from 16", cm_Forward1000, 16, 1017, 1016},
      {"forward 1000 from 17", cm_Forward1000, 17, 1017, 1016},
      // The bounds are the history's, whatever its size.
      {"last draw of 300", id_LastDraw, 0, 300, 299},
      {"forward 1000 in 300", cm_Forward1000, 0, 300, 299},
      {"8 ahead near the end of 300", id_EightDrawsAhead, 295, 300, 299},
      {"last draw after a saved draw", id_LastDraw, 1016, 1018, 1017},
      {"1 ahead in a history of one draw", id_OneDrawAhead, 0, 1, 0},
  };
  for (DateVariant variant : {DateVariant::Chart, DateVariant::Graph}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(NameOf(variant)) + ": " + c.name);
      EXPECT_TRUE(IsDateNavigation(variant, c.command));
      const DateSelection after = NavigateDate(variant, c.command, {c.index, 77}, c.totalDraws);
      EXPECT_EQ(after.drawIndex, c.expected);
      EXPECT_EQ(after.windowRow, 77);  // the window row is the entry variant's alone
    }
  }
}

TEST(DateNavigation, EntryVariantMovesRowAndIndexTogether) {
  struct Case {
    const char* name;
    int command;
    DateSelection start;
    int totalDraws;
    int expectedRow;
  };
  const Case cases[] = {
      {"1 back at row 1", id_OneDrawBack, {809, 1}, 1017, 1},
      {"1 back from row 2", id_OneDrawBack, {810, 2}, 1017, 1},
      {"1 ahead onto the next draw", id_OneDrawAhead, {1016, 208}, 1017, 209},
      {"1 ahead at the next draw", id_OneDrawAhead, {1017, 209}, 1017, 209},
      {"8 back from row 8", id_EightDrawsBack, {816, 8}, 1017, 1},
      {"8 back from row 9", id_EightDrawsBack, {817, 9}, 1017, 1},
      {"8 back from row 10", id_EightDrawsBack, {818, 10}, 1017, 2},
      {"8 ahead from row 200", id_EightDrawsAhead, {1008, 200}, 1017, 208},
      {"8 ahead from row 201", id_EightDrawsAhead, {1009, 201}, 1017, 209},
      {"8 ahead from row 202", id_EightDrawsAhead, {1010, 202}, 1017, 209},
      {"last draw from the next draw", id_LastDraw, {1017, 209}, 1017, 208},
      {"last draw from row 1", id_LastDraw, {809, 1}, 1017, 208},
      {"next draw after a saved draw", id_OneDrawAhead, {1017, 208}, 1018, 209},
      // A stale index (the history grew under it) follows the row again.
      {"stale index", id_OneDrawBack, {5, 208}, 1017, 207},
      // With fewer than 208 draws the first rows hold no draw: row 109 is index 0 of 100.
      {"8 back at the first of 100 draws", id_EightDrawsBack, {6, 115}, 100, 109},
      {"1 back at the first of 100 draws", id_OneDrawBack, {0, 109}, 100, 109},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DateSelection after = NavigateDate(DateVariant::Entry, c.command, c.start, c.totalDraws);
    EXPECT_EQ(after.windowRow, c.expectedRow);
    EXPECT_EQ(after.drawIndex, c.totalDraws - 209 + c.expectedRow);
  }
  EXPECT_EQ(NavigateDate(DateVariant::Entry, id_EightDrawsBack, {812, 4}, 1017).drawIndex,
            1017 - 208);
  EXPECT_EQ(NavigateDate(DateVariant::Entry, id_EightDrawsAhead, {1012, 204}, 1017).drawIndex,
            1017);
}

TEST(DateNavigation, EntryVariantHasNoFirstDrawAndNoMenuMoves) {
  for (int command :
       {static_cast<int>(id_FirstDraw), static_cast<int>(cm_Back100), static_cast<int>(cm_Back1000),
        static_cast<int>(cm_Forward100), static_cast<int>(cm_Forward1000)}) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(IsDateNavigation(DateVariant::Entry, command));
    EXPECT_EQ(NavigateDate(DateVariant::Entry, command, {1000, 192}, 1017),
              (DateSelection{1000, 192}));
  }
  EXPECT_FALSE(IsDateNavigation(DateVariant::Chart, id_DateAction));
  EXPECT_FALSE(IsDateNavigation(DateVariant::Graph, id_Exit));
}

TEST(DateNavigation, InitialSelections) {
  EXPECT_EQ(InitialDateSelection(DateVariant::Chart, 1017).drawIndex, 1016);
  EXPECT_EQ(InitialDateSelection(DateVariant::Graph, 1017).drawIndex, 0);
  EXPECT_EQ(InitialDateSelection(DateVariant::Entry, 1017), (DateSelection{1016, 208}));
  EXPECT_EQ(InitialDateSelection(DateVariant::Entry, 1018), (DateSelection{1017, 208}));
}

// ---------------------------------------------------------------------------------------------
// The calendar block as figures

const DrawHistory kBuiltin = BuiltinHistory();

TEST(CalendarBlock, MonthLayoutsAndTexts) {
  struct Case {
    const char* name;
    int index;
    int firstWeekday, days;
    DayCell framed;
    const char* dateText;
    const char* chartEnding;
    int rowsUsed;
  };
  const Case cases[] = {
      {"February 1997, five rows",
       1016,
       7,
       28,
       {5, 4},
       "Wednesday February 26, 1997",
       " (1017 Draws)",
       5},
      {"March 1997, six rows", 1017, 7, 31, {1, 7}, "Saturday March  1, 1997", " (1018 Draws)", 6},
      {"November 1983", 0, 3, 30, {1, 7}, "Saturday November  5, 1983", " (1 Draw)", 5},
      {"the Tuesday draw", 476, 1, 31, {4, 3}, "Tuesday December 24, 1991", " (477 Draws)", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CalendarBlock block =
        ComputeCalendarBlock(c.index, kBuiltin.DateOf(c.index), Draw{1, 2, 3, 4, 5, 6});
    EXPECT_EQ(block.firstWeekday, c.firstWeekday);
    EXPECT_EQ(block.days, c.days);
    EXPECT_EQ(block.framedCell, c.framed);
    EXPECT_EQ(block.dateText, c.dateText);
    const std::string date = c.dateText;
    EXPECT_EQ(block.chartEndText,
              date + Spaces(29 - static_cast<int>(date.size())) + c.chartEnding);

    // The displayed date is centred by equal padding to 50 or 51 characters.
    const std::size_t pad = block.displayedDate.find_first_not_of(' ');
    EXPECT_TRUE(block.displayedDate.size() == 50 || block.displayedDate.size() == 51);
    EXPECT_EQ(block.displayedDate,
              Spaces(static_cast<int>(pad)) + date + Spaces(static_cast<int>(pad)));

    // Every day once, in order, in cells of four characters; blanks of five.
    int nextDay = 1;
    int lastRow = 0;
    for (int row = 1; row <= 6; ++row) {
      for (int column = 1; column <= 7; ++column) {
        const std::string& cell = block.cellTexts[row - 1][column - 1];
        if (cell == Spaces(5)) continue;
        EXPECT_EQ(cell, " " + std::string(nextDay < 10 ? " " : "") + std::to_string(nextDay) + " ");
        if (nextDay == 1) {
          EXPECT_EQ(column, c.firstWeekday);
        }
        if (nextDay == block.date.day) {
          EXPECT_EQ((DayCell{row, column}), c.framed);
        }
        ++nextDay;
        lastRow = row;
      }
    }
    EXPECT_EQ(nextDay, c.days + 1);
    EXPECT_EQ(lastRow, c.rowsUsed);
  }
}

TEST(CalendarBlock, HeadingAndNumbers) {
  const CalendarBlock february =
      ComputeCalendarBlock(1016, kBuiltin.DateOf(1016), Draw{40, 3, 17, 9, 25, 33});
  EXPECT_EQ(february.displayedDate, Spaces(12) + "Wednesday February 26, 1997" + Spaces(12));
  EXPECT_EQ(february.monthHeading, Spaces(8) + "February  1997" + Spaces(8));
  EXPECT_EQ(ComputeCalendarBlock(200, kBuiltin.DateOf(200), Draw{}).monthHeading,
            Spaces(8) + "September  1987" + Spaces(8));  // 31 characters
  const std::array<std::string, 6> stored{" 40 ", "  3 ", " 17 ", "  9 ", " 25 ", " 33 "};
  EXPECT_EQ(february.numberTexts, stored);
  const CalendarBlock next = ComputeCalendarBlock(1017, kBuiltin.DateOf(1017), Draw{});
  for (const std::string& text : next.numberTexts) EXPECT_EQ(text, "  0 ");
}

// ---------------------------------------------------------------------------------------------
// The screens in the application (headless)

struct VariantCase {
  DateVariant variant;
  int mainButton;
  ScreenStateId state;
  const char* title;
  const char* menu;
  const char* actionCaption;
  const char* prompt;
  int promptX;
};

constexpr VariantCase kVariants[] = {
    {DateVariant::Chart, id_FrequencyChart, ss_ChartDate, "Frequency Chart - Select Date", "MENU5",
     "View Chart", "Select End-Date for the Chart using Calendar", 330},
    {DateVariant::Entry, id_EnterData, ss_EntryDate, "Enter New or Change Old Data - Select Date",
     "MENU7", "Enter/Change Data", "Please use Calendar to Select the Date", 350},
    {DateVariant::Graph, id_ArchivesTrend, ss_GraphDate, "Archives - Trend Graph Select Date",
     "MENU8", "View Graph", "Select Start-Date for the Graph using Calendar", 324},
};

std::vector<PushButton> ExpectedButtons(const VariantCase& v) {
  const bool entry = v.variant == DateVariant::Entry;
  std::vector<PushButton> buttons{
      {id_DateAction, v.actionCaption, {318, 310, 628, 370}},
      {id_Exit, "Exit", {318, 370, 628, 430}},
      {id_OneDrawBack, "1 Draw Back", {10, 310, 160, 350}},
      {id_EightDrawsBack, "8 Draws Back", {10, 350, 160, 390}},
  };
  if (!entry) buttons.push_back({id_FirstDraw, "First Entered Draw", {10, 390, 160, 430}});
  buttons.push_back({id_OneDrawAhead, "1 Draw Ahead", {160, 310, 310, 350}});
  buttons.push_back({id_EightDrawsAhead, "8 Draws Ahead", {160, 350, 310, 390}});
  buttons.push_back({id_LastDraw, "Last Entered Draw",
                     entry ? Rect{10, 390, 310, 430} : Rect{160, 390, 310, 430}});
  return buttons;
}

TEST(DateWindow, EachVariantOpensWithItsTitleButtonsMenuAndPrompt) {
  for (const VariantCase& v : kVariants) {
    SCOPED_TRACE(v.title);
    HeadlessApp fixture(BuiltinHistory());
    fixture.Selection().SelectedWindowRow = 5;  // left over from nothing in particular
    fixture.Command(v.mainButton);
    TMainWindow& top = fixture.app->TopWindow();
    EXPECT_EQ(top.Title(), v.title);
    EXPECT_EQ(fixture.Selection().ScreenState, v.state);
    ASSERT_NE(top.GetMenu().Template(), nullptr);
    EXPECT_EQ(top.GetMenu().Template()->name, v.menu);

    const std::vector<PushButton> expected = ExpectedButtons(v);
    ASSERT_EQ(top.Buttons().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(top.Buttons()[i].id, expected[i].id);
      EXPECT_EQ(top.Buttons()[i].caption, expected[i].caption);
      EXPECT_EQ(top.Buttons()[i].rect, expected[i].rect);
    }

    const RecordingCanvas picture = fixture.host.PaintTop();
    const DrawOp* prompt = picture.FindText(v.prompt);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->x1, v.promptX);
    EXPECT_EQ(prompt->y1, 276);
    EXPECT_EQ(prompt->textColour, kDarkBlue);
    EXPECT_EQ(prompt->textBackground, kLightGrey);

    const bool graph = v.variant == DateVariant::Graph;
    EXPECT_EQ(fixture.Selection().SelectedDrawIndex, graph ? 0 : 1016);
    if (v.variant == DateVariant::Entry) {
      EXPECT_EQ(fixture.Selection().SelectedWindowRow, 208);
    }
    EXPECT_EQ(fixture.Selection().SelectedDateText,
              graph ? "Saturday November  5, 1983" : "Wednesday February 26, 1997");

    fixture.Command(id_Exit);
    EXPECT_EQ(fixture.Selection().ScreenState, ss_Main);
    EXPECT_EQ(&fixture.app->TopWindow(), &fixture.app->MainWindow());
  }
}

bool HasLine(const RecordingCanvas& picture, int x1, int y1, int x2, int y2, const Pen& pen) {
  const auto lines = picture.Lines();
  return std::any_of(lines.begin(), lines.end(), [&](const DrawOp& op) {
    return op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2 && op.pen == pen;
  });
}

// The four sides of a DrawFrame in one colour.
bool HasFrame(const RecordingCanvas& picture, int x1, int y1, int x2, int y2, int width,
              Colour colour) {
  const Pen pen{PenStyle::Solid, width, colour};
  return HasLine(picture, x1, y1, x2, y1, pen) && HasLine(picture, x2, y1, x2, y2, pen) &&
         HasLine(picture, x2, y2, x1, y2, pen) && HasLine(picture, x1, y2, x1, y1, pen);
}

int CountLines(const RecordingCanvas& picture, const Pen& pen) {
  const auto lines = picture.Lines();
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const DrawOp& op) { return op.pen == pen; }));
}

void ExpectText(const RecordingCanvas& picture, int x, int y, const std::string& text,
                Colour colour) {
  SCOPED_TRACE("text at " + std::to_string(x) + ", " + std::to_string(y));
  const DrawOp* op = picture.TextAt(x, y);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->text, text);
  EXPECT_EQ(op->textColour, colour);
  EXPECT_EQ(op->textBackground, kLightGrey);
}

TEST(DateWindow, ChartVariantPaintsFebruary1997WithTheTwentySixthFramed) {
  const DrawHistory history = BuiltinHistory();
  const Draw latest = history.ArchiveDraw(1016);
  HeadlessApp fixture(history);
  fixture.Command(id_FrequencyChart);
  const RecordingCanvas picture = fixture.host.PaintTop();

  // The fixed picture.
  EXPECT_TRUE(HasFrame(picture, 1, 1, 636, 438, 3, kRed));
  EXPECT_TRUE(HasFrame(picture, 5, 5, 313, 434, 3, kMagenta));
  EXPECT_TRUE(HasFrame(picture, 313, 5, 632, 434, 3, kMagenta));
  ExpectText(picture, 340, 60, "Varnholt 'Lotto 6/49' Numbers Drawn on:", kDarkBlue);
  ExpectText(picture, 27, 60, "Sun", kYellow);
  ExpectText(picture, 267, 60, "Sat", kYellow);
  const Pen grid{PenStyle::Solid, 2, kBlue};
  EXPECT_TRUE(HasLine(picture, 20, 14, 20, 301, grid));
  EXPECT_TRUE(HasLine(picture, 300, 14, 300, 301, grid));
  EXPECT_TRUE(HasLine(picture, 60, 50, 60, 300, grid));
  EXPECT_TRUE(HasLine(picture, 21, 14, 300, 14, grid));
  EXPECT_TRUE(HasLine(picture, 21, 302, 300, 302, grid));
  EXPECT_EQ(CountLines(picture, grid), 8 + 9);
  EXPECT_TRUE(HasFrame(picture, 336, 158, 371, 194, 3, kMagenta));
  EXPECT_TRUE(HasFrame(picture, 576, 158, 611, 194, 3, kMagenta));

  // The calendar block.
  ExpectText(picture, 320, 96, Spaces(12) + "Wednesday February 26, 1997" + Spaces(12), kYellow);
  ExpectText(picture, 82, 24, Spaces(8) + "February  1997" + Spaces(8), kBlack);
  ExpectText(picture, 28, 96, Spaces(5), kBlack);    // row 1, Sunday: before the 1st
  ExpectText(picture, 268, 96, "  1 ", kBlack);      // row 1, Saturday
  ExpectText(picture, 148, 240, " 26 ", kBlack);     // row 5, Wednesday
  ExpectText(picture, 228, 240, " 28 ", kBlack);     // row 5, Friday
  ExpectText(picture, 268, 240, Spaces(5), kBlack);  // after the 28th
  for (int column = 1; column <= 7; ++column) {
    ExpectText(picture, 40 * column - 12, 276, Spaces(5), kBlack);  // the sixth row is blank
  }
  EXPECT_TRUE(HasFrame(picture, 145, 235, 174, 260, 3, kRed));
  EXPECT_EQ(CountLines(picture, Pen{PenStyle::Solid, 3, kRed}), 4 + 4);
  EXPECT_EQ(CountLines(picture, Pen{PenStyle::Solid, 3, kLightGrey}), 41 * 4);
  for (int j = 1; j <= 6; ++j) {
    const int number = latest[j - 1];
    ExpectText(picture, 48 * j + 294, 168,
               " " + std::string(number < 10 ? " " : "") + std::to_string(number) + " ", kBlue);
  }
}

TEST(DateWindow, EntryVariantNextDrawFillsSixRowsWithZeros) {
  HeadlessApp fixture(BuiltinHistory());
  fixture.Command(id_EnterData);
  fixture.host.PaintTop();
  TMainWindow& dateScreen = fixture.app->TopWindow();
  fixture.Command(id_OneDrawAhead);
  EXPECT_EQ(fixture.Selection().SelectedWindowRow, 209);
  EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 1017);
  EXPECT_EQ(fixture.Selection().SelectedDateText, "Saturday March  1, 1997");
  EXPECT_EQ(fixture.Selection().ChartEndText, "Saturday March  1, 1997       (1018 Draws)");

  // The move repainted the block at once, outside painting.
  const RecordingCanvas& block = fixture.host.Outside(dateScreen);
  ExpectText(block, 82, 24, Spaces(10) + "March  1997" + Spaces(10), kBlack);
  ExpectText(block, 268, 96, "  1 ", kBlack);
  ExpectText(block, 28, 276, " 30 ", kBlack);
  ExpectText(block, 68, 276, " 31 ", kBlack);
  ExpectText(block, 108, 276, Spaces(5), kBlack);
  EXPECT_TRUE(HasFrame(block, 265, 91, 294, 116, 3, kRed));
  EXPECT_TRUE(HasFrame(block, 145, 235, 174, 260, 3, kLightGrey));  // the 26th of February
  for (int j = 1; j <= 6; ++j) ExpectText(block, 48 * j + 294, 168, "  0 ", kBlue);

  // A second step finds the end and changes nothing, but still repaints.
  fixture.host.Outside(dateScreen).Clear();
  fixture.Command(id_OneDrawAhead);
  EXPECT_EQ(fixture.Selection().SelectedWindowRow, 209);
  EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 1017);
  EXPECT_NE(fixture.host.Outside(dateScreen).FindText("  0 "), nullptr);
}

TEST(DateWindow, NumbersAreShownInStoredOrder) {
  std::vector<Draw> draws(300, Draw{1, 2, 3, 4, 5, 6});
  draws.front() = Draw{49, 1, 2, 3, 4, 5};
  draws.back() = Draw{40, 3, 17, 9, 25, 33};
  for (const VariantCase& v : kVariants) {
    SCOPED_TRACE(v.title);
    HeadlessApp fixture(HistoryOf(draws));
    fixture.Command(v.mainButton);
    const RecordingCanvas picture = fixture.host.PaintTop();
    const bool graph = v.variant == DateVariant::Graph;
    ExpectText(picture, 342, 168, graph ? " 49 " : " 40 ", kBlue);
    ExpectText(picture, 390, 168, graph ? "  1 " : "  3 ", kBlue);
    ExpectText(picture, 534, 168, graph ? "  4 " : " 25 ", kBlue);
  }
}

TEST(DateWindow, MovingToTheFirstOfTheNextMonthMovesTheRedFrame) {
  HeadlessApp fixture(BuiltinHistory());
  fixture.Command(id_FrequencyChart);
  fixture.host.PaintTop();
  TMainWindow& dateScreen = fixture.app->TopWindow();
  fixture.Command(id_EightDrawsBack);  // Wednesday, January 29, 1997
  EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 1008);
  EXPECT_TRUE(HasFrame(fixture.host.Outside(dateScreen), 145, 235, 174, 260, 3, kRed));
  EXPECT_EQ(fixture.Selection().SelectedDateText, "Wednesday January 29, 1997");

  fixture.host.Outside(dateScreen).Clear();
  fixture.Command(id_OneDrawAhead);  // Saturday, February 1, 1997
  const RecordingCanvas& block = fixture.host.Outside(dateScreen);
  EXPECT_TRUE(HasFrame(block, 145, 235, 174, 260, 3, kLightGrey));
  EXPECT_TRUE(HasFrame(block, 265, 91, 294, 116, 3, kRed));
  EXPECT_EQ(CountLines(block, Pen{PenStyle::Solid, 3, kRed}), 4);
  EXPECT_EQ(fixture.Selection().SelectedDateText, "Saturday February  1, 1997");
  // The move draws only the calendar block, never the fixed picture.
  EXPECT_EQ(block.FindText("Varnholt 'Lotto 6/49' Numbers Drawn on:"), nullptr);
  EXPECT_TRUE(fixture.host.PendingRects(dateScreen).empty());
}

TEST(DateWindow, TextsLeftForTheNextScreen) {
  struct Case {
    const char* name;
    int mainButton;
    std::vector<int> moves;
    const char* dateText;
    const char* chartEndText;
  };
  const Case cases[] = {
      {"chart opens on the latest draw",
       id_FrequencyChart,
       {},
       "Wednesday February 26, 1997",
       "Wednesday February 26, 1997   (1017 Draws)"},
      {"graph opens on the first draw",
       id_ArchivesTrend,
       {},
       "Saturday November  5, 1983",
       "Saturday November  5, 1983    (1 Draw)"},
      {"graph one draw on",
       id_ArchivesTrend,
       {id_OneDrawAhead},
       "Saturday November 12, 1983",
       "Saturday November 12, 1983    (2 Draws)"},
      {"chart back to the first draw",
       id_FrequencyChart,
       {cm_Back1000, id_FirstDraw},
       "Saturday November  5, 1983",
       "Saturday November  5, 1983    (1 Draw)"},
      {"entry at the first row", id_EnterData, {cm_Back1000, id_EightDrawsBack}, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessApp fixture(BuiltinHistory());
    fixture.Command(c.mainButton);
    fixture.host.PaintTop();
    for (int move : c.moves) fixture.Command(move);
    if (c.dateText == nullptr) {
      // "Go Back" is not on the entry screen: only "8 Draws Back" moved, from row 208 to 200.
      EXPECT_EQ(fixture.Selection().SelectedWindowRow, 200);
      EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 1008);
      EXPECT_EQ(fixture.Selection().SelectedDateText, "Wednesday January 29, 1997");
      continue;
    }
    EXPECT_EQ(fixture.Selection().SelectedDateText, c.dateText);
    EXPECT_EQ(fixture.Selection().ChartEndText, c.chartEndText);
  }
}

TEST(DateWindow, BoundsFollowTheHistoryWhenADrawIsSaved) {
  HeadlessApp fixture(EvenHistory(300));
  fixture.Command(id_ArchivesTrend);
  fixture.Command(id_LastDraw);
  EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 299);
  fixture.app->State().history.AppendDraw(Draw{7, 8, 9, 10, 11, 12});
  fixture.app->HistoryChanged();
  fixture.host.Outside(fixture.app->TopWindow()).Clear();
  fixture.Command(cm_Forward1000);
  EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 300);
  ExpectText(fixture.host.Outside(fixture.app->TopWindow()), 342, 168, "  7 ", kBlue);
  fixture.Command(id_Exit);

  fixture.Command(id_EnterData);
  EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 300);
  fixture.Command(id_OneDrawAhead);
  EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 301);
  EXPECT_EQ(fixture.Selection().SelectedWindowRow, 209);
}

// A chart, graph or entry screen of the given state with only its Exit, standing in for the
// real one so that the routing is tested on its own.
class CoveringScreen : public TMainWindow {
 public:
  CoveringScreen(TAnalyzerApp& app, TMainWindow& owner, const std::string& title,
                 ScreenStateId state)
      : TMainWindow(app, &owner, title) {
    Selection().ScreenState = state;
    AddButton(id_ExitToDate, "Exit", 10, 10, 100, 40);
  }
};

std::unique_ptr<TMainWindow> ScreensWithCoveringStandIns(ScreenStateId state, TAnalyzerApp& app,
                                                         TMainWindow& owner,
                                                         const std::string& title) {
  if (IsSecondLevelScreen(state)) return std::make_unique<CoveringScreen>(app, owner, title, state);
  return MakeScreen(state, app, owner, title);
}

TEST(DateWindow, NavigationDoesNothingWhileAScreenIsOpenOverIt) {
  const int moves[] = {id_OneDrawBack, id_OneDrawAhead, id_EightDrawsBack, id_EightDrawsAhead,
                       id_FirstDraw,   id_LastDraw,     cm_Back100,        cm_Back200,
                       cm_Back500,     cm_Back1000,     cm_Forward100,     cm_Forward200,
                       cm_Forward500,  cm_Forward1000,  cm_RefreshCalendar};
  for (const VariantCase& v : kVariants) {
    SCOPED_TRACE(v.title);
    HeadlessHost host;
    TAnalyzerApp app(host, BuiltinHistory(), ScreensWithCoveringStandIns);
    app.Start();
    SelectionState& selection = app.State().selection;
    app.Command(v.mainButton);
    TMainWindow& dateScreen = app.TopWindow();
    host.PaintTop();
    app.Command(id_LastDraw);
    app.Command(id_EightDrawsBack);
    const DateSelection chosen{selection.SelectedDrawIndex, selection.SelectedWindowRow};
    const std::string chosenText = selection.SelectedDateText;

    app.Command(id_DateAction);
    ASSERT_NE(&app.TopWindow(), &dateScreen);
    EXPECT_TRUE(IsSecondLevelScreen(selection.ScreenState));
    host.Outside(dateScreen).Clear();
    for (int move : moves) app.Command(move);
    EXPECT_EQ((DateSelection{selection.SelectedDrawIndex, selection.SelectedWindowRow}), chosen);
    EXPECT_EQ(selection.SelectedDateText, chosenText);
    EXPECT_TRUE(host.Outside(dateScreen).Ops().empty());
    EXPECT_TRUE(host.PendingRects(dateScreen).empty());
    app.Command(id_Exit);  // not the way back from the covering screen
    EXPECT_TRUE(IsSecondLevelScreen(selection.ScreenState));

    app.Command(id_ExitToDate);
    EXPECT_EQ(&app.TopWindow(), &dateScreen);
    EXPECT_EQ(selection.ScreenState, v.state);
    EXPECT_EQ(selection.SelectedDrawIndex, chosen.drawIndex);
    app.Command(id_OneDrawBack);
    EXPECT_EQ(selection.SelectedDrawIndex, chosen.drawIndex - 1);
    EXPECT_FALSE(host.Outside(dateScreen).Ops().empty());
  }
}

}  // namespace
}  // namespace lotto::test
