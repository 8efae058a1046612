// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A piece of a test run as a user whom permission bits stop: the test's own user, or, when the
// tests run as root (whom they do not stop), another user in a child process. The text the piece
// reports comes back.

#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

namespace lotto::test {

inline std::string AsUserStoppedByPermissions(const std::function<std::string()>& body) {
  if (geteuid() != 0) return body();
  int report[2];
  if (pipe(report) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    constexpr uid_t kNobody = 65534;
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(1);
    const std::string text = body();
    if (write(report[1], text.data(), text.size()) < 0) _exit(1);
    _exit(0);
  }
  close(report[1]);
  std::string text;
  char buffer[512];
  for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(report[0]);
  waitpid(child, nullptr, 0);
  return text;
}

}  // namespace lotto::test
