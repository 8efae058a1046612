// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check of one ticket against a stretch of the history in its game's prize classes: every
// draw whose numbers, bonus number and extra digit give the ticket a class under the rules in
// force on the draw's date, with the payout the game's file gave for that class, and for each
// class how many draws gave it against how many fair draws give. The rules come from the table
// of games (data/games.h); a draw dated before the game's first known rule set, or under a set
// whose classes are not known, is counted apart and wins nothing here.
//
// The chance of a class under fair draws is exact: k of the ticket's numbers among the six drawn
// with chance C(6, k) C(43, 6 - k) / C(49, 6); the bonus number, drawn from the 43 balls left,
// one of the ticket's other 6 - k numbers with chance (6 - k) / 43; the extra digit the
// ticket's with chance 1 / 10, independently of the balls.

#include <cstdint>
#include <string_view>
#include <vector>

#include "analysis/ticket_check.h"
#include "data/draw_history.h"
#include "data/games.h"

namespace lotto {

inline constexpr int kNoTicketDigit = -1;

struct PrizeTicket {
  Ticket numbers{};
  int extraDigit = kNoTicketDigit;  // 0 to 9, where the game matches one
};

struct PrizeWin {
  int index = 0;             // archive index of the draw
  std::uint64_t shared = 0;  // bit n for each shared number n
  std::string_view className;
  int classNumber = 0;  // the class's place in its rule set, 1 = the highest
  std::int64_t payoutCents = ClassPayout::kUnknown;  // as the game's file gave it

  std::vector<int> SharedNumbers() const;  // ascending
};

struct ClassSummary {
  std::string_view className;
  int seen = 0;
  double expected = 0.0;  // the sum over the draws checked of the class's chance
};

struct PrizeCheck {
  int draws = 0;              // draws checked under known rules
  int drawsWithoutRules = 0;  // draws of the stretch no known rule set covers
  std::vector<PrizeWin> wins;
  std::vector<ClassSummary> summary;  // every class of the sets met, highest first per set
};

// The exact chance that a fair draw gives a ticket the class (an index into rules.classes). A
// ticket without a digit never matches the extra digit.
double PrizeClassChance(const GameRuleSet& rules, int classIndex, bool ticketHasDigit);

// The draws from..to (archive indices, both included; clamped to the archive) against a valid
// ticket under the game's rules.
PrizeCheck CheckTicketInClasses(const DrawHistory& history, const Game& game,
                                const PrizeTicket& ticket, int from, int to);

}  // namespace lotto
