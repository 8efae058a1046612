// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What `lotto-report --help` and `lotto-report SUBCOMMAND --help` print, written from the option
// table: each subcommand's usage line, its options with their ranges and defaults, the options
// every subcommand shares and the exit codes.

#include <string>

#include "report/option_table.h"

namespace lotto {

std::string GeneralHelp();
std::string SubcommandHelp(Subcommand subcommand);

// "render SCREEN -o FILE.png [--number N] ...": the subcommand, its operand, the -o it needs and
// its options, as the help and the manual page write it.
std::string UsageLine(const SubcommandSpec& subcommand);

}  // namespace lotto
