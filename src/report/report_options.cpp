// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_options.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>

#include "analysis/ticket_check.h"
#include "app/screen_registry.h"
#include "data/draw.h"
#include "data/games.h"
#include "data/reader/date_forms.h"
#include "report/option_table.h"

namespace lotto {
namespace {

ReportError Usage(std::string message) { return ReportError{kExitUsageError, std::move(message)}; }

std::string Joined(const std::vector<std::string_view>& words, std::string_view separator) {
  std::string text;
  for (std::string_view word : words) {
    if (!text.empty()) text += separator;
    text += word;
  }
  return text;
}

std::string SubcommandList() {
  std::vector<std::string_view> names;
  for (const SubcommandSpec& spec : ReportSubcommands()) names.push_back(spec.name);
  return Joined(names, ", ");
}

std::string GameList() {
  std::vector<std::string_view> names;
  for (const Game& game : Games()) names.push_back(game.name);
  return Joined(names, ", ");
}

std::string ScreenList() {
  std::vector<std::string_view> names;
  for (ScreenStateId screen : RenderScreens()) names.push_back(ScreenOf(screen).renderName);
  return Joined(names, ", ");
}

// A whole number in decimal, the whole text; one beyond int is pinned to int's limits so that
// the range check names it.
std::optional<int> WholeNumber(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || stop != end) return std::nullopt;
  if (error == std::errc::result_out_of_range) return text.front() == '-' ? INT_MIN : INT_MAX;
  if (error != std::errc()) return std::nullopt;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

std::optional<ReportError> CheckRange(std::string_view name, int value, int first, int last) {
  if (value >= first && value <= last) return std::nullopt;
  return Usage(std::string(name) + ": " + std::to_string(value) +
               " is out of range; the allowed range is " + std::to_string(first) + " to " +
               std::to_string(last));
}

// Whether the line gave the option: a flag set, a file or word, a number.
bool Given(const OptionSpec& spec, const ReportOptions& options) {
  struct Visit {
    const ReportOptions& options;
    bool operator()(bool ReportOptions::*field) const { return options.*field; }
    bool operator()(std::string ReportOptions::*field) const { return !(options.*field).empty(); }
    bool operator()(std::optional<int> ReportOptions::*field) const {
      return (options.*field).has_value();
    }
    bool operator()(std::optional<CivilDate> ReportOptions::*field) const {
      return (options.*field).has_value();
    }
  };
  return std::visit(Visit{options}, spec.field);
}

std::optional<int> NumberOf(const OptionSpec& spec, const ReportOptions& options) {
  return options.*std::get<std::optional<int> ReportOptions::*>(spec.field);
}

// What more than one option looks at while the words are read.
struct Parse {
  ReportOptions options;
  std::vector<std::string_view> groupsGiven;
};

// An option word as --name or --name=value; its value, when it takes one, comes after the '='
// or is the next word unless that is the next option ("-1" is a value, "--to" is not).
class OptionWord {
 public:
  OptionWord(const std::vector<std::string>& args, std::size_t& at) : args_(args), at_(at) {
    const std::string& word = args[at];
    const std::size_t equals = word.find('=');
    name_ = word.substr(0, equals);
    if (equals != std::string::npos) inlineValue_ = word.substr(equals + 1);
  }

  const std::string& Name() const { return name_; }
  bool HasInlineValue() const { return inlineValue_.has_value(); }
  std::optional<std::string> TakeValue() {
    if (inlineValue_) return inlineValue_;
    if (at_ + 1 < args_.size() && args_[at_ + 1].rfind("--", 0) != 0) return args_[++at_];
    return std::nullopt;
  }

 private:
  const std::vector<std::string>& args_;
  std::size_t& at_;
  std::string name_;
  std::optional<std::string> inlineValue_;
};

// An option of a group given after one of its group (or itself) was: "--builtin and --history
// cannot be used together", the group's names in alphabetical order.
std::optional<ReportError> CheckGroup(const OptionSpec& spec, Parse& parse) {
  if (spec.group.empty()) return std::nullopt;
  const auto& given = parse.groupsGiven;
  if (std::find(given.begin(), given.end(), spec.group) == given.end()) {
    parse.groupsGiven.push_back(spec.group);
    return std::nullopt;
  }
  std::vector<std::string_view> names;
  for (const OptionSpec& member : ReportOptionSpecs()) {
    if (member.group == spec.group) names.push_back(member.name);
  }
  std::sort(names.begin(), names.end());
  return Usage(Joined(names, " and ") + " cannot be used together");
}

std::optional<ReportError> ParseFlag(const OptionSpec& spec, OptionWord& word, Parse& parse) {
  if (word.HasInlineValue()) return Usage(word.Name() + " takes no value");
  if (auto error = CheckGroup(spec, parse)) return error;
  parse.options.*std::get<bool ReportOptions::*>(spec.field) = true;
  return std::nullopt;
}

std::optional<ReportError> ParseFile(const OptionSpec& spec, OptionWord& word, Parse& parse) {
  std::optional<std::string> value = word.TakeValue();
  if (!value || value->empty()) {
    return Usage(word.Name() + " needs a " + std::string(spec.valueName));
  }
  std::string& field = parse.options.*std::get<std::string ReportOptions::*>(spec.field);
  if (auto error = CheckGroup(spec, parse)) return error;
  if (spec.group.empty() && !field.empty()) {
    return Usage(std::string(spec.name) + " is given twice");
  }
  field = *value;
  return std::nullopt;
}

std::optional<ReportError> ParseChoice(const OptionSpec& spec, OptionWord& word, Parse& parse) {
  const ChoiceWords& choices = *spec.choices;
  std::optional<std::string> value = word.TakeValue();
  if (!value) return Usage(word.Name() + " needs " + std::string(choices.needs));
  std::string& field = parse.options.*std::get<std::string ReportOptions::*>(spec.field);
  if (!field.empty()) return Usage(std::string(spec.name) + " is given twice");
  const std::vector<std::string_view> words = choices.words();
  if (std::find(words.begin(), words.end(), *value) == words.end()) {
    return Usage(std::string(spec.name) + ": \"" + *value + "\" " + std::string(choices.refusal) +
                 (choices.refusalListsWords ? Joined(words, ", ") : std::string()));
  }
  field = *value;
  return std::nullopt;
}

// A word its own parser checks; the fault it finds names the option.
std::optional<ReportError> ParseWord(const OptionSpec& spec, OptionWord& word, Parse& parse) {
  std::optional<std::string> value = word.TakeValue();
  if (!value || value->empty())
    return Usage(word.Name() + " needs " + std::string(spec.word->needs));
  std::string& field = parse.options.*std::get<std::string ReportOptions::*>(spec.field);
  if (!field.empty()) return Usage(std::string(spec.name) + " is given twice");
  if (std::string problem = spec.word->problem(*value); !problem.empty()) return Usage(problem);
  field = *value;
  return std::nullopt;
}

std::optional<ReportError> ParseNumber(const OptionSpec& spec, OptionWord& word, Parse& parse) {
  std::optional<std::string> value = word.TakeValue();
  if (!value) return Usage(word.Name() + " needs a value");
  std::optional<int>& field =
      parse.options.*std::get<std::optional<int> ReportOptions::*>(spec.field);
  if (field.has_value()) return Usage(std::string(spec.name) + " is given twice");
  std::optional<int> parsed = WholeNumber(*value);
  if (!parsed) return Usage(std::string(spec.name) + ": \"" + *value + "\" is not a whole number");
  field = parsed;
  return std::nullopt;
}

std::optional<ReportError> ParseDate(const OptionSpec& spec, OptionWord& word, Parse& parse) {
  std::optional<std::string> value = word.TakeValue();
  if (!value || value->empty())
    return Usage(word.Name() + " needs a " + std::string(spec.valueName));
  std::optional<CivilDate>& field =
      parse.options.*std::get<std::optional<CivilDate> ReportOptions::*>(spec.field);
  if (field.has_value()) return Usage(std::string(spec.name) + " is given twice");
  const reader::DateReading reading = reader::ReadDate(*value, DateOrder::Unknown);
  if (reading.kind != reader::DateReading::Kind::Date || reading.ambiguous) {
    return Usage(std::string(spec.name) + ": \"" + *value + "\" is not a date; " +
                 reader::kDateForms);
  }
  field = reading.date;
  return std::nullopt;
}

std::optional<ReportError> ParseOption(const std::vector<std::string>& args, std::size_t& at,
                                       Parse& parse) {
  OptionWord word(args, at);
  const OptionSpec* spec = OptionNamed(word.Name());
  if (spec == nullptr || spec->wholeWordOnly) {
    return Usage("unknown option " + word.Name() + "; see --help");
  }
  switch (spec->kind) {
    case ValueKind::None:
      return ParseFlag(*spec, word, parse);
    case ValueKind::File:
      return ParseFile(*spec, word, parse);
    case ValueKind::WholeNumber:
      return ParseNumber(*spec, word, parse);
    case ValueKind::Choice:
      return ParseChoice(*spec, word, parse);
    case ValueKind::Date:
      return ParseDate(*spec, word, parse);
    case ValueKind::Word:
      return ParseWord(*spec, word, parse);
  }
  return std::nullopt;  // not reached: every kind is handled above
}

// A word that is not an option: the subcommand, then what its operand takes.
std::optional<ReportError> ParseOperand(const std::string& arg, ReportOptions& options) {
  if (!options.subcommand) {
    if (const SubcommandSpec* spec = SubcommandNamed(arg)) {
      options.subcommand = spec->id;
      return std::nullopt;
    }
    return Usage("unknown subcommand \"" + arg + "\"; one of " + SubcommandList());
  }
  const Operand& operand = SpecOf(*options.subcommand).operand;
  switch (operand.kind) {
    case OperandKind::None:
      break;
    case OperandKind::File:
      if (!(options.*operand.file).empty()) break;
      options.*operand.file = arg;
      return std::nullopt;
    case OperandKind::Screen:
      if (options.screen) break;
      options.screen = ScreenNamed(arg);
      if (options.screen) return std::nullopt;
      return Usage("unknown screen \"" + arg + "\"; one of " + ScreenList());
    case OperandKind::TicketNumbers: {
      if (options.ticket.size() >= static_cast<std::size_t>(kNumbersPerDraw)) break;
      std::optional<int> number = WholeNumber(arg);
      if (!number) return Usage("ticket number \"" + arg + "\" is not a whole number");
      options.ticket.push_back(*number);
      return std::nullopt;
    }
    case OperandKind::GameName:
      if (!options.gameName.empty()) break;
      if (FindGame(arg) == nullptr) {
        return Usage("unknown game \"" + arg + "\"; one of " + GameList());
      }
      options.gameName = arg;
      return std::nullopt;
  }
  return Usage("unexpected argument \"" + arg + "\"");
}

std::optional<ReportError> CheckTicket(const SubcommandSpec& spec,
                                       const std::vector<int>& numbers) {
  if (numbers.size() != static_cast<std::size_t>(kNumbersPerDraw)) {
    return Usage(std::string(spec.name) + " needs the six numbers of a ticket, " +
                 std::to_string(numbers.size()) + " given");
  }
  Ticket ticket{};
  std::copy(numbers.begin(), numbers.end(), ticket.begin());
  std::string problem = TicketProblem(ticket);
  if (!problem.empty()) return Usage(problem + "; a ticket holds six different numbers 1 to 49");
  return std::nullopt;
}

std::optional<ReportError> CheckOperand(const SubcommandSpec& spec, const ReportOptions& options) {
  const std::string name(spec.name);
  const std::string what(spec.operand.name);
  switch (spec.operand.kind) {
    case OperandKind::None:
      return std::nullopt;
    case OperandKind::File:
      if (!(options.*spec.operand.file).empty()) return std::nullopt;
      return Usage(name + " needs the " + what + " to read");
    case OperandKind::Screen:
      if (options.screen) return std::nullopt;
      return Usage(name + " needs a " + what + ": one of " + ScreenList());
    case OperandKind::TicketNumbers:
      return CheckTicket(spec, options.ticket);
    case OperandKind::GameName:
      return std::nullopt;  // without one, the game is shown
  }
  return std::nullopt;  // not reached: every kind is handled above
}

std::optional<ReportError> CheckRule(const SubcommandSpec& spec, const Requirement& requirement,
                                     const ReportOptions& options) {
  const std::string name(spec.name);
  const std::string text(requirement.text);
  const std::string output(SpecOf(OptionId::Output).name);
  switch (requirement.rule) {
    case Rule::Operand:
      return CheckOperand(spec, options);
    case Rule::Output:
      if (!options.outputFile.empty()) return std::nullopt;
      return Usage(name + " needs " + output + " " + text);
    case Rule::NoOutput:
      if (options.outputFile.empty()) return std::nullopt;
      return Usage(name + " takes no " + output + " option: " + text);
    case Rule::NoBuiltin:
      if (options.source != HistorySource::Builtin) return std::nullopt;
      return Usage(std::string(SpecOf(OptionId::Builtin).name) + " cannot be used with " + name +
                   ": " + text);
    case Rule::OwnFile:
      if (options.source == HistorySource::Saved) return std::nullopt;
      return Usage(name + " " + text + "; " + std::string(SpecOf(OptionId::History).name) +
                   " and " + std::string(SpecOf(OptionId::Builtin).name) + " do not apply");
    case Rule::Excludes:
      if (!Given(SpecOf(requirement.option), options) ||
          !Given(SpecOf(requirement.other), options)) {
        return std::nullopt;
      }
      return Usage(std::string(SpecOf(requirement.option).name) + " cannot be used with " +
                   std::string(SpecOf(requirement.other).name) + ": " + text);
    case Rule::NeedsOther:
      if (!Given(SpecOf(requirement.option), options) ||
          Given(SpecOf(requirement.other), options)) {
        return std::nullopt;
      }
      return Usage(std::string(SpecOf(requirement.option).name) + " needs " +
                   std::string(SpecOf(requirement.other).name) + ": " + text);
  }
  return std::nullopt;  // not reached: every rule is handled above
}

std::optional<ReportError> CheckRules(const SubcommandSpec& spec, const ReportOptions& options) {
  for (const Requirement& requirement : spec.rules) {
    if (auto error = CheckRule(spec, requirement, options)) return error;
  }
  return std::nullopt;
}

// An option of some subcommands only, given to another: "--new is an option of import only".
// Whole numbers are left to CheckNumbers, which names the screen that does not take one.
std::optional<ReportError> CheckOwnOptions(const SubcommandSpec& spec,
                                           const ReportOptions& options) {
  for (const OptionSpec& option : ReportOptionSpecs()) {
    if (option.shared || option.kind == ValueKind::WholeNumber || !Given(option, options)) continue;
    if (UseOf(spec.options, option.id) != nullptr) continue;
    std::vector<std::string_view> owners;
    for (const SubcommandSpec& owner : ReportSubcommands()) {
      if (UseOf(owner.options, option.id) != nullptr) owners.push_back(owner.name);
    }
    return Usage(std::string(option.name) + " is an option of " + Joined(owners, " and ") +
                 " only");
  }
  return std::nullopt;
}

// The options the subcommand cannot do without: "wheel needs --numbers LIST".
std::optional<ReportError> CheckRequired(const SubcommandSpec& spec, const ReportOptions& options) {
  for (const OptionUse& use : spec.options) {
    const OptionSpec& option = SpecOf(use.option);
    if (!use.required || Given(option, options)) continue;
    return Usage(std::string(spec.name) + " needs " + std::string(option.name) + " " +
                 std::string(option.valueName));
  }
  return std::nullopt;
}

// The whole numbers given: taken by the subcommand (or render's screen), and within a range that
// needs no history.
std::optional<ReportError> CheckNumbers(const SubcommandSpec& spec, const ReportOptions& options) {
  const std::vector<OptionUse> uses = OptionUsesOf(spec, options.screen);
  const std::string taker =
      spec.optionsByScreen && options.screen
          ? "the " + std::string(ScreenOf(*options.screen).renderName) + " screen"
          : std::string(spec.name);
  for (const OptionSpec& option : ReportOptionSpecs()) {
    if (option.kind != ValueKind::WholeNumber || !Given(option, options)) continue;
    if (UseOf(uses, option.id) == nullptr) {
      return Usage(taker + " takes no " + std::string(option.name) + " option");
    }
  }
  for (const OptionSpec& option : ReportOptionSpecs()) {
    if (option.kind != ValueKind::WholeNumber || !Given(option, options)) continue;
    const ValueRange& range = UseOf(uses, option.id)->range;
    if (!range.IsFixed()) continue;
    if (auto error = CheckRange(option.name, *NumberOf(option, options), range.first.offset,
                                range.last.offset)) {
      return error;
    }
  }
  return std::nullopt;
}

// Everything that needs no history, once the whole line is read. The requirements of a
// subcommand that reads a file come first; those of a value operand (a screen, a ticket) are
// checked with the values, after the options of other subcommands.
std::optional<ReportError> CheckParsed(const ReportOptions& options) {
  if (!options.subcommand) return Usage("no subcommand given; one of " + SubcommandList());
  const SubcommandSpec& spec = SpecOf(*options.subcommand);
  const bool rulesFirst = spec.operand.kind == OperandKind::None ||
                          spec.operand.kind == OperandKind::File ||
                          spec.operand.kind == OperandKind::GameName;
  if (rulesFirst) {
    if (auto error = CheckRules(spec, options)) return error;
  }
  if (auto error = CheckOwnOptions(spec, options)) return error;
  if (!rulesFirst) {
    if (auto error = CheckRules(spec, options)) return error;
  }
  if (auto error = CheckRequired(spec, options)) return error;
  return CheckNumbers(spec, options);
}

// The value --from has for the ranges and defaults after it: as given, else its default.
int FromValue(std::span<const OptionUse> uses, const ReportOptions& options, int totalDraws) {
  if (options.from) return *options.from;
  const OptionUse* from = UseOf(uses, OptionId::From);
  if (from == nullptr || !from->byDefault) return 0;
  return BoundValue(*from->byDefault, totalDraws, 0);
}

}  // namespace

// One loop over the words: --help and --version, options, and the words between them.
std::variant<ReportOptions, ReportError> ParseReportOptions(const std::vector<std::string>& args) {
  Parse parse;
  ReportOptions& options = parse.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const OptionSpec* whole = OptionNamed(arg);
    if (whole != nullptr && whole->wholeWordOnly) {
      options.*std::get<bool ReportOptions::*>(whole->field) = true;
    } else if (arg.size() > 1 && arg.front() == '-') {
      if (auto error = ParseOption(args, i, parse)) return *error;
    } else if (auto error = ParseOperand(arg, options)) {
      return *error;
    }
  }
  options.source = options.builtin                ? HistorySource::Builtin
                   : !options.historyFile.empty() ? HistorySource::File
                                                  : HistorySource::Saved;
  if (options.help || options.version) return options;
  if (auto error = CheckParsed(options)) return *error;
  return options;
}

std::optional<ReportError> CheckIndexOptions(const ReportOptions& options, int totalDraws) {
  if (!options.subcommand) return std::nullopt;
  const SubcommandSpec& spec = SpecOf(*options.subcommand);
  if (totalDraws < spec.fewestDraws) {
    return DataError(std::string(spec.name) + " needs more than " +
                     std::to_string(spec.fewestDraws - 1) + " draws; the history holds " +
                     std::to_string(totalDraws));
  }
  const std::vector<OptionUse> uses = OptionUsesOf(spec, options.screen);
  const int from = FromValue(uses, options, totalDraws);
  for (const OptionSpec& option : ReportOptionSpecs()) {
    if (option.kind != ValueKind::WholeNumber || !Given(option, options)) continue;
    const OptionUse* use = UseOf(uses, option.id);
    if (use == nullptr || use->range.IsFixed()) continue;
    const int first = BoundValue(use->range.first, totalDraws, from);
    const int last = BoundValue(use->range.last, totalDraws, from);
    if (auto error = CheckRange(option.name, *NumberOf(option, options), first, last)) {
      return error;
    }
  }
  return std::nullopt;
}

ReportOptions WithDefaults(const ReportOptions& options, int totalDraws) {
  ReportOptions resolved = options;
  if (!options.subcommand) return resolved;
  const std::vector<OptionUse> uses = OptionUsesOf(SpecOf(*options.subcommand), options.screen);
  const int from = FromValue(uses, options, totalDraws);
  for (const OptionUse& use : uses) {
    const OptionSpec& option = SpecOf(use.option);
    if (option.kind != ValueKind::WholeNumber || !use.byDefault) continue;
    std::optional<int>& field =
        resolved.*std::get<std::optional<int> ReportOptions::*>(option.field);
    if (!field) field = BoundValue(*use.byDefault, totalDraws, from);
  }
  return resolved;
}

DateOrder ImportDateOrder(const ReportOptions& options) {
  if (options.dateOrder == "dmy") return DateOrder::DayFirst;
  if (options.dateOrder == "mdy") return DateOrder::MonthFirst;
  return DateOrder::Unknown;
}

std::string_view SubcommandName(Subcommand subcommand) { return SpecOf(subcommand).name; }
std::string_view RenderScreenName(ScreenStateId screen) { return ScreenOf(screen).renderName; }
std::vector<ScreenStateId> AllRenderScreens() { return RenderScreens(); }

}  // namespace lotto
