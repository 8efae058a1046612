// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/prize_check.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>

#include "analysis/combinatorics.h"

namespace lotto {
namespace {

constexpr int kBallsLeft = kHighestNumber - kNumbersPerDraw;  // 43, the bonus's pool
constexpr double kDigitChance = 0.1;

std::uint64_t MaskOf(const Draw& draw) {
  std::uint64_t mask = 0;
  for (const auto number : draw) mask |= std::uint64_t{number < 64} << (number & 63U);
  return mask;
}

std::int64_t PayoutOf(const DrawHistory& history, int index, int classNumber) {
  if (history.Payouts().empty()) return ClassPayout::kUnknown;
  for (const ClassPayout& payout : history.PayoutsOf(index)) {
    if (payout.prizeClass == classNumber) return payout.payoutCents;
  }
  return ClassPayout::kUnknown;
}

// The summary rows of a rule set's classes, found by name so that a class two sets share (and
// name alike) is one row.
ClassSummary& SummaryRow(std::vector<ClassSummary>& summary, std::string_view name) {
  for (ClassSummary& row : summary) {
    if (row.className == name) return row;
  }
  summary.push_back(ClassSummary{name, 0, 0.0});
  return summary.back();
}

struct DrawOutcome {
  std::uint64_t shared = 0;
  bool bonusMatched = false;
  bool extraMatched = false;
};

DrawOutcome OutcomeOf(const DrawHistory& history, int index, std::uint64_t ticketMask,
                      const PrizeTicket& ticket) {
  DrawOutcome outcome;
  outcome.shared = MaskOf(history.ArchiveDraw(index)) & ticketMask;
  const DrawExtras extras = history.ExtrasOf(index);
  outcome.bonusMatched = extras.HasBonus() && ((ticketMask >> extras.bonus) & 1U) != 0;
  outcome.extraMatched = extras.HasExtra() && ticket.extraDigit == extras.extra;
  return outcome;
}

}  // namespace

std::vector<int> PrizeWin::SharedNumbers() const {
  std::vector<int> numbers;
  for (std::uint64_t mask = shared; mask != 0; mask &= mask - 1) {
    numbers.push_back(std::countr_zero(mask));
  }
  return numbers;
}

double PrizeClassChance(const GameRuleSet& rules, int classIndex, bool ticketHasDigit) {
  double chance = 0.0;
  for (int matched = 0; matched <= kNumbersPerDraw; ++matched) {
    const double numbers = HypergeometricShared(matched);
    const double bonus = rules.drawsBonus ? double(kNumbersPerDraw - matched) / kBallsLeft : 0.0;
    const double digit = rules.matchesExtra && ticketHasDigit ? kDigitChance : 0.0;
    for (const bool bonusMatched : {false, true}) {
      for (const bool extraMatched : {false, true}) {
        const double part =
            numbers * (bonusMatched ? bonus : 1.0 - bonus) * (extraMatched ? digit : 1.0 - digit);
        if (part > 0.0 && PrizeClassOf(rules, matched, bonusMatched, extraMatched) == classIndex) {
          chance += part;
        }
      }
    }
  }
  return chance;
}

namespace {

// The rule sets of a game as stretches of day numbers, so that the walk over the draws, whose
// dates never fall back, moves to the next set with one comparison a draw; and for the set in
// force the class of every (matched, bonus, extra digit) outcome in a table.
class RulesByDay {
 public:
  explicit RulesByDay(const Game& game) : game_(game) { NextBoundary(); }

  // The rules for a draw on the day, for days that never fall back between calls.
  const GameRuleSet* At(std::int32_t day) {
    while (std::int64_t{day} >= nextDay_) {
      current_ = &game_.ruleSets[next_];
      ++next_;
      NextBoundary();
      FillClassTable();
    }
    return current_;
  }

  // The class of an outcome under the rules At() last gave, or -1.
  int ClassOf(int matched, bool bonus, bool extra) const {
    return classes_[static_cast<std::size_t>(matched * 4 + (bonus ? 2 : 0) + (extra ? 1 : 0))];
  }
  // The first date of the next set, before which the rules At() last gave hold; nullptr when
  // they hold from then on.
  const CivilDate* EndDate() const {
    return next_ < game_.ruleSets.size() ? &game_.ruleSets[next_].from : nullptr;
  }

 private:
  void NextBoundary() {
    nextDay_ = next_ < game_.ruleSets.size() ? DayNumber(game_.ruleSets[next_].from)
                                             : std::numeric_limits<std::int64_t>::max();
  }
  void FillClassTable() {
    for (int matched = 0; matched <= kNumbersPerDraw; ++matched) {
      for (int outcome = 0; outcome < 4; ++outcome) {
        classes_[static_cast<std::size_t>(matched * 4 + outcome)] =
            PrizeClassOf(*current_, matched, (outcome & 2) != 0, (outcome & 1) != 0);
      }
    }
  }

  const Game& game_;
  const GameRuleSet* current_ = nullptr;
  std::size_t next_ = 0;
  std::int64_t nextDay_ = 0;
  std::array<int, (kNumbersPerDraw + 1) * 4> classes_{};
};

void AddExpected(PrizeCheck& check, const GameRuleSet& rules, int draws, bool hasDigit) {
  for (std::size_t i = 0; i < rules.classes.size(); ++i) {
    SummaryRow(check.summary, rules.classes[i].name).expected +=
        draws * PrizeClassChance(rules, static_cast<int>(i), hasDigit);
  }
}

// The shared numbers counted without a call: the machines the package is built for may lack
// the popcount instruction, and a mask of the ticket's numbers has at most six bits.
int SharedCount(std::uint64_t mask) {
  mask -= (mask >> 1) & 0x5555555555555555ULL;
  mask = (mask & 0x3333333333333333ULL) + ((mask >> 2) & 0x3333333333333333ULL);
  mask = (mask + (mask >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((mask * 0x0101010101010101ULL) >> 56);
}

// A draw's class as the walk finds it, kept only when it is a win.
struct Hit {
  int index = 0;
  int won = -1;
  std::uint64_t shared = 0;
};

// The draws from `index` to `end` (excluded), all under the rules the table gave, checked: each
// win added in order and counted in its class's summary row. Every draw's outcome is written to
// the next slot and the slot kept only for a win, so that the wins (about one draw in seven)
// are no branch to predict.
void CheckStretch(const DrawHistory& history, const GameRuleSet& rules, const RulesByDay& table,
                  const PrizeTicket& ticket, int index, int end, PrizeCheck& check) {
  const std::uint64_t ticketMask = TicketMask(ticket.numbers);
  std::vector<int> seen(rules.classes.size(), 0);  // by class index, counted as the wins are kept
  constexpr std::size_t kBlock = 256;
  std::array<Hit, kBlock> hits;
  std::size_t held = 0;
  const auto keepHits = [&] {
    for (std::size_t i = 0; i < held; ++i) {
      const Hit& hit = hits[i];
      ++seen[static_cast<std::size_t>(hit.won)];
      check.wins.push_back(PrizeWin{hit.index, hit.shared,
                                    rules.classes[static_cast<std::size_t>(hit.won)].name,
                                    hit.won + 1, PayoutOf(history, hit.index, hit.won + 1)});
    }
    held = 0;
  };
  for (; index < end; ++index) {
    const DrawOutcome outcome = OutcomeOf(history, index, ticketMask, ticket);
    const int won =
        table.ClassOf(SharedCount(outcome.shared), outcome.bonusMatched, outcome.extraMatched);
    hits[held] = Hit{index, won, outcome.shared};
    held += won >= 0 ? 1 : 0;
    if (held == kBlock) keepHits();
  }
  keepHits();
  for (std::size_t i = 0; i < rules.classes.size(); ++i) {
    SummaryRow(check.summary, rules.classes[i].name).seen += seen[i];
  }
}

}  // namespace

PrizeCheck CheckTicketInClasses(const DrawHistory& history, const Game& game,
                                const PrizeTicket& ticket, int from, int to) {
  PrizeCheck check;
  const bool hasDigit = ticket.extraDigit != kNoTicketDigit;
  RulesByDay rulesByDay(game);
  const int first = std::max(from, 0);
  const int last = std::min(to, history.TotalDraws() - 1);
  for (int index = first; index <= last;) {
    const GameRuleSet* rules = rulesByDay.At(history.DayOf(index));
    if (rules == nullptr || rules->classes.empty()) {
      ++check.drawsWithoutRules;
      ++index;
      continue;
    }
    for (const PrizeClassRule& rule : rules->classes) SummaryRow(check.summary, rule.name);
    // The stretch ends before the first draw under the next set (dates never fall back).
    const CivilDate* endDate = rulesByDay.EndDate();
    const int end =
        endDate == nullptr ? last + 1 : std::min(last + 1, history.FirstDrawOnOrAfter(*endDate));
    CheckStretch(history, *rules, rulesByDay, ticket, index, end, check);
    AddExpected(check, *rules, end - index, hasDigit);
    index = end;
  }
  check.draws = std::max(last - first + 1, 0) - check.drawsWithoutRules;
  return check;
}

}  // namespace lotto
