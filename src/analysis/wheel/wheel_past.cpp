// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/wheel/wheel_past.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "analysis/prize_check.h"

namespace lotto::wheel {
namespace {

// The plain game has no rule sets in the table of games: its classes here are the matched
// numbers a ticket check counts, from the earliest date a history may hold.
constexpr std::array kPlainClasses = {
    PrizeClassRule{6, MatchNeed::Either, MatchNeed::Either, "6 numbers"},
    PrizeClassRule{5, MatchNeed::Either, MatchNeed::Either, "5 numbers"},
    PrizeClassRule{4, MatchNeed::Either, MatchNeed::Either, "4 numbers"},
    PrizeClassRule{3, MatchNeed::Either, MatchNeed::Either, "3 numbers"},
};
constexpr std::array kPlainSets = {
    GameRuleSet{kEarliestDate, false, false, kPlainClasses, "6, 5, 4 or 3 numbers matched"},
};
constexpr Game kPlainWithClasses{kPlainGame, "numbers matched only", kPlainSets};

// The row of a class by name, so that a class two rule sets share is one row.
std::size_t RowOf(std::vector<PastClass>& rows, std::string_view name) {
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].name == name) return i;
  }
  rows.push_back(PastClass{std::string(name)});
  return rows.size() - 1;
}

// The chance that at least one of `tickets` independent random tickets wins, each with chance
// `chance`; expm1 and log1p keep the tiny chances of the high classes exact.
double AnyOf(double chance, std::size_t tickets) {
  if (chance >= 1.0) return 1.0;
  return -std::expm1(static_cast<double>(tickets) * std::log1p(-chance));
}

// The expectations, rule set by rule set over the draws each one covers.
void AddExpectations(const DrawHistory& history, const Game& game, std::size_t tickets,
                     PastWins& past) {
  for (std::size_t set = 0; set < game.ruleSets.size(); ++set) {
    const GameRuleSet& rules = game.ruleSets[set];
    const int first = history.FirstDrawOnOrAfter(rules.from);
    const int end = set + 1 < game.ruleSets.size()
                        ? history.FirstDrawOnOrAfter(game.ruleSets[set + 1].from)
                        : history.TotalDraws();
    const int draws = std::max(end - first, 0);
    if (rules.classes.empty() || draws == 0) continue;
    past.draws += draws;
    double anyChance = 0.0;
    for (std::size_t i = 0; i < rules.classes.size(); ++i) {
      const double chance = PrizeClassChance(rules, static_cast<int>(i), false);
      PastClass& row = past.classes[RowOf(past.classes, rules.classes[i].name)];
      row.expectedWins += draws * static_cast<double>(tickets) * chance;
      row.expectedDrawsWon += draws * AnyOf(chance, tickets);
      anyChance += chance;
    }
    past.any.expectedWins += draws * static_cast<double>(tickets) * anyChance;
    past.any.expectedDrawsWon += draws * AnyOf(anyChance, tickets);
  }
}

}  // namespace

const Game& PastGame(const DrawHistory& history) {
  if (history.Game().empty() || history.Game() == kPlainGame) return kPlainWithClasses;
  const Game* game = FindGame(history.Game());
  return game != nullptr ? *game : kPlainWithClasses;
}

PastWins WheelPastWins(const DrawHistory& history, const std::vector<Ticket>& tickets) {
  const Game& game = PastGame(history);
  PastWins past;
  past.gameTitle = game.title;
  past.any.name = std::string(kAnyClass);
  const int last = history.TotalDraws() - 1;
  // Bit i for each class row a draw was won in; the classes of the sets are few.
  std::vector<std::uint32_t> wonIn(static_cast<std::size_t>(std::max(last + 1, 0)), 0);
  for (const Ticket& ticket : tickets) {
    const PrizeCheck check = CheckTicketInClasses(history, game, PrizeTicket{ticket}, 0, last);
    for (const ClassSummary& summary : check.summary) RowOf(past.classes, summary.className);
    for (const PrizeWin& win : check.wins) {
      const std::size_t row = RowOf(past.classes, win.className);
      ++past.classes[row].wins;
      ++past.any.wins;
      wonIn[static_cast<std::size_t>(win.index)] |= std::uint32_t{1} << (row & 31U);
    }
  }
  for (const std::uint32_t classes : wonIn) {
    if (classes == 0) continue;
    ++past.any.drawsWon;
    for (std::size_t row = 0; row < past.classes.size() && row < 32; ++row) {
      if (((classes >> row) & 1U) != 0) ++past.classes[row].drawsWon;
    }
  }
  AddExpectations(history, game, tickets.size(), past);
  past.drawsWithoutRules = history.TotalDraws() - past.draws;
  return past;
}

}  // namespace lotto::wheel
