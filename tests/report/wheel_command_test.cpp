// lotto-report wheel from its parsed request: the tickets and the summary line a player sees,
// the check of a player's own file of tickets with its exit codes, and every bad request or
// file as one line.
#include "report/wheel_command.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <numeric>
#include <regex>
#include <sstream>

#include "report_run.h"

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

}  // namespace
}  // namespace lotto::test
