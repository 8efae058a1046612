#pragma once
// The command line of lotto-report: a subcommand, its options and the options every subcommand
// shares (which history, where the output goes). Parsing checks what needs no history: the
// names, the whole-number values, the number and period ranges and which option a subcommand
// takes. Index ranges depend on the history and are checked once it is loaded
// (CheckIndexOptions). A failure is one line for standard error and exit code 2.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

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
  std::string historyFile;
  std::string outputFile;  // empty: standard output
  std::optional<int> number, period, index, from, to;
  std::string importFile;
  std::string recoverFile;                   // recover: the saved file to read the draws of
  bool newHistory = false;                   // import --new
  DateOrder dateOrder = DateOrder::Unknown;  // import --date-order dmy|mdy
  std::optional<ScreenStateId> screen;       // render: the screen, by its registry name
  bool wholeWindow = false;                  // render: the whole window with menu bar and buttons
  std::vector<int> ticket;                   // check: the six numbers
  bool summary = false;  // check: the counts of 3 to 6 shared numbers instead of the draws
  std::string hint;      // backtest: one hint by name; empty for all
};

// args without the program name.
std::variant<ReportOptions, ReportError> ParseReportOptions(const std::vector<std::string>& args);

// The ranges of --index, --from and --to for a history of totalDraws draws.
std::optional<ReportError> CheckIndexOptions(const ReportOptions& options, int totalDraws);

// What `lotto-report --help` and `lotto-report SUBCOMMAND --help` print.
std::string GeneralHelp();
std::string SubcommandHelp(Subcommand subcommand);

std::string_view SubcommandName(Subcommand subcommand);
std::string_view RenderScreenName(ScreenStateId screen);
std::vector<ScreenStateId> AllRenderScreens();

// The period range a subcommand or screen takes: 1 to 5 for the recent periods, 1 to 6 where
// the whole history is a period too.
int LastPeriodOf(const ReportOptions& options);

}  // namespace lotto
