// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/draw_history.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/builtin_history.h"
#include "data/draw_calendar.h"
#include "support/fixtures.h"

namespace lotto {
namespace {

using test::DatedHistory;
using test::DrawDays;

constexpr int kSunday = 0, kMonday = 1, kTuesday = 2, kWednesday = 3, kThursday = 4, kFriday = 5,
              kSaturday = 6;

TEST(DrawHistoryDates, BuiltinHistoryIsDatedByTheSchedule) {
  const DrawHistory history = BuiltinHistory();
  for (int index = 0; index < history.TotalDraws(); ++index) {
    ASSERT_EQ(history.DateOf(index), CivilDateOf(DrawDateOf(index))) << "index " << index;
  }
  EXPECT_EQ(DrawDateText(history.DateOf(0)), "Saturday November  5, 1983");
  EXPECT_EQ(DrawDateText(history.DateOf(476)), "Tuesday December 24, 1991");
  EXPECT_EQ(DrawDateText(history.DateOf(kBuiltinTotalDraws - 1)), "Wednesday February 26, 1997");
  EXPECT_EQ(DrawDateText(history.NextDrawDate()), "Saturday March  1, 1997");
  EXPECT_EQ(history.DateOf(kBuiltinTotalDraws), history.NextDrawDate());
  EXPECT_EQ(history.DateOf(-5), history.DateOf(0));
}

// Draws entered one after another on a history dated by the schedule land on the schedule's
// dates, through 2099 (where the schedule's own leap rule stops being right) and beyond.
TEST(DrawHistoryDates, DrawsAddedToTheBuiltinHistoryFollowTheSchedule) {
  DrawHistory history = BuiltinHistory();
  const Draw numbers{1, 2, 3, 4, 5, 6};
  for (int index = kBuiltinTotalDraws; index < 12500; ++index) {
    const CivilDate next = history.NextDrawDate();
    ASSERT_EQ(DayNumber(next), ScheduleDayNumberOf(index)) << "index " << index;
    if (next.year < 2100) {
      ASSERT_EQ(next, CivilDateOf(DrawDateOf(index))) << "index " << index;
    }
    history.AppendDraw(numbers);
  }
  EXPECT_EQ(history.InvariantViolation(), "");
  EXPECT_EQ(WeekdayOf(history.DateOf(12499)), kSaturday);
  EXPECT_GT(history.DateOf(12499).year, 2100);
}

TEST(DrawHistoryDates, NextDrawIsOnAWeekdayOfTheLatestEightWeeks) {
  struct Row {
    std::string name;
    std::vector<CivilDate> dates;
    CivilDate next;
  };
  auto joined = [](std::vector<CivilDate> a, const std::vector<CivilDate>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Saturdays only until the end of 1999, then Wednesdays and Saturdays: eight weeks later the
  // Wednesday counts; a Tuesday held nine weeks before the latest draw no longer does.
  const std::vector<CivilDate> saturdays = DrawDays({1996, 1, 6}, 209, {kSaturday});
  const std::vector<CivilDate> rows[] = {
      DrawDays({2000, 1, 5}, 2, {kSaturday, kWednesday}),
  };
  const Row table[] = {
      {"weekly on Mondays", DrawDays({1955, 1, 3}, 300, {kMonday}), {1960, 10, 3}},
      {"daily", DrawDays({2001, 1, 1}, 210, {0, 1, 2, 3, 4, 5, 6}), {2001, 7, 30}},
      {"Saturday only, then a first Wednesday", joined(saturdays, {{2000, 1, 5}}), {2000, 1, 8}},
      {"Saturday only, a Wednesday after the latest draw is not guessed", saturdays, {2000, 1, 8}},
      {"Wednesday and Saturday from a Saturday", joined(saturdays, rows[0]), {2000, 1, 12}},
      {"Tuesday, Thursday and Sunday",
       DrawDays({2380, 1, 1}, 400, {kTuesday, kThursday, kSunday}),
       {2382, 7, 22}},
      {"a one-off Friday eight weeks back still counts",
       joined(joined(DrawDays({1990, 1, 6}, 300, {kSaturday}), {{1995, 10, 13}}),
              DrawDays({1995, 10, 14}, 8, {kSaturday})),
       {1995, 12, 8}},
      {"a one-off Friday nine weeks back does not",
       joined(joined(DrawDays({1990, 1, 6}, 300, {kSaturday}), {{1995, 10, 13}}),
              DrawDays({1995, 10, 14}, 9, {kSaturday})),
       {1995, 12, 16}},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    const DrawHistory history = DatedHistory(row.dates);
    ASSERT_EQ(history.InvariantViolation(), "");
    EXPECT_EQ(DrawDateText(history.NextDrawDate()), DrawDateText(row.next));
    EXPECT_TRUE(history.HasNextDrawDate());
  }
}

TEST(DrawHistoryDates, DatedDrawsKeepTheirDatesThroughAppendAndReplace) {
  std::vector<CivilDate> dates = DrawDays({1955, 3, 2}, 208, {kWednesday});
  DrawHistory history = DatedHistory(dates);
  EXPECT_EQ(history.DateOf(0), (CivilDate{1955, 3, 2}));
  EXPECT_EQ(history.DateOf(207), dates.back());

  history.AppendDraw({7, 8, 9, 10, 11, 12}, {1960, 1, 1});
  EXPECT_EQ(history.DateOf(208), (CivilDate{1960, 1, 1}));
  history.AppendDraw({1, 2, 3, 4, 5, 6});  // a Friday, a week later
  EXPECT_EQ(history.DateOf(209), (CivilDate{1960, 1, 8}));
  history.ReplaceDraw(0, {40, 41, 42, 43, 44, 45});
  EXPECT_EQ(history.DateOf(0), (CivilDate{1955, 3, 2}));
  EXPECT_EQ(history.ArchiveDraw(0), (Draw{40, 41, 42, 43, 44, 45}));
  EXPECT_EQ(history.RingRow(DrawHistory::RingRowOfDraw(210)), (Draw{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(history.InvariantViolation(), "");

  // Read row by row, a history ends the same as built at once.
  DrawHistory rowByRow;
  rowByRow.Reserve(history.TotalDraws());
  for (int i = 0; i < history.TotalDraws(); ++i) {
    rowByRow.AppendDraw(history.ArchiveDraw(i), history.DateOf(i));
  }
  EXPECT_EQ(rowByRow.InvariantViolation(), "");
  EXPECT_EQ(rowByRow.Archive(), history.Archive());
  EXPECT_EQ(rowByRow.DateOf(209), history.DateOf(209));
  EXPECT_EQ(rowByRow.NextDrawDate(), history.NextDrawDate());
}

TEST(DrawHistoryDates, DatesThatFallBackAreReported) {
  struct Row {
    std::string name;
    int changed;        // the draw given the date of the draw before it, or an earlier one
    int daysBack;       // how far before its predecessor's date
    std::string error;  // empty: still a sound history
  };
  const Row rows[] = {
      {"a second draw on the day of the draw before", 100, 0, ""},
      {"a second draw on the latest day", 208, 0, ""},
      {"before the draw before", 5, 3, "draw 6 is dated before the draw before it"},
      {"the latest draw a day before the one before it", 208, 1,
       "draw 209 is dated before the draw before it"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<CivilDate> dates = DrawDays({1980, 1, 1}, 209, {kTuesday, kFriday});
    dates[static_cast<std::size_t>(row.changed)] =
        AddDays(dates[static_cast<std::size_t>(row.changed - 1)], -row.daysBack);
    EXPECT_EQ(DatedHistory(dates).InvariantViolation(), row.error);
  }
}

TEST(DrawHistoryDates, EveryDateIsKeptWhateverTheDistanceFromTheDrawsAroundIt) {
  struct Row {
    std::string name;
    std::vector<std::pair<int, int>> jumps;  // draw index and days from the draw before it
  };
  constexpr int kBlock = static_cast<int>(DayColumn::kBlock);
  // Three days after a jump to three days short of the widest distance kept small, the next
  // draw lies one beyond it.
  constexpr int kToTheWidest = DayColumn::kWidestOffset - 3;
  const Row rows[] = {
      {"three days apart throughout", {}},
      {"the widest distance from a block's first draw kept small, then one beyond",
       {{1, kToTheWidest}}},
      {"the first distance from a block's first draw not kept small",
       {{1, DayColumn::kWidestOffset + 1}}},
      {"years apart at the end and the start of a block", {{kBlock - 1, 40000}, {kBlock, 40000}}},
      {"thousands of years apart", {{300, 2'000'000}}},
      {"weeks apart", {{40, 7}, {41, 14}, {42, 7}, {43, 28}, {44, 7}}},
      {"before the draw before it", {{10, -20}, {kBlock, -1000}, {kBlock + 1, -5}, {600, -2}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<CivilDate> dates{{1901, 1, 1}};
    for (int i = 1; i < 700; ++i) {
      int gap = 3;
      for (const auto& [index, days] : row.jumps) {
        if (index == i) gap = days;
      }
      dates.push_back(AddDays(dates.back(), gap));
    }
    const DrawHistory history = DatedHistory(dates);
    DrawHistory rowByRow;
    for (int i = 0; i < history.TotalDraws(); ++i) {
      rowByRow.AppendDraw(history.ArchiveDraw(i), dates[static_cast<std::size_t>(i)]);
    }
    for (int i = 0; i < history.TotalDraws(); ++i) {
      ASSERT_EQ(history.DateOf(i), dates[static_cast<std::size_t>(i)]) << "draw " << i;
      ASSERT_EQ(rowByRow.DateOf(i), dates[static_cast<std::size_t>(i)]) << "draw " << i;
    }
    EXPECT_EQ(history.NextDrawDate(), rowByRow.NextDrawDate());
  }
}

TEST(DrawHistoryDates, AHistoryEndingOnTheLastDayHasNoNextDrawDate) {
  const DrawHistory history = DatedHistory(DrawDays({9996, 1, 5}, 209, {kFriday}));
  ASSERT_EQ(history.DateOf(208), (CivilDate{9999, 12, 31}));
  EXPECT_FALSE(history.HasNextDrawDate());
  EXPECT_EQ(history.NextDrawDate(), (CivilDate{10000, 1, 7}));
}

// Two draws on each Saturday and one on each Wednesday, with a bonus on the Saturdays' second
// draws and the game's draw numbers throughout.
std::vector<DatedDraw> TwoDrawsOnSaturdays(int weeks) {
  std::vector<DatedDraw> rows;
  const CivilDate firstWednesday{2024, 1, 3};
  std::int32_t drawNumber = 1;
  for (int week = 0; week < weeks; ++week) {
    const CivilDate wednesday = DateFromDayNumber(DayNumber(firstWednesday) + 7 * week);
    const CivilDate saturday = DateFromDayNumber(DayNumber(wednesday) + 3);
    rows.push_back({wednesday, Draw{1, 2, 3, 4, 5, 6}, {.drawNumber = drawNumber++}});
    rows.push_back({saturday, Draw{7, 8, 9, 10, 11, 12}, {.drawNumber = drawNumber++}});
    rows.push_back(
        {saturday, Draw{13, 14, 15, 16, 17, 18}, {.bonus = 40, .drawNumber = drawNumber++}});
  }
  return rows;
}

TEST(DrawHistoryWholeDraws, DrawsOfOneDateKeepTheirPlacesAndExtras) {
  const std::vector<DatedDraw> rows = TwoDrawsOnSaturdays(80);
  DrawHistory history = DrawHistory::FromDatedDraws(rows);
  ASSERT_EQ(history.InvariantViolation(), "");
  EXPECT_TRUE(history.KeepsBonus());
  EXPECT_FALSE(history.KeepsExtraDigit());
  for (int i = 0; i < history.TotalDraws(); ++i) {
    const auto& row = rows[static_cast<std::size_t>(i)];
    ASSERT_EQ(history.DateOf(i), row.date) << i;
    ASSERT_EQ(history.ExtrasOf(i), row.extras) << i;
    ASSERT_EQ(history.PlaceInDate(i), i % 3 == 2 ? 1 : 0) << i;
  }
  // Every draw of a Saturday is found from that day, from the day before and from the Thursday
  // after the Wednesday; a day after the last draw finds none.
  const CivilDate saturday = history.DateOf(4);
  EXPECT_EQ(history.FirstDrawOnOrAfter(saturday), 4);
  EXPECT_EQ(history.FirstDrawOnOrAfter(DateFromDayNumber(DayNumber(saturday) - 1)), 4);
  EXPECT_EQ(history.FirstDrawOnOrAfter(DateFromDayNumber(DayNumber(saturday) - 2)), 4);
  EXPECT_EQ(history.FirstDrawOnOrAfter(DateFromDayNumber(DayNumber(saturday) - 3)), 3);
  EXPECT_EQ(history.FirstDrawOnOrAfter(kEarliestDate), 0);
  EXPECT_EQ(history.FirstDrawOnOrAfter(DateFromDayNumber(DayNumber(rows.back().date) + 1)),
            history.TotalDraws());

  // A correction replaces the extras with the numbers; one without them keeps the old ones.
  history.ReplaceDraw(5, Draw{20, 21, 22, 23, 24, 25}, {.bonus = 26});
  EXPECT_EQ(history.ExtrasOf(5), (DrawExtras{.bonus = 26}));
  history.ReplaceDraw(5, Draw{20, 21, 22, 23, 24, 27});
  EXPECT_EQ(history.ExtrasOf(5), (DrawExtras{.bonus = 26}));
  EXPECT_EQ(history.InvariantViolation(), "");
  // A second draw appended on the latest date takes the next place there.
  history.AppendDraw(Draw{1, 2, 3, 4, 5, 7}, rows.back().date, {.extra = 3});
  EXPECT_EQ(history.PlaceInDate(history.TotalDraws() - 1), 2);
  EXPECT_TRUE(history.KeepsExtraDigit());
  EXPECT_EQ(history.InvariantViolation(), "");
}

TEST(DrawHistoryWholeDraws, ExtrasThatDoNotFitTheirDrawAreReported) {
  struct Row {
    std::string name;
    DrawExtras extras;
    std::string error;
  };
  const Row rows[] = {
      {"a bonus left of the six", {.bonus = 49}, ""},
      {"a bonus among the six",
       {.bonus = 3},
       "the bonus or extra digit of draw 210 does not fit it"},
      {"a bonus above 49", {.bonus = 50}, "the bonus or extra digit of draw 210 does not fit it"},
      {"an extra digit of 9", {.extra = 9}, ""},
      {"an extra digit of 10",
       {.extra = 10},
       "the bonus or extra digit of draw 210 does not fit it"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DrawHistory history = DatedHistory(DrawDays({1980, 1, 1}, 209, {kTuesday, kFriday}));
    history.AppendDraw(Draw{1, 2, 3, 4, 5, 6}, history.NextDrawDate(), row.extras);
    EXPECT_EQ(history.InvariantViolation(), row.error);
  }
}

TEST(DrawHistoryWholeDraws, AHistoryOfSixNumbersKeepsNoColumnOfExtras) {
  DrawHistory history = DatedHistory(DrawDays({1980, 1, 1}, 209, {kTuesday, kFriday}));
  history.AppendDraw(Draw{1, 2, 3, 4, 5, 6}, history.NextDrawDate());
  EXPECT_FALSE(history.KeepsBonus());
  EXPECT_EQ(history.ExtrasOf(209), DrawExtras{});
  history.SetPayouts(209, {{.prizeClass = 1, .winners = 0},
                           {.prizeClass = 2, .winners = 3, .payoutCents = 12345}});
  EXPECT_EQ(history.PayoutsOf(209).size(), 2U);
  EXPECT_TRUE(history.PayoutsOf(208).empty());
}

}  // namespace
}  // namespace lotto
