// The built lotto-analyzer started as a user starts it: its command line, with its exit
// statuses and what it prints, answered before any window opens.
#include <gtest/gtest.h>

#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "platform/qt/program_command_line.h"
#include "support/built_program.h"
#include "support/test_environment.h"

namespace lotto::test {
namespace {

// Runs the program without a display to show a window on: what needs none must not ask for one.
ProgramRun RunAnalyzer(const QStringList& args) {
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("DISPLAY");
  environment.remove("WAYLAND_DISPLAY");
  environment.remove("QT_QPA_PLATFORM");
  environment.insert("XDG_DATA_HOME", home.path() + "/data");
  environment.insert("XDG_RUNTIME_DIR", home.path());
  return RunBuiltProgram("lotto-analyzer", args, environment, 30000);
}

TEST(AnalyzerProgram, HelpVersionAndBadOptions) {
  if (BuildDir().empty()) GTEST_SKIP() << "run under CTest to know where the program is";
  struct Case {
    const char* name;
    QStringList args;
    int exitCode;
    const char* outStart;  // nullptr: nothing on standard output
    const char* errLine;   // nullptr: nothing on standard error
  };
  const std::string versionLine = std::string("lotto-analyzer ") + LOTTO_VERSION + "\n";
  const Case cases[] = {
      {"--help", {"--help"}, 0, "Usage: lotto-analyzer [OPTION]...\n", nullptr},
      {"-h after a Qt option", {"-style", "fusion", "-h"}, 0, "Usage: lotto-analyzer", nullptr},
      {"--version", {"--version"}, 0, versionLine.c_str(), nullptr},
      {"an unknown option",
       {"--frobnicate"},
       2,
       nullptr,
       "lotto-analyzer: unknown option '--frobnicate'; see 'lotto-analyzer --help'\n"},
      {"an argument",
       {"draws.csv"},
       2,
       nullptr,
       "lotto-analyzer: unexpected argument 'draws.csv'; see 'lotto-analyzer --help'\n"},
      {"a Qt option without its value",
       {"-platform"},
       2,
       nullptr,
       "lotto-analyzer: option '-platform' needs a value; see 'lotto-analyzer --help'\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramRun run = RunAnalyzer(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    if (c.outStart == nullptr) {
      EXPECT_EQ(run.out, "");
    } else {
      EXPECT_EQ(run.out.rfind(c.outStart, 0), 0u) << run.out;
    }
    EXPECT_EQ(run.err, c.errLine == nullptr ? "" : c.errLine);
  }
}

// Qt's own options are Qt's: they reach it untouched and are no usage error.
TEST(AnalyzerCommandLine, QtsOwnOptionsRunTheProgram) {
  const std::vector<std::vector<std::string>> lines = {
      {},
      {"-platform", "offscreen"},
      {"--platform", "xcb", "-reverse"},
      {"-style=fusion", "-qwindowgeometry", "640x480+0+0"},
  };
  for (const auto& line : lines) {
    EXPECT_EQ(ParseProgramCommandLine(line, "1.0").action, ProgramCommandLine::Action::Run);
  }
}

}  // namespace
}  // namespace lotto::test
