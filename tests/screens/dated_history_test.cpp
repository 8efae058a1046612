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
