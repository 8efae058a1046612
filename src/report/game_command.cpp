// SPDX-License-Identifier: GPL-3.0-or-later
// lotto-report game and check: the history's game shown or set, and a ticket checked in it.
#include "report/game_command.h"

#include <algorithm>

#include "analysis/prize_check.h"
#include "analysis/ticket_check.h"
#include "data/games.h"
#include "report/analysis_tables.h"
#include "report/import_command.h"
#include "report/prize_tables.h"

namespace lotto {
namespace {

bool IsPlain(std::string_view game) { return game.empty() || game == kPlainGame; }

// "canada-649 (Canada's Lotto 6/49)".
std::string GameLine(std::string_view name) {
  if (IsPlain(name)) name = kPlainGame;
  const Game* game = FindGame(name);
  return std::string(name) + " (" +
         (game != nullptr ? std::string(game->title) : "a game this version does not know") + ")";
}

std::string KnownGames() {
  std::string names;
  for (const Game& game : Games()) {
    if (!names.empty()) names += ", ";
    names += game.name;
  }
  return names;
}

bool MatchesExtra(const Game& game) {
  return std::any_of(game.ruleSets.begin(), game.ruleSets.end(),
                     [](const GameRuleSet& rules) { return rules.matchesExtra; });
}

int CheckPlain(const ReportEnvironment& environment, const ReportOptions& options,
               const DrawHistory& history, const Ticket& ticket) {
  if (options.extra) {
    return ReportFailure(environment,
                         DataError("--extra: the history's game is plain, which matches no extra "
                                   "digit; lotto-report game NAME sets the game that draws one"));
  }
  const TicketCheck check =
      CheckTicket(history.Archive(), ticket, options.from.value(), options.to.value());
  return EmitTable(environment, options,
                   options.summary ? CheckSummaryTable(check) : CheckTable(history, check));
}

}  // namespace

int RunGameCommand(const ReportEnvironment& environment, const ReportOptions& options,
                   ReportHistory& loaded) {
  const std::string before = GameLine(loaded.history.Game());
  if (options.gameName.empty()) {
    environment.out << before << "\n";
    return kExitSuccess;
  }
  if (!loaded.fromFile || !loaded.store) {
    return ReportFailure(environment,
                         DataError("there is no saved history whose game could be set; "
                                   "lotto-report import --new FILE starts one"));
  }
  HistoryStore& store = *loaded.store;
  auto saved = store.SaveGame(loaded.history, options.gameName);
  if (!saved && !ChangeIsInFile(saved.Error())) {
    return ReportFailure(
        environment, DataError("the game could not be saved to " + store.File().string() + ": " +
                               saved.Error().reason + "; nothing was changed"));
  }
  if (saved && saved.Value() == SaveOutcome::Unchanged) {
    environment.out << "The history's game is " << before << " already; nothing was changed.\n";
    return kExitSuccess;
  }
  environment.out << "The history's game is now " << GameLine(options.gameName) << "; it was "
                  << before << ". The change log lists changed draws only, so it does not show "
                  << "this change.\n";
  if (!saved) {
    return ReportFailure(environment, DataError("the game is in " + store.File().string() +
                                                ", but " + saved.Error().reason));
  }
  return kExitSuccess;
}

int RunCheckCommand(const ReportEnvironment& environment, const ReportOptions& options,
                    const DrawHistory& history) {
  Ticket ticket{};
  std::copy(options.ticket.begin(), options.ticket.end(), ticket.begin());
  if (IsPlain(history.Game())) return CheckPlain(environment, options, history, ticket);
  const Game* game = FindGame(history.Game());
  if (game == nullptr) {
    return ReportFailure(
        environment,
        DataError("the history's game \"" + history.Game() + "\" is not one this version knows (" +
                  KnownGames() + "); lotto-report game NAME sets one"));
  }
  const bool digit = MatchesExtra(*game);
  if (options.extra && !digit) {
    return ReportFailure(environment, DataError("--extra: the history's game " +
                                                GameLine(game->name) + " matches no extra digit"));
  }
  const PrizeCheck check =
      CheckTicketInClasses(history, *game, {ticket, options.extra.value_or(kNoTicketDigit)},
                           options.from.value(), options.to.value());
  const int written =
      EmitTable(environment, options,
                options.summary ? PrizeSummaryTable(check) : PrizeCheckTable(history, check));
  if (written != kExitSuccess) return written;
  if (digit && !options.extra) {
    environment.err << kReportProgram << ": note: " << game->name
                    << " matches an extra digit; without --extra D no class that needs it "
                       "was won\n";
  }
  if (check.drawsWithoutRules > 0) {
    environment.err << kReportProgram
                    << ": note: " << DrawCount(static_cast<std::size_t>(check.drawsWithoutRules))
                    << " of those checked " << (check.drawsWithoutRules == 1 ? "is" : "are")
                    << " dated before the first rules known for " << game->name
                    << " and won nothing here\n";
  }
  return kExitSuccess;
}

}  // namespace lotto
