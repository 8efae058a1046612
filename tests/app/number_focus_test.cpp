// SPDX-License-Identifier: GPL-3.0-or-later
// The focus of a number choice: where the arrows, Home and End take it on each layout, the
// digits typed one after the other, and when the mark shows.
#include "app/number_focus.h"

#include <gtest/gtest.h>

#include <optional>

namespace lotto {
namespace {

TEST(NumberFocus, DigitsTypedInTurnMakeANumberWithinTheirPause) {
  struct Case {
    const char* name;
    int pending;
    std::int64_t pendingTime;
    int digit;
    std::int64_t time;
    std::optional<int> number;
    int nextPending;
  };
  const Case cases[] = {
      {"a first digit", -1, 0, 7, 100, 7, 7},
      {"a second digit soon after", 1, 100, 7, 600, 17, -1},
      {"one just within the pause", 4, 0, 9, kTypingPauseMs, 49, -1},
      {"one after the pause starts again", 1, 0, 7, kTypingPauseMs + 1, 7, 7},
      {"two that make more than 49", 5, 0, 1, 10, 1, 1},
      {"0 after a 1 is 10", 1, 0, 0, 10, 10, -1},
      {"0 alone is no number", -1, 0, 0, 10, std::nullopt, -1},
      {"0 after a 5 is none either", 5, 0, 0, 10, std::nullopt, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TypedDigit typed = TypeDigit(c.pending, c.pendingTime, c.digit, c.time);
    EXPECT_EQ(typed.number, c.number);
    EXPECT_EQ(typed.pendingDigit, c.nextPending);
  }
}

TEST(NumberFocus, ArrowsMoveOverEachLayoutAndStopAtItsEdges) {
  struct Case {
    const char* name;
    NumberLayout layout;
    int from;
    Key key;
    std::optional<int> to;
  };
  const Case cases[] = {
      {"grid: down a column", NumberLayout::Grid, 1, Key::Down, 2},
      {"grid: down at a column's foot", NumberLayout::Grid, 7, Key::Down, std::nullopt},
      {"grid: up at a column's head", NumberLayout::Grid, 8, Key::Up, std::nullopt},
      {"grid: right to the next column", NumberLayout::Grid, 3, Key::Right, 10},
      {"grid: right at the last column", NumberLayout::Grid, 45, Key::Right, std::nullopt},
      {"grid: left at the first column", NumberLayout::Grid, 5, Key::Left, std::nullopt},
      {"grid: Page Down is none of its keys", NumberLayout::Grid, 5, Key::PageDown, std::nullopt},
      {"row: right", NumberLayout::Row, 48, Key::Right, 49},
      {"row: right at 49", NumberLayout::Row, 49, Key::Right, std::nullopt},
      {"row: up is not its way", NumberLayout::Row, 20, Key::Up, std::nullopt},
      {"column: down", NumberLayout::Column, 1, Key::Down, 2},
      {"column: up at 1", NumberLayout::Column, 1, Key::Up, std::nullopt},
      {"column: left is not its way", NumberLayout::Column, 20, Key::Left, std::nullopt},
      {"Home", NumberLayout::Column, 20, Key::Home, 1},
      {"End", NumberLayout::Grid, 20, Key::End, 49},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NumberAfterKey(c.layout, c.from, c.key), c.to);
  }
}

TEST(NumberFocus, TheMarkShowsOnlyOnceAKeyIsUsedAndWhileThePictureHasTheKeyboard) {
  NumberFocus focus(NumberLayout::Row, 1);
  focus.StartAt(17);
  EXPECT_FALSE(focus.Shown());
  EXPECT_FALSE(focus.SetPictureFocus(false));
  EXPECT_FALSE(focus.SetPictureFocus(true));
  // The first key shows the mark, even one that cannot move it.
  EXPECT_TRUE(focus.Take({Key::Space, 0, 0}));
  EXPECT_TRUE(focus.Shown());
  EXPECT_EQ(focus.Number(), 17);
  EXPECT_TRUE(focus.Take({Key::Right, 0, 0}));
  EXPECT_FALSE(focus.Take({Key::Up, 0, 0}));
  EXPECT_EQ(focus.Number(), 18);
  focus.StartAt(3);  // the screen's choice no longer moves a focus the keys have moved
  EXPECT_EQ(focus.Number(), 18);
  EXPECT_TRUE(focus.SetPictureFocus(false));
  EXPECT_FALSE(focus.Shown());
  EXPECT_TRUE(focus.SetPictureFocus(true));
  focus.Follow(40);  // a click
  EXPECT_EQ(focus.Number(), 40);
}

}  // namespace
}  // namespace lotto
