// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of lotto-report: a subcommand, its options and the options every subcommand
// shares (which history, where the output goes), parsed by the one reader of the options table
// (report/option_table.h). Parsing checks what needs no history: the names, the whole-number
// values, the words the wheel's parsers read, the ranges that are fixed numbers and which option
// a subcommand takes. Ranges that depend on the history are checked once it is loaded
// (CheckIndexOptions). A failure is one line for standard error and exit code 2.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/civil_date.h"
#include "data/draw_file_reader.h"
#include "data/selection_state.h"

namespace lotto {

inline constexpr const char* kReportProgram = "lotto-report";

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitDataError = 1;
inline constexpr int kExitUsageError = 2;

struct ReportError {
  int exitCode = kExitUsageError;
  std::string message;  // one line, without the program name
};

inline ReportError DataError(std::string message) {
  return ReportError{kExitDataError, std::move(message)};
}

enum class Subcommand {
  Frequency,
  Regression,
  Conjunction,
  Overdue,
  Skipping,
  Chart,
  Trend,
  Dates,
  Export,
  Changes,
  Import,
  Render,
  Check,
  Randomness,
  Backtest,
  Recover,
  Wheel,
  Game,
};

enum class HistorySource {
  Saved,    // the user's saved history when there is one, else the built-in one
  File,     // --history FILE
  Builtin,  // --builtin
};

struct ReportOptions {
  std::optional<Subcommand> subcommand;  // none: the general help
  bool help = false;
  bool version = false;  // --version: the program's version, nothing else
  HistorySource source = HistorySource::Saved;
  bool builtin = false;  // --builtin, as given; the source says which history
  std::string historyFile;
  std::string outputFile;  // empty: standard output
  std::optional<int> number, period, index, from, to;
  std::string importFile;
  std::string recoverFile;              // recover: the saved file to read the draws of
  bool newHistory = false;              // import --new
  std::string dateOrder;                // import --date-order: "dmy", "mdy" or empty
  std::optional<ScreenStateId> screen;  // render: the screen, by its registry name
  bool wholeWindow = false;             // render: the whole window with menu bar and buttons
  std::vector<int> ticket;              // check: the six numbers
  std::optional<int> extra;             // check --extra: the ticket's digit, 0 to 9
  std::string game;                     // import --new --game: the new history's game
  std::string gameName;                 // game: the game to set; empty shows the history's
  bool summary = false;  // check: the counts of 3 to 6 shared numbers instead of the draws
  std::string hint;      // backtest: one hint by name; empty for all
  // randomness: how many fair histories are simulated for the p-values.
  std::optional<int> simulations;
  std::optional<CivilDate> after;  // backtest: score only the draws after this day
  // wheel: the words as given, each checked by its parser in analysis/wheel/wheel_guarantee.h;
  // --seed is randomness's too (a whole number 0 to 2^64 - 1).
  std::string wheelNumbers, wheelGuarantee, wheelSeconds, seedText;
  std::string wheelCheckFile;  // wheel --check: the player's file of tickets
  bool past = false;           // wheel --past: what the tickets would have won
};

// args without the program name.
std::variant<ReportOptions, ReportError> ParseReportOptions(const std::vector<std::string>& args);

// The ranges that depend on the history (--index, --from and --to) for a history of totalDraws
// draws, and whether the subcommand has the draws it needs.
std::optional<ReportError> CheckIndexOptions(const ReportOptions& options, int totalDraws);

// The options with every whole number the subcommand takes and was not given set to its default.
ReportOptions WithDefaults(const ReportOptions& options, int totalDraws);

// How import reads dates with slashes: --date-order dmy or mdy, Unknown without it.
DateOrder ImportDateOrder(const ReportOptions& options);

std::string_view SubcommandName(Subcommand subcommand);
std::string_view RenderScreenName(ScreenStateId screen);
std::vector<ScreenStateId> AllRenderScreens();

}  // namespace lotto
