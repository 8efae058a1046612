// SPDX-License-Identifier: GPL-3.0-or-later
// The Patterns screen: its fixed picture, the row bands of clicks, the marks of the tested
// number, headless (on real Qt widgets: tests/screens_qt).
#include "screens/recent/patterns_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "support/drawing_expectations.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

// 208 draws whose latest holds 5 and 6 side by side.
DrawHistory FiveAndSixLatest() {
  return EvenHistory(260, {{1, 5, 12, 23, 34, 45}, {5, 6, 10, 20, 30, 40}});
}

class PatternsScreen : public ::testing::Test {
 protected:
  PatternsScreen() : fixture(FiveAndSixLatest()) {}

  void Open(int testedNumber = 20) {
    fixture.Selection().TestedNumber = testedNumber;
    fixture.Command(id_Patterns);
    ASSERT_EQ(fixture.Selection().ScreenState, ss_Patterns);
    fixture.host.PaintTop();
  }
  void Click(int x, int y) { fixture.app->LeftButtonDown(x, y); }
  RecordingCanvas& Outside() { return fixture.host.Outside(fixture.app->TopWindow()); }
  const TwoYearWindow& Window() { return fixture.app->State().twoYearWindow; }

  HeadlessApp fixture;
};

const DrawOp* MarkAt(const RecordingCanvas& canvas, int column, int number) {
  for (const DrawOp& op : canvas.Ops()) {
    if (op.kind == DrawOp::Kind::Rectangle && op.x1 == 3 * column + 5 && op.y1 == 7 * number + 18)
      return &op;
  }
  return nullptr;
}

TEST(PatternsFigures, EveryYOfTheBandSelectsTheRowItLiesIn) {
  for (int y = -5; y <= 400; ++y) {
    SCOPED_TRACE(y);
    std::optional<int> row;
    for (int n = 1; n <= 49; ++n) {
      if (y >= 7 * n + 17 && y <= 7 * n + 23) row = n;
    }
    EXPECT_EQ(NumberOfClickRow(y), row);
  }
}

TEST(PatternsFigures, IndicatedNumberIsThreeCharacters) {
  EXPECT_EQ(IndicatedNumberText(7), " 7 ");
  EXPECT_EQ(IndicatedNumberText(17), "17 ");
}

TEST_F(PatternsScreen, ClickBandsSelectTheirRowOrNothing) {
  Open();
  struct Row {
    int y;
    int selected;  // 0: the tested number stays
  };
  const Row rows[] = {{23, 0},   {24, 1},   {30, 1},   {31, 2},
                      {359, 48}, {360, 49}, {366, 49}, {367, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.y);
    fixture.Selection().TestedNumber = 20;
    Outside().Clear();
    Click(321, row.y);
    EXPECT_EQ(fixture.Selection().ClickX, 321);
    if (row.selected == 0) {
      EXPECT_EQ(fixture.Selection().TestedNumber, 20);
      EXPECT_EQ(fixture.Selection().ClickY, row.y);
      EXPECT_TRUE(Outside().Ops().empty()) << "nothing is redrawn";
    } else {
      EXPECT_EQ(fixture.Selection().TestedNumber, row.selected);
      EXPECT_EQ(fixture.Selection().ClickY, -1);
      const DrawOp* shown = Outside().TextAt(604, 5);
      ASSERT_NE(shown, nullptr);
      EXPECT_EQ(shown->text, IndicatedNumberText(row.selected));
    }
  }
}

TEST_F(PatternsScreen, ClickOutsideTheBandChangesNothingAtALaterRepaint) {
  Open(20);
  for (const int y : {0, 23, 367, 383, 439}) {
    SCOPED_TRACE(y);
    Click(40, y);  // above the picture, on the axis texts, at the foot of the client area
    fixture.Command(cm_HelpPatterns);  // the help dialog closes, the screen repaints
    const RecordingCanvas picture = fixture.host.PaintTop();
    EXPECT_EQ(fixture.Selection().TestedNumber, 20);
    EXPECT_EQ(TextShownAt(picture, 604, 5), "20 ");
  }
}

TEST_F(PatternsScreen, AClickIsAppliedOnlyOnce) {
  Open(20);
  Click(300, 62);  // the row of 6
  EXPECT_EQ(fixture.Selection().TestedNumber, 6);
  fixture.Command(cm_NumberFirst + 8);  // another way to 9; the old click must not come back
  const RecordingCanvas picture = fixture.host.PaintTop();
  EXPECT_EQ(fixture.Selection().TestedNumber, 9);
  EXPECT_EQ(TextShownAt(picture, 604, 5), " 9 ");
}

TEST_F(PatternsScreen, AClickLeftByAnotherScreenIsNotApplied) {
  fixture.Selection().ClickY = 100;  // as the data entry screen leaves it
  Open(20);
  EXPECT_EQ(fixture.Selection().TestedNumber, 20);
  EXPECT_EQ(fixture.Selection().ClickY, -1);
}

TEST_F(PatternsScreen, OpensWithItsButtonMenuAndState) {
  fixture.Selection().SelectedPeriod = 4;
  Open(20);
  const auto& screen = fixture.app->TopWindow();
  EXPECT_EQ(screen.Title(), "Patterns");
  EXPECT_EQ(fixture.Selection().SelectedPeriod, 1);
  ASSERT_EQ(screen.Buttons().size(), 1u);
  EXPECT_EQ(screen.Buttons()[0].id, id_Exit);
  EXPECT_EQ(screen.Buttons()[0].caption, "Exit");
  EXPECT_EQ(screen.Buttons()[0].rect, (Rect{7, 395, 632, 435}));
  EXPECT_TRUE(screen.GetMenu().HasItem(cm_HelpPatterns));  // menu6

  Click(300, 62);
  fixture.Command(id_Exit);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_Main);
  EXPECT_EQ(fixture.Selection().TestedNumber, 6) << "the chosen number stays for other screens";
}

TEST_F(PatternsScreen, PaintsTheFixedPictureThenTheMarks) {
  Open(7);
  const RecordingCanvas picture = fixture.host.PaintTop();

  const auto lines = picture.Lines();
  ASSERT_GE(lines.size(), 4u + 208u);
  const Pen frame{PenStyle::Solid, 3, kViolet};
  const std::pair<int, int> corners[] = {{636, 1}, {636, 438}, {1, 438}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(lines[i].pen, frame);
    EXPECT_EQ(std::make_pair(lines[i].x2, lines[i].y2), corners[i]);
  }
  std::vector<int> tickXs;
  for (const DrawOp& line : lines) {
    if (line.pen == Pen{PenStyle::Solid, 1, kDarkRed} && line.y1 == 369 && line.y2 == 375 &&
        line.x1 == line.x2)
      tickXs.push_back(line.x1);
  }
  ASSERT_EQ(tickXs.size(), 208u);
  EXPECT_EQ(tickXs.front(), 8);
  EXPECT_EQ(tickXs.back(), 629);

  const ExpectedText captions[] = {
      {"<-Two Years Ago", 7, 376, kDarkBlue},
      {"Present->", 569, 376, kDarkBlue},
      {"Two Year Draws", 260, 376, kBlue},
      {"Indicated Number:", 480, 5, kDarkRed},
      {" 7 ", 604, 5, kYellow},
  };
  ExpectTexts(picture, captions);
  // The marks come last, over everything else.
  EXPECT_EQ(picture.Ops().back().kind, DrawOp::Kind::Rectangle);
}

TEST_F(PatternsScreen, ClickTurnsTheNewNumberYellowAndTheOldOnePurple) {
  Open(5);
  const RecordingCanvas before = fixture.host.PaintTop();
  ASSERT_NE(MarkAt(before, 208, 5), nullptr);
  EXPECT_EQ(MarkAt(before, 208, 5)->pen.colour, kYellow);
  EXPECT_EQ(MarkAt(before, 208, 5)->y2, 59);  // y 53 to 58
  EXPECT_EQ(MarkAt(before, 208, 6)->pen.colour, kPurple);

  Outside().Clear();
  Click(600, 7 * 6 + 20);
  const RecordingCanvas& after = Outside();
  ASSERT_EQ(TextShownAt(after, 604, 5), " 6 ");
  EXPECT_EQ(after.TextAt(604, 5)->textColour, kYellow);
  EXPECT_EQ(MarkAt(after, 208, 5)->pen.colour, kPurple);
  EXPECT_EQ(MarkAt(after, 207, 5)->pen.colour, kPurple);
  EXPECT_EQ(MarkAt(after, 208, 6)->pen.colour, kYellow);

  // Every number of every draw anew, one pixel wide and six high, yellow exactly for 6.
  std::multiset<std::pair<int, int>> drawn;
  for (const DrawOp& mark : after.Rectangles()) {
    EXPECT_EQ(mark.x2 - mark.x1, 1);
    EXPECT_EQ(mark.y2 - mark.y1, 6);
    EXPECT_EQ(mark.pen.width, 1);
    const int column = (mark.x1 - 5) / 3;
    const int number = (mark.y1 - 18) / 7;
    EXPECT_EQ(mark.pen.colour, number == 6 ? kYellow : kPurple);
    drawn.insert({column, number});
  }
  std::multiset<std::pair<int, int>> expected;
  for (int column = 1; column <= 208; ++column) {
    for (const int number : Window().Row(column)) expected.insert({column, number});
  }
  EXPECT_EQ(drawn, expected);
}

}  // namespace
}  // namespace lotto::test
