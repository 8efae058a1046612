// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one or more programs many times, taking turns so that a change in the machine's load
// falls on all of them alike, and reports for each, over its runs, the wall time from just
// before the process is made to its end, and its peak resident memory (the kernel's high-water
// mark, VmHWM in /proc/<pid>/status, as wait4 reports it). A program's output is discarded.
// Every run must end with status 0 within the time limit, or the probe fails.
//
// Usage: bench_process_probe <runs> <program> [arguments...] [--then <program> [arguments...]]...
// Prints one line per program, in the order given:
//   runs=<n> median_ms=<t> min_ms=<t> max_ms=<t> median_peak_kib=<k> max_peak_kib=<k>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

extern char** environ;

namespace {

constexpr int kTimeLimitSeconds = 60;

struct Run {
  double milliseconds = 0;
  long peakKib = 0;
};

template <typename T>
T Median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// SIGCHLD is blocked so that the end of the child can be waited for with a time limit.
std::optional<Run> RunOnce(char* const* command) {
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The child starts with no signal blocked, as from a shell.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
  const auto start = std::chrono::steady_clock::now();
  pid_t child = 0;
  const int error = posix_spawnp(&child, command[0], &quiet, &attributes, command, environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&quiet);
  if (error != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", command[0], std::strerror(error));
    return std::nullopt;
  }
  sigset_t childEnded;
  sigemptyset(&childEnded);
  sigaddset(&childEnded, SIGCHLD);
  const timespec limit{kTimeLimitSeconds, 0};
  if (sigtimedwait(&childEnded, nullptr, &limit) < 0) {
    std::fprintf(stderr, "%s did not end within %d s\n", command[0], kTimeLimitSeconds);
    kill(child, SIGKILL);
  }
  int status = 0;
  rusage usage{};
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s ended with status %d\n", command[0], status);
    return std::nullopt;
  }
  return Run{std::chrono::duration<double, std::milli>(end - start).count(), usage.ru_maxrss};
}

struct Program {
  std::vector<char*> command;  // ends with nullptr
  std::vector<double> times;
  std::vector<long> peaks;
};

// The programs between the "--then" separators.
std::vector<Program> ProgramsOf(int argc, char** argv) {
  std::vector<Program> programs(1);
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--then") == 0) {
      programs.emplace_back();
    } else {
      programs.back().command.push_back(argv[i]);
    }
  }
  for (Program& program : programs) program.command.push_back(nullptr);
  return programs;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || std::atoi(argv[1]) < 1) {
    std::fprintf(stderr, "usage: %s <runs> <program> [arguments...] [--then <program> ...]...\n",
                 argv[0]);
    return 2;
  }
  const int runs = std::atoi(argv[1]);
  std::vector<Program> programs = ProgramsOf(argc - 2, argv + 2);
  for (const Program& program : programs) {
    if (program.command.size() < 2) {
      std::fprintf(stderr, "a program is missing after --then\n");
      return 2;
    }
  }
  sigset_t childEnded;
  sigemptyset(&childEnded);
  sigaddset(&childEnded, SIGCHLD);
  sigprocmask(SIG_BLOCK, &childEnded, nullptr);

  for (int i = 0; i < runs; ++i) {
    for (Program& program : programs) {
      const std::optional<Run> run = RunOnce(program.command.data());
      if (!run) return 1;
      program.times.push_back(run->milliseconds);
      program.peaks.push_back(run->peakKib);
    }
  }
  for (const Program& program : programs) {
    std::printf(
        "runs=%d median_ms=%.2f min_ms=%.2f max_ms=%.2f median_peak_kib=%ld max_peak_kib=%ld\n",
        runs, Median(program.times), *std::min_element(program.times.begin(), program.times.end()),
        *std::max_element(program.times.begin(), program.times.end()), Median(program.peaks),
        *std::max_element(program.peaks.begin(), program.peaks.end()));
  }
  return 0;
}
