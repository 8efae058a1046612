// SPDX-License-Identifier: GPL-3.0-or-later
// The built lotto-analyzer started as a user starts it: its command line, with its exit
// statuses and what it prints, answered before any window opens.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcessEnvironment>
#include <QRegularExpression>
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
      {"--help", {"--help"}, 0, "Usage: lotto-analyzer [OPTION]... [FILE]\n", nullptr},
      {"-h after a Qt option", {"-style", "fusion", "-h"}, 0, "Usage: lotto-analyzer", nullptr},
      {"--version", {"--version"}, 0, versionLine.c_str(), nullptr},
      {"an unknown option",
       {"--frobnicate"},
       2,
       nullptr,
       "lotto-analyzer: unknown option '--frobnicate'; see 'lotto-analyzer --help'\n"},
      {"a second file",
       {"draws.csv", "more.csv"},
       2,
       nullptr,
       "lotto-analyzer: unexpected argument 'more.csv'; see 'lotto-analyzer --help'\n"},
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

// One word that is no option is the file of draws to open, wherever it stands among Qt's
// options; after "--" a word that looks like an option is a file too.
TEST(AnalyzerCommandLine, OneFileOfDrawsToOpen) {
  struct Case {
    const char* name;
    std::vector<std::string> line;
    const char* file;  // nullptr: a usage error
  };
  const Case cases[] = {
      {"no file", {}, ""},
      {"a file", {"draws.csv"}, "draws.csv"},
      {"a file as the desktop gives it",
       {"/home/u/My Draws/lotto 6-49.csv"},
       "/home/u/My Draws/lotto 6-49.csv"},
      {"a file between Qt's options",
       {"-platform", "offscreen", "draws.csv", "-reverse"},
       "draws.csv"},
      {"a file named like an option after --", {"--", "-draws.csv"}, "-draws.csv"},
      {"a Qt option's value is no file", {"-style", "fusion"}, ""},
      {"two files", {"a.csv", "b.csv"}, nullptr},
      {"an empty word", {""}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramCommandLine parsed = ParseProgramCommandLine(c.line, "1.0");
    if (c.file == nullptr) {
      EXPECT_EQ(parsed.action, ProgramCommandLine::Action::UsageError);
    } else {
      EXPECT_EQ(parsed.action, ProgramCommandLine::Action::Run);
      EXPECT_EQ(parsed.file, c.file);
    }
  }
}

// Every exit status the manual page gives is in --help too, with the same meaning's first word.
TEST(AnalyzerCommandLine, HelpGivesTheManualPagesExitStatuses) {
  QFile manFile(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../packaging/lotto-analyzer.1"));
  ASSERT_TRUE(manFile.open(QIODevice::ReadOnly));
  const QString man = QString::fromUtf8(manFile.readAll());
  const QString section = man.mid(man.indexOf(".SH EXIT STATUS"));
  const QString help = QString::fromStdString(ParseProgramCommandLine({"--help"}, "1.0").text);
  const QRegularExpression entry(R"(\.TP\n\.B (\d+)\n(\w+))");
  int statuses = 0;
  for (auto match = entry.globalMatch(section.section(".SH", 1, 1)); match.hasNext();) {
    const auto found = match.next();
    SCOPED_TRACE(found.captured(1).toStdString());
    ++statuses;
    EXPECT_TRUE(help.contains("\n  " + found.captured(1) + "  " + found.captured(2) + " "))
        << help.toStdString();
  }
  EXPECT_EQ(statuses, 3);
}

}  // namespace
}  // namespace lotto::test
