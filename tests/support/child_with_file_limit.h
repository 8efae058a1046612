// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A piece of a test run in a child process whose files cannot grow past a limit: the way a full
// disk refuses a write, and one that works for root too.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace lotto::test {

// Runs `body` in the child and returns the text it reported ("no pipe" when none could be made).
inline std::string InChildWithFileLimit(rlim_t limit, const std::function<std::string()>& body) {
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  const pid_t pid = fork();
  if (pid == 0) {
    close(report[0]);
    signal(SIGXFSZ, SIG_IGN);
    const rlimit cap{limit, limit};
    setrlimit(RLIMIT_FSIZE, &cap);
    const std::string text = body();
    if (write(report[1], text.data(), text.size()) < 0) _exit(1);
    _exit(0);
  }
  close(report[1]);
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(report[0]);
  waitpid(pid, nullptr, 0);
  return text;
}

}  // namespace lotto::test
