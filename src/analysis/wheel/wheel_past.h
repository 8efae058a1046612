// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a wheel's tickets would have won over the draws of a history, in the prize classes of
// the history's game (data/games.h; the plain game counts 6, 5, 4 and 3 matched numbers), beside
// what as many random tickets win on average over the same draws. Each ticket is checked with
// CheckTicketInClasses, so a class is won as the ticket check wins it.
//
// The expectations are for N tickets chosen at random, each independently of the others: the
// wins of a class N x p summed over the draws, p the class's chance a draw under the rules in
// force on the draw's date; and the draws with at least one win of the class 1 - (1 - p)^N
// summed over the draws. The row for any class has the chance of any class for p. A wheel's
// tickets are not independent, so its draws with a win differ from that expectation, while its
// wins on average do not: each of its tickets wins a class as often as any ticket does.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/ticket_check.h"
#include "data/draw_history.h"
#include "data/games.h"

namespace lotto::wheel {

inline constexpr std::string_view kAnyClass = "any class";

struct PastClass {
  std::string name;  // the class's name in its game, or kAnyClass
  std::uint64_t wins = 0;
  double expectedWins = 0.0;
  int drawsWon = 0;  // draws in which at least one ticket won the class
  double expectedDrawsWon = 0.0;
};

struct PastWins {
  std::string_view gameTitle;      // "numbers matched only" for the plain game
  int draws = 0;                   // the draws checked under known rules
  int drawsWithoutRules = 0;       // draws of the history no known rule set of the game covers
  std::vector<PastClass> classes;  // the classes of the game's sets met, highest first
  PastClass any;                   // any class at all
};

// The game the history names, or the plain game (matched numbers, 6 to 3) for an empty name or
// one the table of games does not hold.
const Game& PastGame(const DrawHistory& history);

// Every draw of the history against the tickets (tickets without an extra digit).
PastWins WheelPastWins(const DrawHistory& history, const std::vector<Ticket>& tickets);

}  // namespace lotto::wheel
