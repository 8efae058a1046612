// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of lotto-report's bash completion, written from the option table (see
// report_completion.h).
#include "report/report_completion.h"

#include <vector>

#include "app/screen_registry.h"
#include "data/games.h"
#include "report/option_table.h"

namespace lotto {
namespace {

std::string Words(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) {
    if (!text.empty()) text += ' ';
    text += word;
  }
  return text;
}

// A bash associative array of the rows, each value in double quotes (every key and value is a
// name or a number: nothing in them needs escaping).
std::string Table(std::string_view name,
                  const std::vector<std::pair<std::string, std::string>>& rows) {
  std::string text = "  local -A " + std::string(name) + "=(\n";
  for (const auto& [key, value] : rows) text += "    [\"" + key + "\"]=\"" + value + "\"\n";
  return text + "  )\n";
}

std::string List(std::string_view name, const std::vector<std::string>& words) {
  return "  local " + std::string(name) + "=\" " + Words(words) + " \"\n";
}

std::vector<std::string> OptionNames(const std::vector<OptionUse>& uses) {
  std::vector<std::string> names;
  names.reserve(uses.size());
  for (const OptionUse& use : uses) names.emplace_back(SpecOf(use.option).name);
  return names;
}

// The values an option takes that are known without a history: a choice's words, every number
// of a fixed range.
std::vector<std::string> KnownValues(const OptionUse& use) {
  const OptionSpec& option = SpecOf(use.option);
  std::vector<std::string> values;
  if (option.kind == ValueKind::Choice) {
    for (std::string_view word : option.choices->words()) values.emplace_back(word);
  } else if (option.kind == ValueKind::WholeNumber && use.range.IsFixed() &&
             use.range.last.offset - use.range.first.offset <= kMostValuesOffered) {
    for (int value = use.range.first.offset; value <= use.range.last.offset; ++value) {
      values.push_back(std::to_string(value));
    }
  }
  return values;
}

void AddValues(std::vector<std::pair<std::string, std::string>>& rows, const std::string& key,
               const std::vector<OptionUse>& uses) {
  for (const OptionUse& use : uses) {
    const std::vector<std::string> values = KnownValues(use);
    if (!values.empty())
      rows.emplace_back(key + " " + std::string(SpecOf(use.option).name), Words(values));
  }
}

std::string_view OperandWord(OperandKind kind) {
  switch (kind) {
    case OperandKind::None:
    case OperandKind::TicketNumbers:
      return "";
    case OperandKind::File:
      return "file";
    case OperandKind::Screen:
      return "screen";
    case OperandKind::GameName:
      return "game";
  }
  return "";  // not reached: every kind is handled above
}

// The shared options, those that take a value and those whose value is a file.
std::string OptionLists() {
  std::vector<std::string> shared, programWords, takesValue, takesFile;
  for (const OptionSpec& option : ReportOptionSpecs()) {
    std::vector<std::string> names{std::string(option.name)};
    if (!option.alias.empty()) names.emplace_back(option.alias);
    if (option.shared) shared.emplace_back(option.name);
    if (option.wholeWordOnly) programWords.emplace_back(option.name);
    if (option.kind != ValueKind::None)
      takesValue.insert(takesValue.end(), names.begin(), names.end());
    if (option.kind == ValueKind::File)
      takesFile.insert(takesFile.end(), names.begin(), names.end());
  }
  return List("shared", shared) + List("program_words", programWords) +
         List("takes_value", takesValue) + List("takes_file", takesFile);
}

}  // namespace

std::string CompletionTables() {
  std::vector<std::pair<std::string, std::string>> own, screenOwn, values, operands;
  std::vector<std::string> screens;
  for (const SubcommandSpec& subcommand : ReportSubcommands()) {
    const std::string name(subcommand.name);
    own.emplace_back(name, Words(OptionNames(OptionUsesOf(subcommand))));
    operands.emplace_back(name, std::string(OperandWord(subcommand.operand.kind)));
    if (!subcommand.optionsByScreen) {
      AddValues(values, name, OptionUsesOf(subcommand));
      continue;
    }
    for (ScreenStateId screen : RenderScreens()) {
      const std::string screenName(ScreenOf(screen).renderName);
      const std::vector<OptionUse> uses = OptionUsesOf(subcommand, screen);
      screenOwn.emplace_back(screenName, Words(OptionNames(uses)));
      AddValues(values, name + " " + screenName, uses);
    }
  }
  for (ScreenStateId screen : RenderScreens()) screens.emplace_back(ScreenOf(screen).renderName);
  std::vector<std::string> games;
  for (const Game& game : Games()) games.emplace_back(game.name);
  return "  # Written from lotto-report's option table (tools/write_completion.cpp).\n" +
         Table("own", own) + Table("screen_own", screenOwn) + Table("values", values) +
         Table("operand", operands) + OptionLists() + List("screens", screens) +
         List("games", games);
}

std::optional<std::string> CompletionScript(std::string_view scriptTemplate) {
  const std::size_t marker = scriptTemplate.find(kCompletionTablesMarker);
  if (marker == std::string_view::npos) return std::nullopt;
  const std::size_t lineStart = scriptTemplate.rfind('\n', marker) + 1;
  const std::size_t lineEnd = std::min(scriptTemplate.find('\n', marker), scriptTemplate.size());
  return std::string(scriptTemplate.substr(0, lineStart)) + CompletionTables() +
         std::string(scriptTemplate.substr(std::min(lineEnd + 1, scriptTemplate.size())));
}

}  // namespace lotto
