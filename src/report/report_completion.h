// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bash completion of lotto-report, written from the option table: which options each
// subcommand (and each of render's screens) takes, the values each takes where they are known
// without a history (the words of a choice, the numbers of a fixed range), the options that take
// a file, and what each subcommand's operand is. The script's logic is a template
// (packaging/lotto-report.bash-completion.in); tools/write_completion puts these tables into it
// at build time.

#include <optional>
#include <string>
#include <string_view>

namespace lotto {

// A fixed range of whole numbers wider than this (the simulations, the seed) is typed, not
// offered value by value.
inline constexpr int kMostValuesOffered = 100;

// The line of the template that the tables replace.
inline constexpr std::string_view kCompletionTablesMarker = "@OPTION_TABLES@";

// The declarations of the tables, as local variables of the completion function.
std::string CompletionTables();

// The template with its marker line replaced by the tables; nothing when it has no marker line.
std::optional<std::string> CompletionScript(std::string_view scriptTemplate);

}  // namespace lotto
