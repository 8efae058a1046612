#pragma once
// The command line of lotto-analyzer: --help and --version answer at once, before any window
// (and without a display); Qt's own options (-platform NAME, -style NAME, -reverse...) are left
// for Qt; anything else is a usage error of one line and exit status 2.

#include <string>
#include <vector>

namespace lotto {

inline constexpr int kProgramUsageError = 2;

struct ProgramCommandLine {
  enum class Action { Run, Help, Version, UsageError };
  Action action = Action::Run;
  // Help, Version: the text for standard output; UsageError: the line for standard error.
  std::string text;
};

// args without the program name; version as the build gives it ("1.0").
ProgramCommandLine ParseProgramCommandLine(const std::vector<std::string>& args,
                                           const std::string& version);

}  // namespace lotto
