// SPDX-License-Identifier: GPL-3.0-or-later
// lotto-report wheel from its parsed request: the tickets and the summary line a player sees,
// the check of a player's own file of tickets with its exit codes, and every bad request or
// file as one line; from its command line: the faults of the options, the draws read only for
// --past, and what a wheel would have won over a saved history.
#include "report/wheel_command.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <numeric>
#include <regex>
#include <sstream>

#include "data/history_store.h"
#include "report_run.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

struct WheelRun {
  int exitCode = 0;
  std::string out;
  std::string err;
};

WheelRun RunWheel(const WheelRequest& request) {
  std::ostringstream out, err;
  WheelRun run;
  run.exitCode = RunWheelCommand(request, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

std::vector<int> Numbers(int first, int last) {
  std::vector<int> numbers(static_cast<std::size_t>(last - first + 1));
  std::iota(numbers.begin(), numbers.end(), first);
  return numbers;
}

std::filesystem::path Folder(const QTemporaryDir& folder) {
  return std::filesystem::path(folder.path().toStdString());
}

// The seconds of the summary vary from run to run.
std::string WithoutTime(const std::string& text) {
  return std::regex_replace(text, std::regex("found in [0-9]+\\.[0-9] s"), "found in T s");
}

TEST(ReportWheel, WritesTheTicketsAndTheSummaryWithTheChanceAndTheWarning) {
  std::vector<int> pool = Numbers(30, 41);
  std::reverse(pool.begin(), pool.end());  // the order given does not matter
  const WheelRun run = RunWheel(WheelRequest{pool, {3, 6}, 30, 7, {}, {}});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3U);
  EXPECT_EQ(lines[0], "ticket,n1,n2,n3,n4,n5,n6");
  for (int ticket = 1; ticket <= 2; ++ticket) {
    const std::vector<std::string> fields = Fields(lines[static_cast<std::size_t>(ticket)]);
    ASSERT_EQ(fields.size(), 7U);
    EXPECT_EQ(fields[0], std::to_string(ticket));
    std::vector<int> numbers;
    for (std::size_t i = 1; i < fields.size(); ++i) numbers.push_back(std::stoi(fields[i]));
    EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
    EXPECT_TRUE(
        std::all_of(numbers.begin(), numbers.end(), [](int n) { return n >= 30 && n <= 41; }));
  }
  // The tickets as written pass the check of a player's wheel.
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string file = (Folder(folder) / "wheel.csv").string();
  WriteBytes(file, run.out);
  EXPECT_EQ(RunWheel(WheelRequest{pool, {3, 6}, 30, 7, file, {}}).exitCode, 0);
  EXPECT_EQ(WithoutTime(run.err),
            "2 tickets guarantee 3 if 6 over your 12 numbers (lower bound 2, so no wheel has "
            "fewer), found in T s with seed 7. The condition, all six drawn numbers among your "
            "12, holds in 924 of 13 983 816 draws (1 in 15 134); the wheel costs 2 tickets a "
            "draw. The guarantee changes which draws win, not how much is won on average: 2 "
            "tickets of a wheel pay on average what 2 random tickets pay.\n");
}

TEST(ReportWheel, WritesTheTicketsToTheFileOfDashO) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string file = (Folder(folder) / "wheel.csv").string();
  const WheelRun run = RunWheel(WheelRequest{Numbers(1, 8), {4, 4}, 30, 1, {}, file});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  const std::vector<std::string> lines = Lines(ReadBytes(file));
  ASSERT_EQ(lines.size(), 8U);  // C(8,6,4) = 7, the Schönheim bound
  EXPECT_EQ(lines[0], "ticket,n1,n2,n3,n4,n5,n6");
  EXPECT_EQ(WithoutTime(run.err),
            "7 tickets guarantee 4 if 4 over your 8 numbers (lower bound 7, so no wheel has "
            "fewer), found in T s with seed 1. The condition, at least 4 of the six drawn "
            "numbers among your 8, holds in 59 724 of 13 983 816 draws (1 in 234); the wheel "
            "costs 7 tickets a draw. The guarantee changes which draws win, not how much is won "
            "on average: 7 tickets of a wheel pay on average what 7 random tickets pay.\n");
}

TEST(ReportWheel, ASearchCutByTheTimeCapSaysSoAndStillWritesACheckedWheel) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string file = (Folder(folder) / "wheel.csv").string();
  const WheelRun run = RunWheel(WheelRequest{Numbers(1, 20), {3, 3}, 1, 1, {}, file});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find(" with seed 1. The time cap of 1 s ended the search before its budget, "
                         "so a longer cap or another machine may give another wheel. The "
                         "condition, at least 3 of the six drawn numbers among your 20,"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(RunWheel(WheelRequest{Numbers(1, 20), {3, 3}, 30, 1, file, {}}).exitCode, 0);
}

TEST(ReportWheel, ChecksAPlayersWheelAndListsWhatItMisses) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const auto write = [&](const char* name, const std::string& text) {
    const std::string file = (Folder(folder) / name).string();
    WriteBytes(file, text);
    return file;
  };
  struct Row {
    const char* name;
    std::string file;
    std::vector<int> pool;
    wheel::Guarantee guarantee;
    int exitCode;
    std::string out;
    std::string err;
  };
  const Row cases[] = {
      {"our own form, complete",
       write("halves.csv", "ticket,n1,n2,n3,n4,n5,n6\n1,1,2,3,4,5,6\n2,7,8,9,10,11,12\n"),
       Numbers(1, 12),
       {3, 6},
       0,
       "missed,n1,n2,n3,n4,n5,n6\n",
       "The wheel of 2 tickets holds 3 if 6: every one of the 924 6-sets of your 12 numbers has "
       "3 of its numbers on one ticket.\n"},
      {"six columns, one ticket short: the published 4 if 4 over 7",
       write("short.txt", "2 3 4 5 6 7\n1 3 4 5 6 7\n1 2 4 5 6 7\n1 2 3 5 6 7\n"),
       Numbers(1, 7),
       {4, 4},
       3,
       "missed,n1,n2,n3,n4\n1,1,2,3,4\n",
       "The wheel of 4 tickets misses 1 of the 35 4-sets of your 7 numbers, so 4 if 4 does not "
       "hold (it is listed).\n"},
      {"numbers outside the pool",
       write("outside.csv", "1,2,3,4,5,40\n"),
       Numbers(1, 7),
       {2, 2},
       3,
       "missed,n1,n2\n1,1,6\n2,1,7\n3,2,6\n4,2,7\n5,3,6\n6,3,7\n7,4,6\n8,4,7\n9,5,6\n10,5,7\n"
       "11,6,7\n",
       "The wheel of 1 ticket misses 11 of the 21 2-sets of your 7 numbers, so 2 if 2 does not "
       "hold (all listed). Numbers on the tickets outside your pool do not count "
       "toward it.\n"},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    const WheelRun run = RunWheel(WheelRequest{row.pool, row.guarantee, 30, 1, row.file, {}});
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
  }
}

TEST(ReportWheel, ListsTheFirstTwentyMissedSetsAndCountsThemAll) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string file = (Folder(folder) / "one.csv").string();
  WriteBytes(file, "1,2,3,4,5,6\n");
  const WheelRun run = RunWheel(WheelRequest{Numbers(1, 10), {3, 3}, 30, 1, file, {}});
  EXPECT_EQ(run.exitCode, 3);
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 21U);
  EXPECT_EQ(lines[1], "1,1,2,7");
  EXPECT_EQ(lines[20], "20,1,6,10");
  EXPECT_EQ(run.err,
            "The wheel of 1 ticket misses 100 of the 120 3-sets of your 10 numbers, so 3 if 3 "
            "does not hold (the first 20 listed).\n");
}

TEST(ReportWheel, BadRequestsAndFilesAreOneLineWithTheirExitCode) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::string faulty = (Folder(folder) / "faulty.csv").string();
  WriteBytes(faulty, "ticket,n1,n2,n3,n4,n5,n6\n1,1,2,3,4,5,6\n2,1,2,3,4,5,50\n");
  const std::string empty = (Folder(folder) / "empty.csv").string();
  WriteBytes(empty, "");
  const std::string missing = (Folder(folder) / "missing.csv").string();
  const std::string folderName = Folder(folder).string();
  struct Row {
    const char* name;
    WheelRequest request;
    int exitCode;
    std::string err;
  };
  const Row cases[] = {
      {"six numbers",
       {Numbers(1, 6), {3, 3}, 30, 1, {}, {}},
       2,
       "lotto-report: --numbers: 6 numbers given; a wheel takes 7 to 30 different numbers\n"},
      {"31 numbers",
       {Numbers(1, 31), {3, 3}, 30, 1, {}, {}},
       2,
       "lotto-report: --numbers: 31 numbers given; a wheel takes 7 to 30 different numbers\n"},
      {"a repeated number",
       {{1, 2, 3, 4, 5, 6, 7, 7}, {3, 3}, 30, 1, {}, {}},
       2,
       "lotto-report: --numbers: 7 is given more than once\n"},
      {"a number over 49",
       {{1, 2, 3, 4, 5, 6, 50}, {3, 3}, 30, 1, {}, {}},
       2,
       "lotto-report: --numbers: 50 is not from 1 to 49\n"},
      {"T above M",
       {Numbers(1, 10), {4, 3}, 30, 1, {}, {}},
       2,
       "lotto-report: --guarantee 4if3: cannot hold, a ticket cannot hold more drawn numbers "
       "than M\n"},
      {"M above 6",
       {Numbers(1, 10), {3, 7}, 30, 1, {}, {}},
       2,
       "lotto-report: --guarantee 3if7: M is from T to 6, the numbers of a draw\n"},
      {"no seconds",
       {Numbers(1, 10), {3, 3}, 0, 1, {}, {}},
       2,
       "lotto-report: --seconds: 0 is not a whole number of seconds from 1 to 3600\n"},
      {"a missing file",
       {Numbers(1, 10), {3, 3}, 30, 1, missing, {}},
       1,
       "lotto-report: " + missing +
           " could not be opened for reading (No such file or "
           "directory)\n"},
      {"a folder",
       {Numbers(1, 10), {3, 3}, 30, 1, folderName, {}},
       1,
       "lotto-report: " + folderName + " is a folder, not a file\n"},
      {"a faulty line",
       {Numbers(1, 10), {3, 3}, 30, 1, faulty, {}},
       1,
       "lotto-report: " + faulty +
           ": line 3: ticket number 50 is not from 1 to 49; nothing was checked\n"},
      {"no tickets",
       {Numbers(1, 10), {3, 3}, 30, 1, empty, {}},
       1,
       "lotto-report: " + empty + ": holds no tickets; nothing was checked\n"},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    const WheelRun run = RunWheel(row.request);
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, row.err);
  }
}

TEST(ReportWheel, TheCommandLineRefusesEachFaultInOneLine) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* said;
  };
  const Row rows[] = {
      {"no numbers", {"wheel", "--guarantee", "3if3"}, "wheel needs --numbers LIST"},
      {"no guarantee", {"wheel", "--numbers", "1-12"}, "wheel needs --guarantee TifM"},
      {"an empty list",
       {"wheel", "--numbers=", "--guarantee", "3if3"},
       "--numbers needs a LIST of 7 to 30 numbers, such as 1-12,15"},
      {"a range backwards",
       {"wheel", "--numbers", "12-1", "--guarantee", "3if3"},
       "--numbers: the range \"12-1\" runs backwards"},
      {"a guarantee of another form",
       {"wheel", "--numbers", "1-12", "--guarantee", "three"},
       "--guarantee: \"three\" is not of the form TifM, such as 3if6"},
      {"a guarantee that cannot hold",
       {"wheel", "--numbers", "1-12", "--guarantee", "5if4"},
       "--guarantee 5if4: cannot hold, a ticket cannot hold more drawn numbers than M"},
      {"seconds out of range",
       {"wheel", "--numbers", "1-12", "--guarantee", "3if3", "--seconds", "3601"},
       "--seconds: \"3601\" is not a whole number of seconds from 1 to 3600"},
      {"a seed below 0",
       {"wheel", "--numbers", "1-12", "--guarantee", "3if3", "--seed", "-1"},
       "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
      {"numbers twice",
       {"wheel", "--numbers", "1-12", "--numbers", "1-9", "--guarantee", "3if3"},
       "--numbers is given twice"},
      {"seconds for a check",
       {"wheel", "--check", "w.csv", "--numbers", "1-12", "--guarantee", "3if3", "--seconds", "5"},
       "--seconds cannot be used with --check: a check makes no search"},
      {"a seed for a check",
       {"wheel", "--check", "w.csv", "--numbers", "1-12", "--guarantee", "3if3", "--seed", "5"},
       "--seed cannot be used with --check: a check makes no search"},
      {"a history without --past",
       {"wheel", "--numbers", "1-12", "--guarantee", "3if3", "--history", "h.sqlite"},
       "--history needs --past: wheel reads no draws without it"},
      {"the built-in draws without --past",
       {"wheel", "--numbers", "1-12", "--guarantee", "3if3", "--builtin"},
       "--builtin needs --past: wheel reads no draws without it"},
      {"a wheel's option elsewhere",
       {"check", "1", "2", "3", "4", "5", "6", "--past", "--builtin"},
       "--past is an option of wheel only"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ReportRun run = RunInProcess(row.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, std::string("lotto-report: ") + row.said + "\n");
  }
}

TEST(ReportWheel, ReadsTheDrawsOnlyForPast) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::filesystem::path saved = Folder(folder) / "history.sqlite";
  WriteBytes(saved, "not a saved history");
  const std::vector<std::string> line = {"wheel", "--numbers", "1-9", "--guarantee", "4if6"};
  const ReportRun made = RunInProcess(line, saved);
  EXPECT_EQ(made.exitCode, 0) << made.err;
  EXPECT_EQ(Lines(made.out).size(), 4U);
  std::vector<std::string> past = line;
  past.push_back("--past");
  const ReportRun refused = RunInProcess(past, saved);
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err.rfind(
                "lotto-report: the saved draws in " + saved.string() + " could not be used: ", 0),
            0U)
      << refused.err;
}

TEST(ReportWheel, PastHoldsTheTicketsAgainstTheSavedDrawsBesideRandomTickets) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::filesystem::path saved = Folder(folder) / "history.sqlite";
  {
    HistoryStore store(saved);
    ASSERT_TRUE(store.Load());
    ASSERT_TRUE(store.StartNewHistory(HistoryOf(std::vector<Draw>(208, Draw{1, 2, 3, 4, 5, 6}))));
  }
  const std::string wheel = (Folder(folder) / "halves.csv").string();
  WriteBytes(wheel, "1,2,3,4,5,6\n7,8,9,10,11,12\n");
  const ReportRun run = RunInProcess({"wheel", "--check", wheel, "--numbers", "1-12", "--guarantee",
                                      "3if6", "--past", "--history", saved.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Every draw is the first ticket: 208 wins of six, none for the second ticket.
  EXPECT_EQ(run.out,
            "class,wins,expected_wins,draws_won,expected_draws_won\n"
            "6 numbers,208,0.000030,208,0.000030\n"
            "5 numbers,0,0.007675,0,0.007675\n"
            "4 numbers,0,0.402946,0,0.402751\n"
            "3 numbers,0,7.342568,0,7.277768\n"
            "any class,208,7.753219,208,7.680968\n");
  EXPECT_EQ(run.err,
            "Over the 208 draws of the history (Saturday November  5, 1983 to Saturday October "
            "24, 1987), counting 6, 5, 4 or 3 matched numbers as the prizes, the 2 tickets won "
            "208 times, in 208 draws; 2 random tickets, bought independently, win 7.75 times on "
            "average (2 x the chance of a prize a draw), in 7.68 draws (1 - (1 - p)^2 a draw, p "
            "that chance). The guarantee changes which draws win, not how much is won on "
            "average.\n"
            "The wheel of 2 tickets holds 3 if 6: every one of the 924 6-sets of your 12 numbers "
            "has 3 of its numbers on one ticket.\n");
  // A wheel made, not checked: the same table's rows for its tickets, the summary last.
  const ReportRun made = RunInProcess(
      {"wheel", "--numbers", "1-9", "--guarantee", "4if6", "--past", "--history", saved.string()});
  EXPECT_EQ(made.exitCode, 0) << made.err;
  ASSERT_EQ(Lines(made.out).size(), 6U);
  EXPECT_EQ(Lines(made.out)[0], "class,wins,expected_wins,draws_won,expected_draws_won");
  const std::vector<std::string> said = Lines(made.err);
  ASSERT_EQ(said.size(), 2U);
  EXPECT_EQ(said[0].rfind("Over the 208 draws of the history", 0), 0U);
  EXPECT_EQ(said[1].rfind("3 tickets guarantee 4 if 6 over your 9 numbers", 0), 0U);
}

}  // namespace
}  // namespace lotto::test
