// SPDX-License-Identifier: GPL-3.0-or-later
// The command line: every kind of bad option is one line on standard error that names the
// option and what is allowed, with exit code 2 and nothing on standard output; --help works for
// the program and for every subcommand, and tells each option's range and default and the exit
// codes the program returns.
#include "report/report_options.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>

#include "data/history_store.h"
#include "report_run.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

TEST(ReportOptions, BadOptionsNameTheOptionAndTheRange) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> said;  // what the message must hold
  };
  const Row rows[] = {
      {"period past the recent ones", {"frequency", "--period", "6"}, {"--period", "1 to 5"}},
      {"period 0", {"conjunction", "--period=0"}, {"--period", "1 to 5"}},
      {"skipping has six periods", {"skipping", "--period", "7"}, {"--period", "1 to 6"}},
      {"number 0", {"regression", "--number", "0"}, {"--number", "1 to 49"}},
      {"number 50", {"skipping", "--number", "50"}, {"--number", "1 to 49"}},
      {"a number too long for any int",
       {"trend", "--number", "99999999999999999999"},
       {"--number", "1 to 49"}},
      {"not a number", {"conjunction", "--number", "seven"}, {"--number", "not a whole number"}},
      {"trailing text", {"conjunction", "--number", "7x"}, {"--number", "not a whole number"}},
      {"missing value", {"regression", "--number"}, {"--number", "needs a value"}},
      {"chart past the latest draw", {"chart", "--to", "1017"}, {"--to", "0 to 1016"}},
      {"trend before the first draw", {"trend", "--from", "-1"}, {"--from", "0 to 1016"}},
      {"dates past the next draw", {"dates", "--to", "1018"}, {"--to", "0 to 1017"}},
      {"dates backwards", {"dates", "--from", "10", "--to", "9"}, {"--to", "10 to 1017"}},
      {"render a stored draw",
       {"render", "chart-date", "--index", "1017", "-o", "x.png"},
       {"--index", "0 to 1016"}},
      {"render an entry outside the window",
       {"render", "entry", "--index", "808", "-o", "x.png"},
       {"--index", "809 to 1017"}},
      {"render skipping period",
       {"render", "skipping", "--period", "7", "-o", "x.png"},
       {"--period", "1 to 6"}},
      {"option the subcommand does not take",
       {"frequency", "--number", "3"},
       {"frequency", "--number"}},
      {"option the screen does not take",
       {"render", "overdue", "--number", "3", "-o", "x.png"},
       {"overdue screen", "--number"}},
      {"unknown option", {"frequency", "--colour", "red"}, {"--colour"}},
      {"unknown subcommand", {"histogram"}, {"histogram", "frequency"}},
      {"no subcommand", {}, {"subcommand"}},
      {"unknown screen", {"render", "settings", "-o", "x.png"}, {"settings", "chart-date"}},
      {"render without a screen", {"render", "-o", "x.png"}, {"SCREEN"}},
      {"render without a file", {"render", "main"}, {"-o"}},
      {"import without a file", {"import"}, {"FILE"}},
      {"import into the built-in history", {"import", "x.csv", "--builtin"}, {"--builtin"}},
      {"a date order of another kind",
       {"import", "x.csv", "--date-order", "ymd"},
       {"--date-order", "dmy", "mdy"}},
      {"a date order twice",
       {"import", "x.csv", "--date-order", "dmy", "--date-order=mdy"},
       {"--date-order", "twice"}},
      {"a date order without import",
       {"export", "--date-order", "dmy"},
       {"--date-order", "import"}},
      {"a new history without import", {"export", "--new"}, {"--new", "import"}},
      {"two histories", {"export", "--builtin", "--history", "x"}, {"--builtin", "--history"}},
      {"an option twice", {"skipping", "--number", "3", "--number", "4"}, {"--number", "twice"}},
      {"an extra argument", {"overdue", "now"}, {"now"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = row.args;
    // The built-in history, unless the line names one itself.
    const bool namesHistory = std::find(args.begin(), args.end(), "--builtin") != args.end() ||
                              std::find(args.begin(), args.end(), "--history") != args.end();
    if (!namesHistory && !args.empty()) args.push_back("--builtin");
    const ReportRun run = RunInProcess(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.rfind("lotto-report: ", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;  // one line
    for (const std::string& part : row.said) {
      EXPECT_NE(run.err.find(part), std::string::npos) << part << " in: " << run.err;
    }
  }
}

// The whole line, for the faults of the subcommands' own requirements and of the options that
// take no value or a file, and where a line holds two faults, the one told first.
TEST(ReportOptions, EachFaultHasItsOwnLine) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* said;
  };
  const Row rows[] = {
      {"a flag with a value", {"export", "--builtin=yes"}, "--builtin takes no value"},
      {"--help with a value", {"export", "--help=all"}, "unknown option --help; see --help"},
      {"an option of render elsewhere",
       {"export", "--builtin", "--window"},
       "--window is an option of render only"},
      {"no file after --output", {"export", "--builtin", "--output"}, "--output needs a FILE"},
      {"-o and --output", {"export", "--builtin", "-o", "a", "--output", "b"}, "-o is given twice"},
      {"--history twice",
       {"export", "--history", "a", "--history", "b"},
       "--builtin and --history cannot be used together"},
      {"import writing elsewhere",
       {"import", "x.csv", "-o", "y.csv"},
       "import takes no -o option: it writes to the saved history"},
      {"import into the built-in history, with -o",
       {"import", "x.csv", "--builtin", "-o", "y"},
       "--builtin cannot be used with import: the draws are added to a saved history"},
      {"recover without -o", {"recover", "x.sqlite", "--builtin"}, "recover needs -o OUT.csv"},
      {"recover of another history",
       {"recover", "x.sqlite", "-o", "y.csv", "--builtin"},
       "recover reads the FILE it is given; --history and --builtin do not apply"},
      {"render with neither screen nor file",
       {"render", "--builtin"},
       "render needs a SCREEN: one of main, frequency, regression, conjunction, overdue, "
       "patterns, skipping, random, chart-date, entry-date, graph-date, chart, trend, entry"},
      {"render without a file",
       {"render", "main", "--builtin", "--period", "2"},
       "render needs -o FILE.png"},
      {"a short ticket",
       {"check", "1", "2", "3", "4", "5", "--builtin"},
       "check needs the six numbers of a ticket, 5 given"},
      {"a ticket number in words",
       {"check", "1", "2", "three", "--builtin"},
       "ticket number \"three\" is not a whole number"},
      {"an option of import before a short ticket",
       {"check", "1", "--new", "--builtin"},
       "--new is an option of import only"},
      {"a seventh ticket number",
       {"check", "1", "2", "3", "4", "5", "6", "7", "--builtin"},
       "unexpected argument \"7\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ReportRun run = RunInProcess(row.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("lotto-report: ") + row.said + "\n");
  }
}

// The help's words with every line break and run of spaces as one space, so that a phrase is
// found wherever the help breaks its lines.
std::string Flowing(const std::string& text) {
  std::string flowing;
  for (const char c : text) {
    const bool space = c == ' ' || c == '\n';
    if (space && !flowing.empty() && flowing.back() == ' ') continue;
    flowing += space ? ' ' : c;
  }
  return flowing;
}

TEST(ReportOptions, HelpTellsEachOptionsRangeAndDefault) {
  struct Row {
    std::vector<std::string> args;
    std::vector<std::string> said;
  };
  const Row rows[] = {
      {{"frequency", "--help"}, {" --period 1..5 the latest 208, ", "(default 1)"}},
      {{"skipping", "--help"}, {" --period 1..6 ", " --number N ", "(1 to 49, default 1)"}},
      {{"randomness", "--help"}, {" --period 1..6 ", "(default 6)"}},
      {{"dates", "--help"}, {" --to J ", "(--from to the next draw, default the next draw)"}},
      {{"backtest", "--help"},
       {"(208 to the latest draw, default 208)",
        "(one of frequency, overdue, regression, skipping, random)"}},
      {{"render", "--help"},
       {"(frequency, conjunction: 1 to 5; skipping: 1 to 6)",
        "entry-date, entry: the latest 208 draws and the next one",
        "SCREEN is one of main, frequency,"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.front());
    const ReportRun run = RunInProcess(row.args);
    EXPECT_EQ(run.exitCode, 0);
    const std::string help = Flowing(run.out);
    for (const std::string& part : row.said) {
      EXPECT_NE(help.find(part), std::string::npos) << part << " in:\n" << run.out;
    }
  }
}

// What the help says each exit code means is what the program returns for it.
TEST(ReportOptions, HelpStatesTheExitCodesTheProgramReturns) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  // A saved history of 208 draws, one too few for a backtest.
  const std::filesystem::path few = folder.path().toStdString() + "/few.sqlite";
  {
    HistoryStore store(few);
    ASSERT_TRUE(store.Load());
    ASSERT_TRUE(store.StartNewHistory(HistoryOf(std::vector<Draw>(208, Draw{1, 2, 3, 4, 5, 6}))));
  }
  const std::string help = Flowing(RunInProcess({"--help"}).out);
  struct Row {
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    const char* helpSays;
  };
  const Row rows[] = {
      {"done", {"overdue", "--builtin"}, 0, "0 done"},
      {"a history that cannot be read",
       {"export", "--history", "/nonexistent/h.sqlite"},
       1,
       "1 a data error (a history or file that cannot be read or used"},
      {"output that cannot be written",
       {"overdue", "--builtin", "-o", "/nonexistent/x.csv"},
       1,
       "output that cannot be written"},
      {"too few draws for a backtest",
       {"backtest", "--history", few.string()},
       1,
       "too few draws for a backtest"},
      {"an unknown option", {"overdue", "--colour"}, 2, "2 a usage error (an unknown subcommand"},
      {"a value out of the history's range",
       {"chart", "--builtin", "--to", "5000"},
       2,
       "a value out of its range)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(RunInProcess(row.args).exitCode, row.exitCode);
    EXPECT_NE(help.find(row.helpSays), std::string::npos) << help;
  }
}

TEST(ReportOptions, ValuesInEitherFormAndOptionsAnywhere) {
  auto parsed = ParseReportOptions({"--builtin", "conjunction", "--period=3", "--number", "17"});
  ASSERT_TRUE(std::holds_alternative<ReportOptions>(parsed));
  const ReportOptions& options = std::get<ReportOptions>(parsed);
  EXPECT_EQ(options.subcommand, Subcommand::Conjunction);
  EXPECT_EQ(options.source, HistorySource::Builtin);
  EXPECT_EQ(options.period, 3);
  EXPECT_EQ(options.number, 17);
}

TEST(ReportOptions, HelpForTheProgramAndEverySubcommand) {
  const ReportRun general = RunInProcess({"--help"});
  EXPECT_EQ(general.exitCode, 0);
  EXPECT_EQ(general.err, "");
  const char* subcommands[] = {"frequency", "regression", "conjunction", "overdue",
                               "skipping",  "chart",      "trend",       "dates",
                               "export",    "changes",    "import",      "render"};
  for (const char* name : subcommands) {
    SCOPED_TRACE(name);
    EXPECT_NE(general.out.find(std::string("  ") + name), std::string::npos);
    const ReportRun help = RunInProcess({name, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind(std::string("Usage: lotto-report ") + name, 0), 0u) << help.out;
    EXPECT_NE(help.out.find("--history FILE"), std::string::npos);
  }
  // Help needs no history, so a bad one does not stand in its way.
  EXPECT_EQ(RunInProcess({"export", "--history", "/nonexistent/x", "--help"}).exitCode, 0);
  // Nor does the version, which is all that --version prints.
  const ReportRun version = RunInProcess({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("lotto-report ") + LOTTO_VERSION + "\n");
  EXPECT_EQ(RunInProcess({"render", "--version"}).out, version.out);
}

TEST(ReportOptions, EveryScreenHasAName) {
  std::vector<std::string> names;
  for (ScreenStateId screen : AllRenderScreens()) names.emplace_back(RenderScreenName(screen));
  EXPECT_EQ(names,
            (std::vector<std::string>{"main", "frequency", "regression", "conjunction", "overdue",
                                      "patterns", "skipping", "random", "chart-date", "entry-date",
                                      "graph-date", "chart", "trend", "entry"}));
}

}  // namespace
}  // namespace lotto::test
