// One copy at a time, with two real processes of the program.
#include "platform/qt/instance_lock.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "support/test_environment.h"

namespace lotto::test {
namespace {

QProcessEnvironment ProgramEnvironment(const QString& runtimeDir, const QString& home) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("XDG_RUNTIME_DIR", runtimeDir);
  environment.insert("HOME", home);
  environment.insert("XDG_DATA_HOME", home + "/data");
  return environment;
}

TEST(InstanceLock, ASecondCopyEndsAtOnceWithExitCodeZero) {
  const QString program = QString::fromStdString(BuildDir()) + "/src/lotto-analyzer";
  ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
  QTemporaryDir runtime;
  QFile::setPermissions(runtime.path(),
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  QTemporaryDir home;

  QProcess first;
  first.setProcessEnvironment(ProgramEnvironment(runtime.path(), home.path()));
  first.start(program, {});
  ASSERT_TRUE(first.waitForStarted());
  // Wait until the first copy holds the lock.
  InstanceLock probe;
  const QString lockPath = runtime.path() + "/lotto-analyzer.lock";
  bool held = false;
  for (int attempt = 0; attempt < 200 && !held; ++attempt) {
    QThread::msleep(25);
    InstanceLock attemptLock;
    held = QFile::exists(lockPath) && !attemptLock.TryAcquire(lockPath);
  }
  ASSERT_TRUE(held);

  QProcess second;
  second.setProcessEnvironment(ProgramEnvironment(runtime.path(), home.path()));
  second.start(program, {});
  ASSERT_TRUE(second.waitForFinished(10000));
  EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);

  // A copy that died leaves no lock behind: the kernel drops it with the process.
  first.kill();
  ASSERT_TRUE(first.waitForFinished(10000));
  InstanceLock after;
  EXPECT_TRUE(after.TryAcquire(lockPath));
}

}  // namespace
}  // namespace lotto::test
