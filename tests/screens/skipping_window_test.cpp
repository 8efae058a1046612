// SPDX-License-Identifier: GPL-3.0-or-later
// The Skipping Habit Table: the gap counts on small fixture archives and the built-in history,
// the table as drawn after the commands that change it, headless (on real Qt widgets:
// tests/screens_qt).
#include "screens/recent/skipping_window.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <set>
#include <utility>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "support/drawing_expectations.h"
#include "support/fixtures.h"
#include "support/skipping_cells.h"

namespace lotto::test {
namespace {

constexpr int kTested = 40;
constexpr Draw kWithTested{kTested, 41, 42, 43, 44, 45};
constexpr Draw kWithoutTested{1, 2, 3, 4, 5, 6};

// `size` draws holding kTested exactly at the given indices.
std::vector<Draw> ArchiveWith(int size, const std::set<int>& appearances) {
  std::vector<Draw> archive(static_cast<std::size_t>(size), kWithoutTested);
  for (int index : appearances) archive[static_cast<std::size_t>(index)] = kWithTested;
  return archive;
}

// gap cell -> count; every cell not named is 0.
using Cells = std::map<int, int>;

Cells NonZeroCells(const SkippingCounts& counts) {
  Cells cells;
  for (int g = 0; g < kGapCells; ++g) {
    if (counts.GapCounts[g] != 0) cells[g] = counts.GapCounts[g];
  }
  return cells;
}

TEST(SkippingFigures, GapCountsOfFixtureArchives) {
  struct Row {
    const char* name;
    int size;
    std::set<int> appearances;
    int periodSize;
    Cells expected;
    int lastIndex = -1;  // -1: the archive's last draw
  };
  const Row rows[] = {
      {"six weeks: 1000 and 1001 lie before the period, 1010 skips 8, 6 open",
       1017,
       {1000, 1001, 1010},
       12,
       {{8, 1}, {6, 1}}},
      {"not drawn in the period: the open gap alone, at least N", 1017, {990}, 26, {{26, 1}}},
      {"not drawn for long: the open gap in the last cell", 1017, {100}, 12, {{99, 1}}},
      {"never drawn: every draw is the open gap", 300, {}, 208, {{99, 1}}},
      {"drawn in the latest draw: no open gap", 1017, {996, 1006, 1016}, 12, {{9, 2}}},
      {"consecutive draws count as gap 0", 1017, {1000, 1010, 1011}, 12, {{9, 1}, {0, 1}, {5, 1}}},
      {"gap 98 in its cell, 99 and 250 in the last",
       451,
       {0, 99, 199, 450},
       kWholeHistory,
       {{98, 1}, {99, 2}}},
      {"whole history: the first draw adds nothing", 300, {0, 1}, kWholeHistory, {{0, 1}, {99, 1}}},
      {"whole history: first drawn at index 5 skips 5",
       300,
       {5, 299},
       kWholeHistory,
       {{5, 1}, {99, 1}}},
      {"a period as long as the history counts as the whole history",
       208,
       {0, 10},
       208,
       {{9, 1}, {99, 1}}},
      {"gaps reach back before the period", 1017, {700, 900}, 208, {{99, 2}}},
      {"drawn only before the period: the open gap reaches back to it", 300, {270}, 12, {{29, 1}}},
      {"a last index before the end leaves the later draws out",
       1017,
       {500, 1016},
       12,
       {{16, 1}},
       516},
      {"a last index past the end is the archive's last draw", 300, {280, 290}, 12, {{9, 2}}, 5000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<Draw> archive = ArchiveWith(row.size, row.appearances);
    const int lastIndex = row.lastIndex < 0 ? row.size - 1 : row.lastIndex;
    EXPECT_EQ(NonZeroCells(CountGaps(archive, kTested, row.periodSize, lastIndex)), row.expected);
  }
}

TEST(SkippingFigures, ADrawHoldingTheNumberTwiceCountsOnce) {
  std::vector<Draw> archive = ArchiveWith(20, {});
  archive[10] = Draw{kTested, kTested, 1, 2, 3, 4};
  EXPECT_EQ(NonZeroCells(CountGaps(archive, kTested, kWholeHistory, 19)), (Cells{{10, 1}, {9, 1}}));
}

TEST(SkippingFigures, AnEmptyArchiveCountsNothing) {
  EXPECT_TRUE(NonZeroCells(CountGaps({}, kTested, kWholeHistory, -1)).empty());
  EXPECT_TRUE(NonZeroCells(CountGaps({}, kTested, 208, 1016)).empty());
}

// Over the whole history every appearance counts once, except one in the first draw, and the
// open gap adds one when the latest draw misses the number.
TEST(SkippingFigures, WholeHistoryCountsSumToTheAppearances) {
  const DrawHistory history = BuiltinHistory();
  const auto& archive = history.Archive();
  const int lastIndex = history.TotalDraws() - 1;
  ASSERT_EQ(lastIndex, 1016);
  std::set<int> inFirst, inLatest;
  for (int number = 1; number <= 49; ++number) {
    SCOPED_TRACE(number);
    int appearances = 0;
    for (const Draw& draw : archive) appearances += DrawContains(draw, number) ? 1 : 0;
    const bool first = DrawContains(archive.front(), number);
    const bool latest = DrawContains(archive.back(), number);
    if (first) inFirst.insert(number);
    if (latest) inLatest.insert(number);
    const SkippingCounts counts = CountGaps(archive, number, kWholeHistory, lastIndex);
    const int sum = std::accumulate(counts.GapCounts.begin(), counts.GapCounts.end(), 0);
    EXPECT_EQ(sum, appearances - (first ? 1 : 0) + (latest ? 0 : 1));
  }
  // Both corrections are exercised.
  EXPECT_EQ(inFirst.size(), 6u);
  EXPECT_EQ(inLatest.size(), 6u);
}

TEST(SkippingFigures, PeriodSizesAndCaptions) {
  struct Row {
    int period;
    int size;
    std::string_view caption;
  };
  const Row rows[] = {
      {1, 208, "  Past 2 Years - 208 draws          "},
      {2, 104, "     Past Year - 104 draws            "},
      {3, 52, "  Past 6 Months - 52 draws          "},
      {4, 26, "  Past 3 Months - 26 draws          "},
      {5, 12, "  Past 6 Weeks - 12 draws           "},
      {6, kWholeHistory, "  Draws since November 5, 1983"},
      {0, 208, "  Past 2 Years - 208 draws          "},  // out of range: the nearest
      {7, kWholeHistory, "  Draws since November 5, 1983"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.period);
    EXPECT_EQ(PeriodSizeOf(row.period), row.size);
    EXPECT_EQ(PeriodCaptionOf(row.period, {1983, 11, 5}), row.caption);
  }
  EXPECT_EQ(PeriodCaptionOf(6, {1955, 1, 9}), "  Draws since January 9, 1955");
  EXPECT_EQ(PeriodCaptionOf(1, {1955, 1, 9}), "  Past 2 Years - 208 draws          ");
  EXPECT_EQ(TestedNumberText(7), " 7  ");
  EXPECT_EQ(TestedNumberText(49), "49  ");
}

// 300 draws; 8 is drawn at 0, 5, 6, 120 and in the latest draw, 7 only at 150.
DrawHistory EightAndSeven() {
  std::vector<Draw> draws(300, kWithoutTested);
  for (int index : {0, 5, 6, 120, 299}) draws[index] = Draw{8, 20, 21, 22, 23, 24};
  draws[150] = Draw{7, 30, 31, 32, 33, 34};
  return HistoryOf(std::move(draws));
}

class SkippingScreen : public ::testing::Test {
 protected:
  SkippingScreen() : fixture(EightAndSeven()) {}

  void Open(int testedNumber) {
    fixture.Selection().TestedNumber = testedNumber;
    fixture.Selection().SelectedPeriod = 4;
    fixture.Command(id_SkippingHabit);
    ASSERT_EQ(fixture.Selection().ScreenState, ss_Skipping);
    fixture.host.PaintTop();
  }
  RecordingCanvas& Outside() { return fixture.host.Outside(fixture.app->TopWindow()); }

  HeadlessApp fixture;
};

// The count texts by cell (gap), checking each stands where its cell is, in purple.
Cells CountTexts(const RecordingCanvas& canvas) {
  Cells cells;
  for (const DrawOp& text : canvas.Texts()) {
    if (text.textColour != kPurple) continue;
    const int column = (text.x1 - 147) / 40;
    const int row = (text.y1 - 70) / 30;
    EXPECT_EQ(text.x1, CellX(column));
    EXPECT_EQ(text.y1, CellY(row));
    EXPECT_EQ(text.text.size(), 3u);
    EXPECT_EQ(text.textBackground, kLightGrey);
    cells[10 * row + column] = std::stoi(text.text);
  }
  return cells;
}

TEST_F(SkippingScreen, OpensWithItsButtonsMenuAndFirstPeriod) {
  Open(8);
  const auto& screen = fixture.app->TopWindow();
  EXPECT_EQ(screen.Title(), "Skipping Habit Table");
  EXPECT_EQ(fixture.Selection().SelectedPeriod, 1);
  EXPECT_EQ(fixture.Selection().TestedNumber, 8);
  struct Expected {
    int id;
    const char* caption;
    Rect rect;
  };
  const Expected buttons[] = {{id_NumberDown, "Number DN", {7, 395, 215, 435}},
                              {id_NumberUp, "Number UP", {215, 395, 423, 435}},
                              {id_Exit, "Exit", {423, 395, 632, 435}}};
  ASSERT_EQ(screen.Buttons().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(buttons[i].caption);
    EXPECT_EQ(screen.Buttons()[i].id, buttons[i].id);
    EXPECT_EQ(screen.Buttons()[i].caption, buttons[i].caption);
    EXPECT_EQ(screen.Buttons()[i].rect, buttons[i].rect);
  }
  for (int id : {cm_NumberFirst, cm_NumberLast, cm_PeriodFirst, cm_PeriodLast, cm_HelpSkipping}) {
    EXPECT_TRUE(screen.GetMenu().HasItem(id)) << id;
  }

  fixture.Command(id_Exit);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_Main);
  EXPECT_EQ(fixture.Selection().TestedNumber, 8);
}

TEST_F(SkippingScreen, PaintsTheTableThenItsCounts) {
  Open(8);
  const RecordingCanvas picture = fixture.host.PaintTop();

  const ExpectedText captions[] = {
      {"0", 156, 40, kBlack},
      {"9", 516, 40, kBlack},
      {"10", 111, 100, kBlack},
      {"90", 111, 340, kBlack},
      {"Tested Number:", 500, 7, kDarkBlue},
      {" 8  ", 610, 7, kYellow},
      {"  Past 2 Years - 208 draws          ", 240, 7, kBlue},
  };
  ExpectTexts(picture, captions);
  EXPECT_EQ(picture.TextAt(111, 70), nullptr) << "row 0 has no heading";

  int frame = 0, table = 0, grid = 0;
  for (const DrawOp& line : picture.Lines()) {
    if (line.pen == Pen{PenStyle::Solid, 3, kRed}) ++frame;
    if (line.pen == Pen{PenStyle::Solid, 5, kRed}) ++table;
    if (line.pen == Pen{PenStyle::Solid, 2, kBlue}) ++grid;
  }
  EXPECT_EQ(frame, 4);
  EXPECT_EQ(table, 6);
  EXPECT_EQ(grid, 18);

  // Period 1 covers indices 92 to 299: 120 skips 113 and 299 skips 178.
  EXPECT_EQ(CountTexts(picture), (Cells{{99, 2}}));
}

TEST_F(SkippingScreen, WholeHistoryAndNumberUpRedrawTheTable) {
  Open(7);
  Outside().Clear();
  fixture.Command(cm_PeriodLast);  // "Since November 5, 1983"
  EXPECT_EQ(fixture.Selection().SelectedPeriod, 6);
  // 7 is drawn only at 150: 150 draws before it, 149 after.
  EXPECT_EQ(CountTexts(Outside()), (Cells{{99, 2}}));

  Outside().Clear();
  fixture.Command(id_NumberUp);
  const RecordingCanvas& shown = Outside();
  EXPECT_TRUE(fixture.host.PendingRects(fixture.app->TopWindow()).empty())
      << "the table is redrawn at once, not repainted";

  ASSERT_EQ(TextShownAt(shown, 610, 7), " 8  ");
  EXPECT_EQ(shown.TextAt(610, 7)->textColour, kYellow);
  // 8 at 0 (nothing), 5 (skips 4), 6 (skips 0), 120 and 299 (skip 113 and 178), no open gap.
  EXPECT_EQ(CountTexts(shown), (Cells{{4, 1}, {0, 1}, {99, 2}}));
  EXPECT_EQ(shown.FindText("  1")->x1, CellX(0));
  EXPECT_EQ(shown.FindText("  2")->x1, CellX(9));
  EXPECT_EQ(shown.FindText("  2")->y1, CellY(9));

  // Every cell is wiped over its whole text line before its count, so a count gone to 0
  // leaves a blank cell.
  std::set<std::pair<int, int>> wiped;
  for (const DrawOp& box : shown.Rectangles()) {
    EXPECT_EQ(box.pen, (Pen{PenStyle::Solid, 1, kLightGrey}));
    EXPECT_EQ(box.brush, kLightGrey);
    EXPECT_EQ(box.x2 - box.x1, 25);
    EXPECT_EQ(box.y2 - box.y1, 14);
    wiped.insert({box.x1, box.y1});
  }
  EXPECT_EQ(wiped.size(), 100u);
  for (int gap = 0; gap < 100; ++gap)
    EXPECT_TRUE(wiped.contains({CellX(gap % 10), CellY(gap / 10)}));

  // The caption line: ten spaces wipe the old draw count, the caption, then the count over
  // the spaces, so it reads "300  Draws since November 5, 1983".
  std::vector<const DrawOp*> line;
  for (const DrawOp& op : shown.Ops()) {
    if (op.kind == DrawOp::Kind::Text && op.y1 == 7 && op.x1 < 500) line.push_back(&op);
  }
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[0]->text, "          ");
  EXPECT_EQ(line[0]->x1, 200);
  EXPECT_EQ(line[0]->textColour, kBlue);
  EXPECT_EQ(line[1]->text, "  Draws since November 5, 1983");
  EXPECT_EQ(line[1]->x1, 240);
  EXPECT_EQ(line[1]->textColour, kBlue);
  EXPECT_EQ(line[2]->text, "300");
  EXPECT_EQ(line[2]->x1, 200);
  EXPECT_EQ(line[2]->textColour, kYellow);
}

TEST_F(SkippingScreen, PeriodMenuShowsItsCaptionAndCounts) {
  Open(8);
  struct Row {
    int period;
    std::string_view caption;
    Cells cells;
  };
  const Row rows[] = {
      {6, "  Draws since November 5, 1983", {{4, 1}, {0, 1}, {99, 2}}},
      {1, "  Past 2 Years - 208 draws          ", {{99, 2}}},
      {2, "     Past Year - 104 draws            ", {{99, 1}}},
      {5, "  Past 6 Weeks - 12 draws           ", {{99, 1}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.period);
    Outside().Clear();
    fixture.Command(cm_PeriodFirst + row.period - 1);
    EXPECT_EQ(fixture.Selection().SelectedPeriod, row.period);
    EXPECT_EQ(TextShownAt(Outside(), 240, 7), row.caption);
    EXPECT_EQ(CountTexts(Outside()), row.cells);
    // Only the whole history writes the draw count over the ten spaces.
    int atTotal = 0;
    for (const DrawOp& text : Outside().Texts()) atTotal += text.x1 == 200 ? 1 : 0;
    EXPECT_EQ(atTotal, row.period == 6 ? 2 : 1);
  }
}

TEST_F(SkippingScreen, NumberButtonsAndMenuWrapAndRedraw) {
  Open(1);
  struct Row {
    int command;
    int from;
    int to;
  };
  const Row rows[] = {{id_NumberDown, 1, 49},
                      {id_NumberUp, 49, 1},
                      {id_NumberUp, 7, 8},
                      {id_NumberDown, 8, 7},
                      {cm_NumberFirst + 24, 7, 25}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command);
    fixture.Selection().TestedNumber = row.from;
    Outside().Clear();
    fixture.Command(row.command);
    EXPECT_EQ(fixture.Selection().TestedNumber, row.to);
    EXPECT_EQ(TextShownAt(Outside(), 610, 7), TestedNumberText(row.to));
  }
}

}  // namespace
}  // namespace lotto::test
