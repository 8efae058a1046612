// SPDX-License-Identifier: GPL-3.0-or-later
// The built lotto-report importing files of up to 64 MB that are not what a file of draws looks
// like, and a million draws: its peak resident memory (the kernel's high-water mark of the
// child, as wait4 reports it) stays under 150 MB; a fault ends it with status 1 and a line that
// names it, and nothing is written.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "data/civil_date.h"
#include "data/draw_file_reader.h"
#include "report_run.h"
#include "support/test_environment.h"

extern char** environ;

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

constexpr long kPeakLimitKib = 150 * 1024;

// Under AddressSanitizer the program carries the sanitizer's shadow memory and quarantine (a
// million draws peak near 900 MB there), which say nothing of its own use; the other builds
// hold the bound.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

struct ChildRun {
  int status = -1;  // the exit status; -1 when it did not exit by itself
  long peakKib = 0;
};

ChildRun RunChild(std::vector<std::string> args, const fs::path& output, const fs::path& errors) {
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  const int error = posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  ChildRun run;
  if (error != 0) {
    ADD_FAILURE() << "cannot start " << args[0];
    return run;
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.peakKib = usage.ru_maxrss;
  return run;
}

// The files are written a piece at a time: the child's peak as wait4 reports it counts the
// peak of the process that started it, which must therefore stay small.
using Writer = std::function<void(std::ostream&)>;

void Repeat(std::ostream& out, char c, std::size_t count) {
  const std::string block(1 << 16, c);
  for (; count >= block.size(); count -= block.size()) out << block;
  out << block.substr(0, count);
}

// `count` draws a day apart from March 1, 1997 (after the built-in history's latest draw), then
// line breaks up to `padTo` bytes.
Writer DailyDraws(int count, std::size_t padTo = 0) {
  return [count, padTo](std::ostream& out) {
    std::size_t written = 0;
    const std::string header = "Date,N1,N2,N3,N4,N5,N6\n";
    out << header;
    written += header.size();
    for (int i = 0; i < count; ++i) {
      const CivilDate date = AddDays({1997, 3, 1}, i);
      char line[64];
      const int size = std::snprintf(line, sizeof line, "%04d-%02d-%02d,%d,%d,%d,%d,%d,49\n",
                                     date.year, date.month, date.day, 1 + i % 40, 2 + i % 40,
                                     3 + i % 40, 4 + i % 40, 5 + i % 40);
      out.write(line, size);
      written += static_cast<std::size_t>(size);
    }
    if (padTo > written) Repeat(out, '\n', padTo - written);
  };
}

Writer Bytes(char c, std::size_t count) {
  return [c, count](std::ostream& out) { Repeat(out, c, count); };
}

TEST(ImportMemory, FilesOf64MegabytesStayWithinTheMemoryBound) {
  if (BuildDir().empty()) GTEST_SKIP() << "run under CTest to know where the program is";
  if (kSanitized) GTEST_SKIP() << "the sanitizer's own memory is no measure of the program's";
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const fs::path root = folder.path().toStdString();
  struct Case {
    const char* name;
    Writer write;
    std::vector<std::string> options;
    int status;
    const char* said;  // on standard output for status 0, else on standard error
  };
  const Case cases[] = {
      {"commas", Bytes(',', kMaxDrawFileBytes), {}, 1, "line 1: the line is longer"},
      {"line breaks", Bytes('\n', kMaxDrawFileBytes), {}, 1, "holds no draws"},
      {"one byte too many", Bytes('\n', kMaxDrawFileBytes + 1), {}, 1, "larger than 64 MB"},
      // A fault at the very end, after a million rows held, stops the import.
      {"a million draws, line breaks and a bad last line",
       [](std::ostream& out) {
         DailyDraws(1'000'000, kMaxDrawFileBytes - 4)(out);
         out << "bad\n";
       },
       {},
       1,
       "; nothing was imported"},
      {"a million draws and one more",
       DailyDraws(1'000'001),
       {"--new"},
       1,
       "line 1000002: the file holds more than 1000000 draws"},
      {"a million draws added",
       DailyDraws(1'000'000, kMaxDrawFileBytes),
       {},
       0,
       "Imported 1000000 draws"},
      {"a million draws as a new history",
       DailyDraws(1'000'000, kMaxDrawFileBytes),
       {"--new"},
       0,
       "Started a new saved history"},
  };

  const std::string program = BuildDir() + "/src/lotto-report";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path input = root / "input.csv";
    {
      std::ofstream out(input, std::ios::binary);
      c.write(out);
    }
    const fs::path history = root / "history" / "history.sqlite";
    fs::create_directories(history.parent_path());
    std::vector<std::string> args{program, "import"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {input.string(), "--history", history.string()});
    const fs::path output = root / "output.txt";
    const fs::path errors = root / "errors.txt";
    const ChildRun run = RunChild(args, output, errors);
    const std::string said = ReadBytes(c.status == 0 ? output : errors);
    EXPECT_EQ(run.status, c.status) << ReadBytes(errors);
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    if (c.status != 0) {
      EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
      EXPECT_FALSE(fs::exists(history));
    }
    EXPECT_LT(run.peakKib, kPeakLimitKib);
    fs::remove(input);
    fs::remove_all(history.parent_path());
  }
}

}  // namespace
}  // namespace lotto::test
