// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program of the build started as a user starts it, in an environment the test chooses, with
// its exit status and what it printed.

#include <QProcessEnvironment>
#include <QStringList>
#include <string>

namespace lotto::test {

struct ProgramRun {
  int exitCode = -1;  // -1 when the program crashed or did not finish
  std::string out, err;
};

// Runs BUILD/src/<program> and waits up to timeoutMs; a program still running then is killed and
// the test fails.
ProgramRun RunBuiltProgram(const std::string& program, const QStringList& args,
                           const QProcessEnvironment& environment, int timeoutMs);

}  // namespace lotto::test
