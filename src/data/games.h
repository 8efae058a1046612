// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The games whose draws the program knows how to check: for each, the rule sets its history
// spans, each holding from a date on (until the next set's date), with what a draw holds beside
// its six numbers and the prize classes a ticket can win. A class is named by what the ticket
// must match: how many of the six numbers, and whether the bonus number (drawn from the 43 balls
// left) and the extra digit (drawn 0 to 9, matched against a digit of the ticket) must match,
// must not, or do not count. The classes of a set are listed from the highest down, and a ticket
// wins the first whose terms it meets.
//
// This is data only, each set citing the game's published terms it was taken from; the ticket
// check in analysis/ reads it. A date before a game's first known set has no rules here: such a
// draw is checked by matched numbers alone.

#include <span>
#include <string_view>

#include "data/civil_date.h"

namespace lotto {

// Whether a class needs the bonus number or the extra digit to match.
enum class MatchNeed {
  Either,  // does not count for the class
  Match,
  Miss,
};

struct PrizeClassRule {
  int matched = 0;  // how many of the ticket's six numbers are among the six drawn
  MatchNeed bonus = MatchNeed::Either;
  MatchNeed extra = MatchNeed::Either;
  std::string_view name;
};

struct GameRuleSet {
  CivilDate from;     // the first draw date the set holds for
  bool drawsBonus;    // a bonus number is drawn from the balls left
  bool matchesExtra;  // a digit of the ticket is matched against a drawn digit 0 to 9
  std::span<const PrizeClassRule> classes;  // highest first
  std::string_view source;                  // where the terms were published
};

struct Game {
  std::string_view name;                  // as the command line and the store name it
  std::string_view title;                 // as the user reads it
  std::span<const GameRuleSet> ruleSets;  // oldest first
};

inline constexpr std::string_view kPlainGame = "plain";

// Every game, the plain one first.
std::span<const Game> Games();
// The game of that name (exactly as listed), or nullptr.
const Game* FindGame(std::string_view name);
// The rules in force for a draw on that date, or nullptr before the game's first known set
// (always nullptr for the plain game).
const GameRuleSet* RulesOn(const Game& game, const CivilDate& date);
// The class a ticket wins under the rules (an index into rules.classes), or -1 for none.
int PrizeClassOf(const GameRuleSet& rules, int matched, bool bonusMatched, bool extraMatched);

}  // namespace lotto
