// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of a ticket checked in prize classes as the report writes them (dates as the report
// writes dates, six decimals, empty fields where a draw has nothing, payouts in units with two
// decimals), and a draw named by its date and its place on a date of several draws.
#include "report/prize_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/draw_names.h"

namespace lotto::test {
namespace {

DatedDraw Drawn(CivilDate date, Draw numbers, DrawExtras extras = {}) {
  return {date, numbers, extras};
}

// Canada's game: a date of two draws, the second winning 3/6 and paid; a draw without extras
// winning 4/6.
DrawHistory TwoDrawsOnADate() {
  DrawExtras bonus;
  bonus.bonus = 30;
  bonus.drawNumber = 4101;
  const std::vector<DatedDraw> rows = {
      Drawn({2015, 3, 7}, {10, 11, 12, 13, 14, 15}, bonus),
      Drawn({2015, 3, 7}, {6, 5, 4, 20, 21, 22}, bonus),
      Drawn({2015, 3, 11}, {1, 2, 3, 4, 40, 41}),
  };
  DrawHistory history = DrawHistory::FromDatedDraws(rows);
  history.SetGame("canada-649");
  history.SetPayouts(1, {ClassPayout{5, 100000, 1005}});
  return history;
}

TEST(PrizeTables, RowsAsTheReportWritesThem) {
  const DrawHistory history = TwoDrawsOnADate();
  const PrizeCheck check =
      CheckTicketInClasses(history, *FindGame("canada-649"), {{1, 2, 3, 4, 5, 6}}, 0, 2);
  const CsvTable rows = PrizeCheckTable(history, check);
  EXPECT_EQ(rows.header, (CsvRow{"index", "date", "shared", "shared_numbers", "draw_number",
                                 "bonus", "extra", "class", "payout"}));
  EXPECT_EQ(rows.rows,
            (std::vector<CsvRow>{
                {"1", "Saturday March  7, 2015", "3", "4 5 6", "4101", "30", "", "3/6", "10.05"},
                {"2", "Wednesday March 11, 2015", "4", "1 2 3 4", "", "", "", "4/6", ""}}));
  const CsvTable summary = PrizeSummaryTable(check);
  EXPECT_EQ(summary.header, (CsvRow{"class", "seen", "expected"}));
  ASSERT_EQ(summary.rows.size(), 7u);
  // 3 x C(6,3) C(43,3) / C(49,6) = 3 x 246820 / 13983816.
  EXPECT_EQ(summary.rows[4], (CsvRow{"3/6", "1", "0.052951"}));
  EXPECT_EQ(PrizeSummaryTable(check, 2).rows[4], (CsvRow{"3/6", "1", "0.05"}));
}

TEST(PrizeTables, PayoutsInUnitsWithTwoDecimals) {
  struct Row {
    std::int64_t cents;
    const char* field;
  };
  const Row rows[] = {
      {ClassPayout::kUnknown, ""}, {0, "0.00"}, {5, "0.05"}, {1200, "12.00"},
      {123456789, "1234567.89"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.cents);
    EXPECT_EQ(PayoutField(row.cents), row.field);
  }
}

TEST(DrawNames, ADateOfSeveralDrawsNamesEachDrawsPlace) {
  const DrawHistory history = TwoDrawsOnADate();
  EXPECT_EQ(DrawNameText(history, 0), "Saturday March  7, 2015 (1st draw)");
  EXPECT_EQ(DrawNameText(history, 1), "Saturday March  7, 2015 (2nd draw)");
  EXPECT_EQ(DrawNameText(history, 2), "Wednesday March 11, 2015");
  EXPECT_EQ(DrawSpanText(history, 1, 2),
            "the 2 draws from Saturday March  7, 2015 (2nd draw) to Wednesday March 11, 2015");
  EXPECT_EQ(DrawSpanText(history, 2, 2), "the draw of Wednesday March 11, 2015");
  const std::vector<std::pair<int, std::string>> ordinals = {
      {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},
      {12, "12th"}, {13, "13th"}, {21, "21st"}, {102, "102nd"}, {111, "111th"}};
  for (const auto& [number, text] : ordinals) EXPECT_EQ(OrdinalText(number), text);
}

}  // namespace
}  // namespace lotto::test
