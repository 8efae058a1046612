// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/built_program.h"

#include <gtest/gtest.h>

#include <QProcess>

#include "support/test_environment.h"

namespace lotto::test {

ProgramRun RunBuiltProgram(const std::string& program, const QStringList& args,
                           const QProcessEnvironment& environment, int timeoutMs) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QString::fromStdString(BuildDir() + "/src/" + program), args);
  ProgramRun run;
  if (!process.waitForFinished(timeoutMs)) {
    ADD_FAILURE() << program << " did not finish";
    process.kill();
    process.waitForFinished();
    return run;
  }
  run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput().toStdString();
  run.err = process.readAllStandardError().toStdString();
  return run;
}

}  // namespace lotto::test
