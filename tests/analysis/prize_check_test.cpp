// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket check in a game's prize classes: the class each draw gives, the rule set in force on
// its date, the payouts the game's file gave, and the exact chances of every class against a
// count over every draw a fair machine can make.
#include "analysis/prize_check.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/combinatorics.h"

namespace lotto::test {
namespace {

// How many of the C(49, 6) draws share k numbers with the ticket 1..6, and for each such draw
// how many of the 43 balls left are on the ticket (the bonus's chance to match): counted over
// every draw, not taken from the formula under test.
struct FullCount {
  std::array<std::uint64_t, 7> draws{};
  std::array<std::uint64_t, 7> ticketBallsLeft{};  // summed over the draws sharing k
};

FullCount CountEveryDraw() {
  FullCount count;
  const std::uint64_t ticket = 0b1111110;  // 1 to 6
  std::array<int, 6> n{};
  for (n[0] = 1; n[0] <= 44; ++n[0])
    for (n[1] = n[0] + 1; n[1] <= 45; ++n[1])
      for (n[2] = n[1] + 1; n[2] <= 46; ++n[2])
        for (n[3] = n[2] + 1; n[3] <= 47; ++n[3])
          for (n[4] = n[3] + 1; n[4] <= 48; ++n[4])
            for (n[5] = n[4] + 1; n[5] <= 49; ++n[5]) {
              std::uint64_t drawn = 0;
              for (const int number : n) drawn |= std::uint64_t{1} << number;
              const int shared = std::popcount(drawn & ticket);
              ++count.draws[static_cast<std::size_t>(shared)];
              count.ticketBallsLeft[static_cast<std::size_t>(shared)] +=
                  static_cast<std::uint64_t>(std::popcount(ticket & ~drawn));
            }
  return count;
}

// The weight of every (shared, bonus matched, digit matched) outcome over every draw, bonus ball
// and digit, in whole numbers, summed into the class it gives.
std::vector<double> CountedChances(const FullCount& count, const GameRuleSet& rules,
                                   bool ticketHasDigit) {
  std::vector<double> weights(rules.classes.size());
  double total = 0;
  const int bonusBalls = rules.drawsBonus ? 43 : 1;
  const int digits = rules.matchesExtra ? 10 : 1;
  for (int shared = 0; shared <= 6; ++shared) {
    const auto k = static_cast<std::size_t>(shared);
    const double matchingBonus = rules.drawsBonus ? double(count.ticketBallsLeft[k]) : 0.0;
    const double allBonus = double(count.draws[k]) * bonusBalls;
    for (const bool bonus : {false, true}) {
      for (const bool digit : {false, true}) {
        const double bonusWeight = bonus ? matchingBonus : allBonus - matchingBonus;
        const double digitWeight =
            rules.matchesExtra ? (digit ? (ticketHasDigit ? 1 : 0) : (ticketHasDigit ? 9 : 10))
                               : (digit ? 0 : 1);
        const double weight = bonusWeight * digitWeight;
        total += weight;
        const int won = PrizeClassOf(rules, shared, bonus, digit);
        if (won >= 0) weights[static_cast<std::size_t>(won)] += weight;
      }
    }
  }
  EXPECT_DOUBLE_EQ(total, 13983816.0 * bonusBalls * digits);
  for (double& weight : weights) weight /= total;
  return weights;
}

TEST(PrizeChances, EveryRuleSetOfEveryGameMatchesACountOverEveryDraw) {
  const FullCount count = CountEveryDraw();
  ASSERT_EQ(count.draws[6], 1U);
  for (const Game& game : Games()) {
    for (const GameRuleSet& rules : game.ruleSets) {
      for (const bool hasDigit : {false, true}) {
        SCOPED_TRACE(std::string(game.name) + " from " + std::to_string(rules.from.year) +
                     (hasDigit ? " with a digit" : ""));
        const std::vector<double> counted = CountedChances(count, rules, hasDigit);
        for (std::size_t i = 0; i < rules.classes.size(); ++i) {
          SCOPED_TRACE(std::string(rules.classes[i].name));
          EXPECT_NEAR(PrizeClassChance(rules, static_cast<int>(i), hasDigit), counted[i],
                      1e-15 + 1e-12 * counted[i]);
        }
      }
    }
  }
}

TEST(PrizeChances, KnownFiguresOfTheGamesArePublishedOnes) {
  // 5 + bonus: 6 draws of 13 983 816 in Canada's and the British game (1 in 2 330 636).
  const GameRuleSet& canada = FindGame("canada-649")->ruleSets[1];
  EXPECT_NEAR(PrizeClassChance(canada, 1, false), 6.0 / 13983816.0, 1e-18);
  // Germany's class 1 since 2013: 1 in 139 838 160.
  const GameRuleSet& germany = FindGame("germany-6aus49")->ruleSets[1];
  EXPECT_NEAR(PrizeClassChance(germany, 0, true), 1.0 / 139838160.0, 1e-20);
  EXPECT_EQ(PrizeClassChance(germany, 0, false), 0.0);
}

// A ticket of 1 to 6 and Canada's rules on either side of September 18, 2013.
TEST(PrizeCheck, EachDrawWinsTheClassOfTheRulesOnItsDate) {
  struct Row {
    std::string name;
    CivilDate date;
    Draw numbers;
    DrawExtras extras;
    std::string className;  // empty: no class
  };
  const std::vector<Row> rows = {
      {"two and the bonus before the free play",
       {2013, 9, 14},
       {1, 2, 30, 31, 32, 33},
       {.bonus = 3},
       "2/6 + Bonus"},
      {"two alone before the free play", {2013, 9, 14}, {1, 2, 30, 31, 32, 34}, {.bonus = 40}, ""},
      {"two alone from the free play on",
       {2013, 9, 18},
       {1, 2, 30, 31, 32, 33},
       {.bonus = 40},
       "2/6 (free play)"},
      {"five and the bonus", {2013, 9, 21}, {1, 2, 3, 4, 5, 33}, {.bonus = 6}, "5/6 + Bonus"},
      {"five, the bonus elsewhere", {2013, 9, 21}, {1, 2, 3, 4, 5, 33}, {.bonus = 40}, "5/6"},
      {"all six", {2013, 9, 25}, {6, 5, 4, 3, 2, 1}, {.bonus = 40}, "6/6"},
      {"one", {2013, 9, 28}, {1, 20, 30, 31, 32, 33}, {.bonus = 2}, ""},
  };
  std::vector<DatedDraw> draws;
  for (const Row& row : rows) draws.push_back({row.date, row.numbers, row.extras});
  DrawHistory history = DrawHistory::FromDatedDraws(draws);
  history.SetPayouts(5, {{.prizeClass = 1, .winners = 1, .payoutCents = 500000000}});
  const PrizeCheck check =
      CheckTicketInClasses(history, *FindGame("canada-649"), {{1, 2, 3, 4, 5, 6}}, 0, 6);
  EXPECT_EQ(check.draws, 7);
  std::vector<std::string> classes(rows.size());
  for (const PrizeWin& win : check.wins)
    classes[static_cast<std::size_t>(win.index)] = win.className;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(classes[i], rows[i].className);
  }
  ASSERT_FALSE(check.wins.empty());
  EXPECT_EQ(check.wins.back().payoutCents, 500000000);
  EXPECT_EQ(check.wins.front().payoutCents, ClassPayout::kUnknown);
  // The summary holds the classes of both sets once each, highest first, with the expectation
  // summed over the draws each set covers.
  std::vector<std::string> names;
  for (const ClassSummary& row : check.summary) names.emplace_back(row.className);
  EXPECT_EQ(names, (std::vector<std::string>{"6/6", "5/6 + Bonus", "5/6", "4/6", "3/6",
                                             "2/6 + Bonus", "2/6 (free play)"}));
  const auto& sets = FindGame("canada-649")->ruleSets;
  EXPECT_NEAR(check.summary[0].expected,
              2 * PrizeClassChance(sets[0], 0, false) + 5 * PrizeClassChance(sets[1], 0, false),
              1e-18);
  EXPECT_EQ(check.summary[6].seen, 1);
  EXPECT_NEAR(check.summary[6].expected, 5 * PrizeClassChance(sets[1], 6, false), 1e-15);
}

// Many wins in a row, across a change of rules and around draws that win nothing: every win is
// kept once, in the order of the draws, each with its own draw and class.
TEST(PrizeCheck, ALongRunOfWinsKeepsEveryOneInOrder) {
  std::vector<DatedDraw> draws;
  for (int i = 0; i < 700; ++i) {
    const bool wins = i % 7 != 3;
    draws.push_back({AddDays({2013, 8, 1}, i / 2),
                     wins ? Draw{1, 2, 3, 30, 31, 32} : Draw{1, 20, 30, 31, 32, 33},
                     {.bonus = 40}});
  }
  const DrawHistory history = DrawHistory::FromDatedDraws(draws);
  const PrizeCheck check =
      CheckTicketInClasses(history, *FindGame("canada-649"), {{1, 2, 3, 4, 5, 6}}, 0, 699);
  std::vector<int> expected;
  for (int i = 0; i < 700; ++i) {
    if (i % 7 != 3) expected.push_back(i);
  }
  std::vector<int> indices;
  for (const PrizeWin& win : check.wins) {
    indices.push_back(win.index);
    EXPECT_EQ(win.className, "3/6") << win.index;
    EXPECT_EQ(win.SharedNumbers(), (std::vector<int>{1, 2, 3})) << win.index;
  }
  EXPECT_EQ(indices, expected);
  EXPECT_EQ(check.draws, 700);
  EXPECT_EQ(check.summary[4].className, "3/6");
  EXPECT_EQ(check.summary[4].seen, 600);
}

TEST(PrizeCheck, DrawsBeforeTheFirstKnownRulesWinNothingAndAreCountedApart) {
  const std::vector<DatedDraw> draws = {
      {{1999, 11, 27}, {1, 2, 3, 4, 5, 6}, {.bonus = 7, .extra = 4}},
      {{2013, 5, 4}, {1, 2, 3, 40, 41, 42}, {.extra = 4}},
      {{2013, 5, 8}, {1, 2, 3, 40, 41, 42}, {.extra = 5}},
  };
  const DrawHistory history = DrawHistory::FromDatedDraws(draws);
  const PrizeCheck check =
      CheckTicketInClasses(history, *FindGame("germany-6aus49"), {{1, 2, 3, 4, 5, 6}, 4}, 0, 2);
  EXPECT_EQ(check.drawsWithoutRules, 1);
  EXPECT_EQ(check.draws, 2);
  ASSERT_EQ(check.wins.size(), 2U);
  EXPECT_EQ(check.wins[0].className, "Klasse 7 (3 + Superzahl)");
  EXPECT_EQ(check.wins[1].className, "Klasse 8 (3)");
}

}  // namespace
}  // namespace lotto::test
