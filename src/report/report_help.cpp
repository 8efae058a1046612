// SPDX-License-Identifier: GPL-3.0-or-later
// The help texts of lotto-report, written from the option table (see report_help.h).
#include "report/report_help.h"

#include <algorithm>
#include <utility>

#include "app/screen_registry.h"

namespace lotto {
namespace {

// The help's lines are kept within this many columns where the program writes them itself.
constexpr std::size_t kWidth = 89;
// Where an option's help line starts, at the least.
constexpr std::size_t kLeastColumn = 18;

std::string Joined(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// The words after what `text` holds, a line broken before a word that would pass kWidth and
// the next lines indented to `indent`.
void AppendWrapped(std::string& text, std::string_view words, std::size_t indent) {
  std::size_t column = text.size() - (text.rfind('\n') + 1);
  bool first = true;
  while (!words.empty()) {
    const std::size_t end = std::min(words.find(' '), words.size());
    const std::string_view word = words.substr(0, end);
    words.remove_prefix(std::min(end + 1, words.size()));
    if (!first && column + 1 + word.size() > kWidth) {
      text += '\n' + std::string(indent, ' ');
      column = indent;
    } else if (!first) {
      text += ' ';
      ++column;
    }
    text += word;
    column += word.size();
    first = false;
  }
  text += '\n';
}

std::string BoundText(const Bound& bound) {
  switch (bound.anchor) {
    case Anchor::Value:
      return std::to_string(bound.offset);
    case Anchor::LatestDraw:
      return "the latest draw";
    case Anchor::NextDraw:
      return bound.offset == 0 ? "the next draw"
                               : "the next draw less " + std::to_string(-bound.offset);
    case Anchor::FromOption:
      return std::string(SpecOf(OptionId::From).name);
  }
  return {};  // not reached: every anchor is handled above
}

std::string RangeText(const ValueRange& range) {
  if (!range.text.empty()) return std::string(range.text);
  return BoundText(range.first) + " to " + BoundText(range.last);
}

// A whole number with no name for its value shows its range there: "--period 1..5".
bool RangeInPlaceholder(const OptionUse& use) {
  const OptionSpec& option = SpecOf(use.option);
  return option.kind == ValueKind::WholeNumber && use.valueName.empty() && option.valueName.empty();
}

// The value's name in a usage line: the subcommand's, the option's, else the range or the words.
std::string Placeholder(const OptionUse& use) {
  const OptionSpec& option = SpecOf(use.option);
  if (!use.valueName.empty()) return std::string(use.valueName);
  if (!option.valueName.empty()) return std::string(option.valueName);
  switch (option.kind) {
    case ValueKind::None:
      return {};
    case ValueKind::WholeNumber:
      return BoundText(use.range.first) + ".." + BoundText(use.range.last);
    case ValueKind::Choice: {
      std::vector<std::string> words;
      for (std::string_view word : option.choices->words()) words.emplace_back(word);
      return Joined(words, "|");
    }
    case ValueKind::File:
      return "FILE";
    case ValueKind::Date:
      return "DATE";
    case ValueKind::Word:
      return "WORD";
  }
  return {};  // not reached: every kind is handled above
}

std::string OptionHead(std::string_view name, const std::string& placeholder) {
  return placeholder.empty() ? std::string(name) : std::string(name) + " " + placeholder;
}

// render's ranges of an option, screen by screen: "frequency, conjunction: 1 to 5; skipping: 1
// to 6"; empty where every screen takes it without a range.
std::string ScreenRanges(const SubcommandSpec& subcommand, OptionId option) {
  if (SpecOf(option).kind != ValueKind::WholeNumber) return {};
  std::vector<std::pair<std::string, std::vector<std::string>>> groups;
  for (ScreenStateId screen : RenderScreens()) {
    const std::vector<OptionUse> uses = OptionUsesOf(subcommand, screen);
    const OptionUse* use = UseOf(uses, option);
    if (use == nullptr) continue;
    const std::string range = RangeText(use->range);
    auto group = std::find_if(groups.begin(), groups.end(),
                              [&range](const auto& candidate) { return candidate.first == range; });
    if (group == groups.end()) group = groups.insert(groups.end(), {range, {}});
    group->second.emplace_back(ScreenOf(screen).renderName);
  }
  std::vector<std::string> parts;
  parts.reserve(groups.size());
  for (const auto& [range, screens] : groups) parts.push_back(Joined(screens, ", ") + ": " + range);
  return Joined(parts, "; ");
}

// The help line of an option as the subcommand takes it, with its range and default.
std::string UseHelp(const SubcommandSpec& subcommand, const OptionUse& use) {
  const OptionSpec& option = SpecOf(use.option);
  std::vector<std::string> notes;
  if (subcommand.optionsByScreen) {
    std::string ranges = ScreenRanges(subcommand, use.option);
    if (!ranges.empty()) notes.push_back(std::move(ranges));
  } else if (option.kind == ValueKind::WholeNumber && !RangeInPlaceholder(use)) {
    notes.push_back(RangeText(use.range));
  }
  if (option.kind == ValueKind::Choice && !option.valueName.empty()) {
    std::vector<std::string> words;
    for (std::string_view word : option.choices->words()) words.emplace_back(word);
    notes.push_back("one of " + Joined(words, ", "));
  }
  if (use.byDefault) notes.push_back("default " + BoundText(*use.byDefault));
  std::string help(use.help);
  if (!notes.empty()) help += " (" + Joined(notes, ", ") + ")";
  return help;
}

// Lines of "  HEAD  help", the help lines starting in one column.
std::string OptionLines(const std::vector<std::pair<std::string, std::string>>& lines) {
  std::size_t column = kLeastColumn;
  for (const auto& [head, help] : lines) column = std::max(column, head.size() + 4);
  std::string text;
  for (const auto& [head, help] : lines) {
    text += "  " + head + std::string(column - 2 - head.size(), ' ');
    AppendWrapped(text, help, column);
  }
  return text;
}

std::string SharedOptionsHelp() {
  std::vector<std::pair<std::string, std::string>> lines;
  for (const OptionSpec& option : ReportOptionSpecs()) {
    if (!option.shared) continue;
    lines.emplace_back(OptionHead(option.name, std::string(option.valueName)), option.help);
  }
  std::string text = "Options of every subcommand:\n" + OptionLines(lines);
  text +=
      "Without --history or --builtin the history is the program's own: the draws you saved,\n"
      "or the built-in ones when you have saved none.\n";
  std::vector<std::string> codes;
  for (const ExitCodeSpec& code : ReportExitCodes()) {
    codes.push_back(std::to_string(code.code) + " " + std::string(code.meaning));
  }
  AppendWrapped(text, "Exit codes: " + Joined(codes, ", ") + ".", 0);
  return text;
}

std::string OwnOptionsHelp(const SubcommandSpec& subcommand) {
  if (subcommand.options.empty()) return {};
  std::vector<std::pair<std::string, std::string>> lines;
  for (const OptionUse& use : subcommand.options) {
    lines.emplace_back(OptionHead(SpecOf(use.option).name, Placeholder(use)),
                       UseHelp(subcommand, use));
  }
  return "Options of " + std::string(subcommand.name) + ":\n" + OptionLines(lines) + "\n";
}

}  // namespace

std::string UsageLine(const SubcommandSpec& subcommand) {
  std::string line(subcommand.name);
  const std::string operand(subcommand.operand.name);
  if (!operand.empty() && !subcommand.operand.afterOptions) line += " " + operand;
  for (const Requirement& requirement : subcommand.rules) {
    if (requirement.rule != Rule::Output) continue;
    line += " " + std::string(SpecOf(OptionId::Output).name) + " " + std::string(requirement.text);
  }
  for (const OptionUse& use : subcommand.options) {
    const std::string head = OptionHead(SpecOf(use.option).name, Placeholder(use));
    line += use.required ? " " + head : " [" + head + "]";
  }
  if (!operand.empty() && subcommand.operand.afterOptions) line += " " + operand;
  return line;
}

std::string GeneralHelp() {
  std::string text =
      "Usage: lotto-report SUBCOMMAND [OPTIONS]\n"
      "The figures of the Lotto 6/49 Analyzer's screens as CSV (a header row, then one row a\n"
      "line), the draws exported and imported, the change log, each screen as an image, and\n"
      "wheels of tickets with a guarantee.\n"
      "\nSubcommands:\n";
  for (const SubcommandSpec& subcommand : ReportSubcommands()) {
    text += "  " + UsageLine(subcommand) + "\n";
  }
  text += "\n" + SharedOptionsHelp();
  text += "\nlotto-report SUBCOMMAND --help tells more of each.\n";
  return text;
}

std::string SubcommandHelp(Subcommand subcommand) {
  const SubcommandSpec& spec = SpecOf(subcommand);
  std::string text = "Usage: lotto-report " + UsageLine(spec) + " [OPTIONS]\n";
  text += spec.text;
  if (spec.operand.kind == OperandKind::Screen) {
    std::vector<std::string> names;
    for (ScreenStateId screen : RenderScreens()) names.emplace_back(ScreenOf(screen).renderName);
    AppendWrapped(text, std::string(spec.operand.name) + " is one of " + Joined(names, ", ") + ".",
                  0);
  }
  text += "\n" + OwnOptionsHelp(spec) + SharedOptionsHelp();
  return text;
}

}  // namespace lotto
