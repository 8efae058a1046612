// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of lotto-analyzer: --help and --version answer at once, before any window
// (and without a display); Qt's own options (-platform NAME, -style NAME, -reverse...) are left
// for Qt; one word that is no option is a file of draws to open (after "--", any word is);
// anything else is a usage error of one line and exit status 2.

#include <string>
#include <vector>

namespace lotto {

// The exit statuses besides 0, as --help and the manual page give them.
inline constexpr int kProgramOtherCopyUnreachable = 1;
inline constexpr int kProgramUsageError = 2;

struct ProgramCommandLine {
  enum class Action { Run, Help, Version, UsageError };
  Action action = Action::Run;
  // Help, Version: the text for standard output; UsageError: the line for standard error.
  std::string text;
  // Run: the file of draws to open as "Open Draws from File..." does, as given; empty for none.
  std::string file;
};

// args without the program name; version as the build gives it ("1.0").
ProgramCommandLine ParseProgramCommandLine(const std::vector<std::string>& args,
                                           const std::string& version);

}  // namespace lotto
