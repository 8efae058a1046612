// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/program_command_line.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace lotto {
namespace {

constexpr std::string_view kProgram = "lotto-analyzer";

// Qt's options of every application, with one dash or two; those that take a value take the
// next argument or one after "=".
constexpr std::array<std::string_view, 13> kQtOptionsWithValue{
    "platform",        "platformpluginpath",
    "platformtheme",   "plugin",
    "qwindowgeometry", "qwindowicon",
    "qwindowtitle",    "display",
    "geometry",        "style",
    "stylesheet",      "session",
    "qmljsdebugger"};
constexpr std::array<std::string_view, 5> kQtFlags{"reverse", "widgetcount", "nograb", "dograb",
                                                   "sync"};

constexpr const char* kHelp =
    "Usage: lotto-analyzer [OPTION]... [FILE]\n"
    "Shows the draw history of the 6-of-49 lottery on the analyser's screens: frequencies,\n"
    "trends, pairs, overdue numbers, patterns, skipping habits, random picks, and the entry of\n"
    "new draws. With FILE, a file of draws as lotteries publish them, it reads the file and asks\n"
    "whether its draws are to replace the current ones, as \"Open Draws from File...\" does.\n"
    "\n"
    "  -h, --help     show this text and exit\n"
    "      --version  show the version and exit\n"
    "Qt's own options (for example -platform NAME, -style NAME, -reverse) are taken too.\n"
    "\n"
    "One copy runs at a time: starting it again brings the running copy's window to the front\n"
    "and hands it FILE. The draws you save are kept in $XDG_DATA_HOME/lotto-analyzer (by default\n"
    "~/.local/share/lotto-analyzer); lotto-report prints their figures on the command line.\n"
    "\n"
    "Exit status:\n"
    "  0  the program ended, or the running copy was told of this start\n"
    "  1  another copy holds the saved draws but did not answer\n"
    "  2  a bad option or argument\n";

// The option's name without its dashes and any "=value", or empty when arg is no option.
std::string_view OptionName(std::string_view arg) {
  if (arg.size() < 2 || arg.front() != '-') return {};
  arg.remove_prefix(arg.starts_with("--") ? 2 : 1);
  return arg.substr(0, arg.find('='));
}

bool Contains(const auto& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

ProgramCommandLine UsageError(const std::string& problem) {
  return {ProgramCommandLine::Action::UsageError,
          std::string(kProgram) + ": " + problem + "; see 'lotto-analyzer --help'\n",
          {}};
}

}  // namespace

ProgramCommandLine ParseProgramCommandLine(const std::vector<std::string>& args,
                                           const std::string& version) {
  // --help and --version win wherever they stand, as they do in most programs.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") return {ProgramCommandLine::Action::Help, kHelp, {}};
    if (arg == "--version") {
      return {
          ProgramCommandLine::Action::Version, std::string(kProgram) + " " + version + "\n", {}};
    }
  }
  ProgramCommandLine line;
  bool optionsEnded = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    const std::string_view name = optionsEnded ? std::string_view() : OptionName(arg);
    if (name.empty()) {
      if (!line.file.empty() || arg.empty()) {
        return UsageError("unexpected argument '" + arg + "'");
      }
      line.file = arg;
      continue;
    }
    if (Contains(kQtFlags, name)) continue;
    if (Contains(kQtOptionsWithValue, name)) {
      if (arg.find('=') != std::string::npos) continue;
      if (i + 1 >= args.size()) return UsageError("option '" + arg + "' needs a value");
      ++i;
      continue;
    }
    return UsageError("unknown option '" + arg + "'");
  }
  return line;
}

}  // namespace lotto
