// SPDX-License-Identifier: GPL-3.0-or-later
// The date screens, the chart and the trend graph on histories with dates of their own: one
// weekly from 1955 and one twice a week ending in the last days of 2399.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/screen_states.h"
#include "data/builtin_history.h"
#include "screens/dated/frequency_chart_window.h"
#include "support/drawing_expectations.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

constexpr int kSunday = 0, kWednesday = 3, kSaturday = 6;

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

struct CalendarView {
  std::string date;     // the date text of the selected draw
  std::string heading;  // month and year
  int row, column;      // the cell framed in red
  int firstColumn;      // the column of the first day of the month
  int days;
};

// The calendar as the user sees it: the texts of the date and the month, the red frame and the
// day numbers in their cells.
void ExpectCalendar(const RecordingCanvas& picture, const CalendarView& view) {
  const DrawOp* date = picture.TextAt(320, 96);
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(Trimmed(date->text), view.date);
  const DrawOp* heading = picture.TextAt(82, 24);
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(Trimmed(heading->text), view.heading);

  const int left = 40 * view.column - 15, top = 36 * view.row + 55;
  const Pen red{PenStyle::Solid, 3, kRed};
  const auto lines = picture.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                          [&](const DrawOp& op) {
                            return op.x1 == left && op.y1 == top && op.x2 == left + 29 &&
                                   op.y2 == top && op.pen == red;
                          }))
      << "no red frame at row " << view.row << ", column " << view.column;

  for (int day = 1; day <= view.days; ++day) {
    const int offset = day + view.firstColumn - 2;
    const DrawOp* cell = picture.TextAt(40 * (1 + offset % 7) - 12, 36 * (1 + offset / 7) + 60);
    ASSERT_NE(cell, nullptr) << "day " << day;
    EXPECT_EQ(Trimmed(cell->text), std::to_string(day));
  }
  const int afterLast = view.days + view.firstColumn - 1;  // the cell after the last day
  if (afterLast < 42) {
    const DrawOp* blank =
        picture.TextAt(40 * (1 + afterLast % 7) - 12, 36 * (1 + afterLast / 7) + 60);
    ASSERT_NE(blank, nullptr);
    EXPECT_EQ(blank->text, std::string(5, ' '));
  }
}

struct HistoryCase {
  std::string name;
  std::vector<CivilDate> dates;
  CalendarView first, latest, next;
  std::string chartFrom, chartTo, trendTo;
};

std::vector<HistoryCase> HistoryCases() {
  return {
      {"weekly on Sundays from 1955",
       DrawDays({1955, 1, 2}, 300, {kSunday}),
       {"Sunday January  2, 1955", "January  1955", 2, 1, 7, 31},
       {"Sunday September 25, 1960", "September  1960", 5, 1, 5, 30},
       {"Sunday October  2, 1960", "October  1960", 2, 1, 7, 31},
       "Sunday January 2, 1955",
       "Sunday September 25, 1960     (300 Draws)",
       "Sunday  September 25, 1960"},
      {"Wednesdays and Saturdays to the end of 2399",
       DrawDays({2396, 3, 2}, 400, {kWednesday, kSaturday}),
       {"Saturday March  2, 2396", "March  2396", 1, 7, 6, 31},
       {"Wednesday December 29, 2399", "December  2399", 5, 4, 4, 31},
       {"Saturday January  1, 2400", "January  2400", 1, 7, 7, 31},
       "Saturday March 2, 2396",
       "Wednesday December 29, 2399   (400 Draws)",
       "Wednesday  December 29, 2399"},
  };
}

TEST(DatedHistoryScreens, ChartDateScreenAndChartShowTheHistorysDates) {
  for (const HistoryCase& c : HistoryCases()) {
    SCOPED_TRACE(c.name);
    HeadlessApp fixture(DatedHistory(c.dates));
    fixture.Command(id_FrequencyChart);
    ExpectCalendar(fixture.host.PaintTop(), c.latest);
    fixture.Command(id_FirstDraw);
    ExpectCalendar(fixture.host.PaintTop(), c.first);
    fixture.Command(cm_Forward1000);  // past the latest draw: stops on it
    EXPECT_EQ(fixture.Selection().SelectedDateText, c.latest.date);

    fixture.Command(id_DateAction);
    ASSERT_EQ(fixture.Selection().ScreenState, ss_FrequencyChart);
    const RecordingCanvas chart = fixture.host.PaintTop();
    EXPECT_EQ(TextShownAt(chart, 51, 395), c.chartFrom);
    EXPECT_EQ(TextShownAt(chart, 51, 415), c.chartTo);
  }
}

TEST(DatedHistoryScreens, TrendGraphShowsTheHistorysDates) {
  for (const HistoryCase& c : HistoryCases()) {
    SCOPED_TRACE(c.name);
    HeadlessApp fixture(DatedHistory(c.dates));
    fixture.Command(id_ArchivesTrend);
    ExpectCalendar(fixture.host.PaintTop(), c.first);
    fixture.Command(cm_Back1000);  // before the first draw: stays on it
    EXPECT_EQ(fixture.Selection().SelectedDateText, c.first.date);
    fixture.Command(id_DateAction);
    ASSERT_EQ(fixture.Selection().ScreenState, ss_TrendGraph);
    const RecordingCanvas graph = fixture.host.PaintTop();
    EXPECT_EQ(TextShownAt(graph, 140, 5), c.first.date);
    EXPECT_EQ(TextShownAt(graph, 140, 20), c.trendTo);
  }
}

TEST(DatedHistoryScreens, EntryDateScreenEndsOnTheNextDraw) {
  for (const HistoryCase& c : HistoryCases()) {
    SCOPED_TRACE(c.name);
    HeadlessApp fixture(DatedHistory(c.dates));
    fixture.Command(id_EnterData);
    ExpectCalendar(fixture.host.PaintTop(), c.latest);
    fixture.Command(id_EightDrawsAhead);  // the next draw is as far as it goes
    ExpectCalendar(fixture.host.PaintTop(), c.next);
    EXPECT_EQ(fixture.Selection().SelectedWindowRow, 209);
  }
}

// After a draw on December 31, 9999, the last date kept, the entry date screen offers no next
// draw: every way there stays on the latest draw and says why, and no later date is shown.
TEST(DatedHistoryScreens, EntryDateScreenOffersNoDrawAfterTheLastDateKept) {
  constexpr int kFriday = 5;
  HeadlessApp fixture(DatedHistory(DrawDays(AddDays({9999, 12, 31}, -7 * 299), 300, {kFriday})));
  const CalendarView latest{"Friday December 31, 9999", "December  9999", 5, 6, 4, 31};
  const std::string why =
      "No Next Draw: No draw can follow the one of Friday December 31, 9999: it is the last date "
      "the program keeps, so there is no next draw to enter.";
  fixture.Command(id_EnterData);
  ExpectCalendar(fixture.host.PaintTop(), latest);
  for (const int move : {id_OneDrawAhead, id_EightDrawsAhead, id_LastDraw}) {
    SCOPED_TRACE(move);
    fixture.host.messages.clear();
    fixture.Command(move);
    ExpectCalendar(fixture.host.PaintTop(), latest);
    EXPECT_EQ(fixture.Selection().SelectedWindowRow, 208);
    if (move == id_LastDraw) {
      EXPECT_TRUE(fixture.host.messages.empty());  // the latest draw is where it goes
    } else {
      ASSERT_EQ(fixture.host.messages.size(), 1u);
      EXPECT_EQ(fixture.host.messages[0].rfind(why, 0), 0u) << fixture.host.messages[0];
    }
    for (const DrawOp& text : fixture.host.PaintTop().Texts()) {
      EXPECT_EQ(text.text.find("10000"), std::string::npos) << text.text;
    }
  }
  // The latest draw itself can still be changed.
  fixture.Command(id_DateAction);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_DataEntry);
}

// Saturdays from January 1, 1955, the 151st (November 16, 1957) holding two draws: every draw
// is 1 to 6 but that date's second, 44 to 49.
DrawHistory TwoDrawsOnNovember16() {
  std::vector<DatedDraw> rows;
  for (const CivilDate& date : DrawDays({1955, 1, 1}, 299, {kSaturday})) {
    rows.push_back({date, {1, 2, 3, 4, 5, 6}, {}});
    if (date == CivilDate{1957, 11, 16}) rows.push_back({date, {44, 45, 46, 47, 48, 49}, {}});
  }
  return DrawHistory::FromDatedDraws(rows);
}

// The six numbers the date screen shows, as drawn in their boxes.
std::vector<std::string> NumbersShown(const RecordingCanvas& picture) {
  std::vector<std::string> numbers;
  for (int j = 1; j <= 6; ++j) numbers.push_back(Trimmed(TextShownAt(picture, 48 * j + 294, 168)));
  return numbers;
}

// One draw back and ahead step through both draws of a date: the date shown stays while the
// numbers change, then the next date comes.
TEST(DatedHistoryScreens, TheDrawButtonsStepThroughBothDrawsOfADate) {
  const std::vector<std::string> low{"1", "2", "3", "4", "5", "6"};
  const std::vector<std::string> high{"44", "45", "46", "47", "48", "49"};
  struct Step {
    int button;
    int index;
    const char* date;
    std::vector<std::string> numbers;
  };
  const Step steps[] = {
      {id_OneDrawAhead, 150, "Saturday November 16, 1957", low},
      {id_OneDrawAhead, 151, "Saturday November 16, 1957", high},
      {id_OneDrawAhead, 152, "Saturday November 23, 1957", low},
      {id_OneDrawBack, 151, "Saturday November 16, 1957", high},
      {id_OneDrawBack, 150, "Saturday November 16, 1957", low},
      {id_OneDrawBack, 149, "Saturday November  9, 1957", low},
  };
  HeadlessApp fixture(TwoDrawsOnNovember16());
  fixture.Command(id_FrequencyChart);
  fixture.Selection().SelectedDrawIndex = 149;
  fixture.host.PaintTop();
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(step.index) + " " + step.date);
    fixture.Command(step.button);
    EXPECT_EQ(fixture.Selection().SelectedDrawIndex, step.index);
    EXPECT_EQ(fixture.Selection().SelectedDateText, step.date);
    const RecordingCanvas picture = fixture.host.PaintTop();
    EXPECT_EQ(Trimmed(TextShownAt(picture, 320, 96)), step.date);
    EXPECT_EQ(NumbersShown(picture), step.numbers);
  }
}

// The chart to a date's first draw leaves its second out; to the second it counts both.
TEST(DatedHistoryScreens, TheChartToADatesSecondDrawCountsBoth) {
  struct Row {
    int index;
    const char* to;
    int countOf1, countOf49;
  };
  const Row rows[] = {
      {150, "Saturday November 16, 1957    (151 Draws)", 151, 0},
      {151, "Saturday November 16, 1957    (152 Draws)", 151, 1},
      {152, "Saturday November 23, 1957    (153 Draws)", 152, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.index);
    HeadlessApp fixture(TwoDrawsOnNovember16());
    fixture.Command(id_FrequencyChart);
    fixture.Selection().SelectedDrawIndex = row.index;
    fixture.host.PaintTop();
    fixture.Command(id_DateAction);
    ASSERT_EQ(fixture.Selection().ScreenState, ss_FrequencyChart);
    const RecordingCanvas chart = fixture.host.PaintTop();
    EXPECT_EQ(TextShownAt(chart, 51, 415), row.to);
    const ChartFigures figures = ComputeChartFigures(fixture.app->State().history, row.index);
    EXPECT_EQ(figures.Counts[1], row.countOf1);
    EXPECT_EQ(figures.Counts[49], row.countOf49);
    // The bar of 49, the first drawn from the right, is a stub until the second draw counts.
    const std::vector<DrawOp> lines = chart.Lines();
    const auto bar49 = std::find_if(lines.begin(), lines.end(), [](const DrawOp& op) {
      return op.pen.width == 3 && op.pen.colour == kPurple && op.x1 == 12 * 49 + 39 &&
             op.x1 == op.x2;
    });
    ASSERT_NE(bar49, lines.end());
    EXPECT_EQ(bar49->y2 == 356, row.countOf49 == 0);
  }
}

// The whole-history period of the Skipping Habit Table names the first draw's date.
TEST(DatedHistoryScreens, SkippingTableSinceTheFirstDraw) {
  HeadlessApp fixture(DatedHistory(DrawDays({1955, 1, 9}, 300, {kSunday})));
  fixture.Command(id_SkippingHabit);
  fixture.Command(cm_PeriodLast);
  const RecordingCanvas picture = fixture.host.PaintTop();
  EXPECT_NE(picture.FindText("  Draws since January 9, 1955"), nullptr);
  EXPECT_EQ(picture.FindText("  Draws since November 5, 1983"), nullptr);
}

}  // namespace
}  // namespace lotto::test
