// SPDX-License-Identifier: GPL-3.0-or-later
// The table of games: which rule set holds on a date, and which class a ticket's matches give.
#include "data/games.h"

#include <gtest/gtest.h>

#include <string>

namespace lotto::test {
namespace {

TEST(Games, TheRulesOnADateAreTheLatestSetFromItOrNoneBeforeTheFirst) {
  struct Row {
    std::string game;
    CivilDate date;
    int set;  // index into the game's sets; -1 for none
  };
  const Row rows[] = {
      {"plain", {2000, 1, 1}, -1},         {"canada-649", {1982, 6, 11}, -1},
      {"canada-649", {1982, 6, 12}, 0},    {"canada-649", {2013, 9, 14}, 0},
      {"canada-649", {2013, 9, 18}, 1},    {"germany-6aus49", {1999, 11, 30}, -1},
      {"germany-6aus49", {2013, 5, 1}, 0}, {"germany-6aus49", {2013, 5, 4}, 1},
      {"uk-lotto", {2015, 10, 7}, 0},      {"uk-lotto", {2015, 10, 10}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.game + " " + std::to_string(row.date.year));
    const Game* game = FindGame(row.game);
    ASSERT_NE(game, nullptr);
    const GameRuleSet* rules = RulesOn(*game, row.date);
    if (row.set < 0) {
      EXPECT_EQ(rules, nullptr);
    } else {
      EXPECT_EQ(rules, &game->ruleSets[static_cast<std::size_t>(row.set)]);
    }
  }
  EXPECT_EQ(FindGame("Canada-649"), nullptr);
  // Past its years of six of 49 the British game has no classes.
  EXPECT_TRUE(RulesOn(*FindGame("uk-lotto"), {2016, 1, 2})->classes.empty());
}

TEST(Games, AClassIsTheFirstWhoseTermsTheTicketMeets) {
  struct Row {
    std::string game;
    int set;
    int matched;
    bool bonus;
    bool extra;
    std::string className;  // empty: none
  };
  const Row rows[] = {
      {"germany-6aus49", 0, 6, false, true, "Klasse 1 (6 + Superzahl)"},
      {"germany-6aus49", 0, 6, true, false, "Klasse 2 (6)"},
      {"germany-6aus49", 0, 5, true, true, "Klasse 3 (5 + Zusatzzahl)"},
      {"germany-6aus49", 0, 5, false, true, "Klasse 4 (5)"},
      {"germany-6aus49", 0, 2, true, true, ""},
      {"germany-6aus49", 1, 5, true, true, "Klasse 3 (5 + Superzahl)"},
      {"germany-6aus49", 1, 2, false, true, "Klasse 9 (2 + Superzahl)"},
      {"germany-6aus49", 1, 2, true, false, ""},
      {"uk-lotto", 0, 5, true, false, "Match 5 + Bonus"},
      {"uk-lotto", 0, 2, true, false, ""},
      {"poland-lotto", 0, 3, true, true, "IV stopień (3)"},
      {"czech-sportka", 0, 5, true, false, "2. pořadí (5 + dodatkové číslo)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.game + " " + std::to_string(row.matched));
    const GameRuleSet& rules = FindGame(row.game)->ruleSets[static_cast<std::size_t>(row.set)];
    const int won = PrizeClassOf(rules, row.matched, row.bonus, row.extra);
    EXPECT_EQ(
        won < 0 ? std::string() : std::string(rules.classes[static_cast<std::size_t>(won)].name),
        row.className);
  }
}

}  // namespace
}  // namespace lotto::test
