// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// lotto-report's command line as data. Every option once: its names, the kind of value it takes,
// the field of ReportOptions its value goes to. Every subcommand once: its operand, what it
// requires of the history and the output, the options it takes (each with its range, its default
// and its help line) and its help text. render's screens take the options their rows in the
// screen registry name, each with the screen's own range. One parser (report_options.cpp), the
// help (report_help.cpp) and the bash completion (report_completion.cpp) read these tables; the
// manual page is tested against them.
//
// A new option is a value of OptionId, its row in the option table with the field of
// ReportOptions its value goes to, and an OptionUse in each subcommand that takes it. A new
// subcommand is a value of Subcommand, its row in the subcommand table, its case where the report
// runs it and its entry in the manual page (a test holds the page to the table). A new kind of
// value (a list of numbers, a date) is a value of ValueKind, its alternative of OptionField and
// its case in the parser, the help and the completion, whose switches the compiler names.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "report/report_options.h"

namespace lotto {

enum class ValueKind {
  None,         // a flag: --window
  File,         // a file name: --history FILE
  WholeNumber,  // a whole number within the range of the subcommand or screen: --number N
  Choice,       // one of a list of words: --date-order dmy|mdy
  Date,         // a day, in the forms a draw file writes it: --after 2013-09-18
  Word,         // a word its own parser checks: --numbers 1-12,15, --guarantee 3if6
};

enum class OptionId {
  History,
  Builtin,
  Output,
  Help,
  Version,
  New,
  DateOrder,
  Window,
  Summary,
  Hint,
  Number,
  Period,
  Index,
  From,
  To,
  Simulations,
  After,
  Numbers,
  Guarantee,
  Seconds,
  Seed,
  CheckWheel,
  Past,
  Game,
  Extra,
};

// Where an option's value goes: a flag's bool, a file name or word, a whole number, a day.
using OptionField =
    std::variant<bool ReportOptions::*, std::string ReportOptions::*,
                 std::optional<int> ReportOptions::*, std::optional<CivilDate> ReportOptions::*>;

// The words a Choice takes, and what a line that gives none of them is told.
struct ChoiceWords {
  std::vector<std::string_view> (*words)() = nullptr;
  std::string_view needs{};        // without a value: "--date-order needs " this
  std::string_view refusal{};      // another word: "--date-order: \"ymd\" " this
  bool refusalListsWords = false;  // the words follow the refusal, separated by commas
};

// How a Word is checked, and what a line that gives none is told.
struct WordValue {
  std::string (*problem)(std::string_view word) = nullptr;  // the one-line fault; empty: none
  std::string_view needs{};  // without a value: "--numbers needs " this
};

struct OptionSpec {
  OptionId id{};
  std::string_view name{};   // as the help writes it: "--history", "-o"
  std::string_view alias{};  // another name for the same option: "--output", "-h"
  ValueKind kind = ValueKind::None;
  std::string_view valueName{};  // in a usage line: "FILE", "N"; empty where the range shows
  OptionField field{};
  std::string_view help{};     // an option every subcommand takes: its help line
  bool shared = false;         // every subcommand takes it
  bool wholeWordOnly = false;  // only the word itself: "--help=x" is not --help
  std::string_view group{};    // the options of a group exclude each other and a second of each
  const ChoiceWords* choices = nullptr;
  const WordValue* word = nullptr;
};

// Where an end of a range lies: a number, or a draw of the history, known once it is loaded.
enum class Anchor {
  Value,       // the offset alone
  LatestDraw,  // the latest draw's index plus the offset
  NextDraw,    // the next draw's index (the number of draws) plus the offset
  FromOption,  // the value of --from, or its default
};

struct Bound {
  Anchor anchor = Anchor::Value;
  int offset = 0;
};

constexpr Bound At(int value) { return {Anchor::Value, value}; }
constexpr Bound LatestDraw() { return {Anchor::LatestDraw, 0}; }
constexpr Bound NextDraw(int offset = 0) { return {Anchor::NextDraw, offset}; }
constexpr Bound FromOption() { return {Anchor::FromOption, 0}; }

struct ValueRange {
  Bound first{};
  Bound last{};
  std::string_view text{};  // the help's words for it where its ends do not say it well

  constexpr bool IsFixed() const {
    return first.anchor == Anchor::Value && last.anchor == Anchor::Value;
  }
};

// An option as one subcommand (or render's screen) takes it.
struct OptionUse {
  OptionId option{};
  std::string_view help{};           // what the value means here
  ValueRange range{};                // a whole number: the values allowed
  std::optional<Bound> byDefault{};  // a whole number: its value when it is not given
  std::string_view valueName{};      // in the usage line, where it is not the option's own
  bool required = false;             // the subcommand needs it; the usage line shows it bare
};

enum class OperandKind {
  None,
  File,           // one file name
  Screen,         // a screen, by its name in the screen registry
  TicketNumbers,  // the six numbers of a ticket
  GameName,       // a game's name from the table of games, or none
};

struct Operand {
  OperandKind kind = OperandKind::None;
  std::string_view name{};                     // in the usage line: "FILE", "SCREEN"
  std::string ReportOptions::*file = nullptr;  // File: where the name goes
  bool afterOptions = false;                   // the usage line writes it after the options
};

// What a subcommand asks of its line besides its options, checked in the order listed.
enum class Rule {
  Operand,     // its operand is given
  Output,      // -o is given; the text is the file's name in the usage line
  NoOutput,    // -o is refused; the text says why
  NoBuiltin,   // --builtin is refused; the text says why
  OwnFile,     // --history and --builtin are refused; the text says what it reads instead
  Excludes,    // the option is refused beside the other one; the text says why
  NeedsOther,  // the option is refused without the other one; the text says why
};

struct Requirement {
  Rule rule{};
  std::string_view text{};
  OptionId option{};  // Excludes, NeedsOther: the option given
  OptionId other{};   // and the one it is refused with, or without
};

struct SubcommandSpec {
  Subcommand id{};
  std::string_view name{};
  Operand operand{};
  std::span<const Requirement> rules{};
  std::span<const OptionUse> options{};  // in the order of the usage line
  // render: each screen takes those of the options its registry row names, in its own range.
  bool optionsByScreen = false;
  int fewestDraws = 0;      // a history of fewer draws is a data error
  std::string_view text{};  // the help after the usage line
};

struct ExitCodeSpec {
  int code{};
  std::string_view meaning{};
};

std::span<const OptionSpec> ReportOptionSpecs();
const OptionSpec& SpecOf(OptionId option);
// The option of that name or alias, or null.
const OptionSpec* OptionNamed(std::string_view name);

std::span<const SubcommandSpec> ReportSubcommands();
const SubcommandSpec& SpecOf(Subcommand subcommand);
const SubcommandSpec* SubcommandNamed(std::string_view name);

// The options a subcommand takes; for render with a screen, those of the screen with its ranges.
std::vector<OptionUse> OptionUsesOf(const SubcommandSpec& subcommand,
                                    std::optional<ScreenStateId> screen = std::nullopt);
const OptionUse* UseOf(std::span<const OptionUse> uses, OptionId option);

// The screens in the order render lists them: those of the latest draws, the date screens, then
// the screens the date screens open.
std::vector<ScreenStateId> RenderScreens();
std::optional<ScreenStateId> ScreenNamed(std::string_view name);

std::span<const ExitCodeSpec> ReportExitCodes();

// The value at the bound for a history of totalDraws draws, with --from at fromValue.
int BoundValue(const Bound& bound, int totalDraws, int fromValue);

}  // namespace lotto
