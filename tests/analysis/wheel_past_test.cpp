// SPDX-License-Identifier: GPL-3.0-or-later
// What a wheel would have won: the wins and the draws won of every class over small histories
// whose answer is counted by hand, beside the expectations of as many independent random
// tickets, for the plain game and for a game whose rules change within the history.
#include "analysis/wheel/wheel_past.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lotto::wheel {
namespace {

constexpr double kAllDraws = 13983816.0;

struct Expected {
  std::string name;
  std::uint64_t wins;
  int drawsWon;
  double chance;  // of the class a draw, for one ticket
};

void ExpectRows(const PastWins& past, const std::vector<Expected>& rows, int draws, int tickets) {
  ASSERT_EQ(past.classes.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const PastClass& row = past.classes[i];
    EXPECT_EQ(row.name, rows[i].name);
    EXPECT_EQ(row.wins, rows[i].wins);
    EXPECT_EQ(row.drawsWon, rows[i].drawsWon);
    EXPECT_NEAR(row.expectedWins, draws * tickets * rows[i].chance, 1e-12);
    EXPECT_NEAR(row.expectedDrawsWon, draws * (1.0 - std::pow(1.0 - rows[i].chance, tickets)),
                1e-12);
  }
}

TEST(WheelPast, ThePlainGameCountsSixToThreeMatchedNumbers) {
  const std::vector<DatedDraw> draws = {
      {{1997, 3, 1}, {1, 2, 3, 40, 41, 42}},  // 3 and 3: two wins in one draw
      {{1997, 3, 5}, {1, 2, 3, 4, 40, 41}},   // 4 and 3
      {{1997, 3, 8}, {4, 5, 6, 7, 8, 9}},     // 3 and 3
      {{1997, 3, 12}, {20, 21, 22, 23, 24, 25}}, {{1997, 3, 15}, {6, 5, 4, 3, 2, 1}},  // 6 and 3
  };
  const PastWins past =
      WheelPastWins(DrawHistory::FromDatedDraws(draws), {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 7, 8, 9}});
  EXPECT_EQ(past.gameTitle, "numbers matched only");
  EXPECT_EQ(past.draws, 5);
  EXPECT_EQ(past.drawsWithoutRules, 0);
  const double three = 20 * 12341 / kAllDraws;  // C(6,3) C(43,3)
  const double four = 15 * 903 / kAllDraws;     // C(6,4) C(43,2)
  const double five = 6 * 43 / kAllDraws;
  const double six = 1 / kAllDraws;
  ExpectRows(past,
             {{"6 numbers", 1, 1, six},
              {"5 numbers", 0, 0, five},
              {"4 numbers", 1, 1, four},
              {"3 numbers", 6, 4, three}},
             5, 2);
  ExpectRows(PastWins{{}, 0, 0, {past.any}, {}}, {{"any class", 8, 4, three + four + five + six}},
             5, 2);
}

TEST(WheelPast, AGamesClassesFollowTheRulesOfEachDrawsDate) {
  const std::vector<DatedDraw> draws = {
      {{1980, 1, 5}, {1, 2, 3, 4, 5, 6}},  // before the game's first rules: no class
      {{2013, 9, 14}, {1, 2, 40, 41, 42, 43}, {.bonus = 3}},
      {{2013, 9, 18}, {1, 2, 40, 41, 42, 43}, {.bonus = 44}},
      {{2013, 9, 21}, {1, 2, 3, 4, 5, 40}, {.bonus = 6}},
  };
  DrawHistory history = DrawHistory::FromDatedDraws(draws);
  history.SetGame("canada-649");
  const PastWins past = WheelPastWins(history, {{1, 2, 3, 4, 5, 6}, {10, 11, 12, 13, 14, 15}});
  EXPECT_EQ(past.gameTitle, "Canada's Lotto 6/49");
  EXPECT_EQ(past.draws, 3);
  EXPECT_EQ(past.drawsWithoutRules, 1);
  const double bonusLeft = 1.0 / 43;  // the bonus one given number of the 43 balls left
  const double six = 1 / kAllDraws;
  const double fiveBonus = 6 * 43 / kAllDraws * bonusLeft;
  const double five = 6 * 43 / kAllDraws * (1 - bonusLeft);
  const double four = 15 * 903 / kAllDraws;
  const double three = 20 * 12341 / kAllDraws;
  const double two = 15 * 123410 / kAllDraws;  // C(6,2) C(43,4)
  // Over the three draws under known rules; the free play only over the two from its start.
  const PastWins firstSet{{}, 0, 0, {past.classes.begin(), past.classes.end() - 1}, {}};
  ExpectRows(firstSet,
             {{"6/6", 0, 0, six},
              {"5/6 + Bonus", 1, 1, fiveBonus},
              {"5/6", 0, 0, five},
              {"4/6", 0, 0, four},
              {"3/6", 0, 0, three},
              {"2/6 + Bonus", 1, 1, two * 4 * bonusLeft}},
             3, 2);
  ExpectRows(PastWins{{}, 0, 0, {past.classes.back()}, {}},
             {{"2/6 (free play)", 1, 1, two * (1 - 4 * bonusLeft)}}, 2, 2);
  EXPECT_EQ(past.any.wins, 3U);
  EXPECT_EQ(past.any.drawsWon, 3);
}

}  // namespace
}  // namespace lotto::wheel
