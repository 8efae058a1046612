// One copy for one saved history, with real processes of the program: a second copy brings the
// first forward and ends, also when the two have different runtime folders or one of them has
// none it can use; it hands the first the file it was given and the desktop's activation token,
// and says what the first could do; a killed copy leaves nothing that stops the next one.
#include "platform/qt/single_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <string>
#include <vector>

#include "platform/qt/instance_lock.h"
#include "support/test_environment.h"

namespace lotto::test {
namespace {

using namespace std::chrono_literals;

class SingleCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    if (BuildDir().empty()) GTEST_SKIP() << "run under CTest to know where the program is";
    ASSERT_TRUE(home_.isValid());
    for (const char* runtime : {"run-a", "run-b"}) {
      QDir(home_.path()).mkpath(runtime);
      // As a runtime folder is made: Qt warns about any other mode.
      QFile::setPermissions(Path(runtime), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A runtime folder that cannot be made: its parent is a plain file.
    QFile blocker(home_.path() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  }

  QString Path(const QString& name) const { return home_.path() + "/" + name; }
  QString DataFolder() const { return Path(data_ + "/lotto-analyzer"); }

  void Start(QProcess& process, const QString& runtimeFolder, const QStringList& args = {},
             const QString& activationToken = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
    environment.insert("XDG_DATA_HOME", Path(data_));
    environment.remove("XDG_ACTIVATION_TOKEN");
    if (!activationToken.isEmpty()) environment.insert("XDG_ACTIVATION_TOKEN", activationToken);
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home_.path());
    process.start(QString::fromStdString(BuildDir() + "/src/lotto-analyzer"), args);
    ASSERT_TRUE(process.waitForStarted());
  }

  // Waits until the copy listens at the address it notes beside the history.
  bool WaitUntilListening(QProcess& process) {
    const QString lock = DataFolder() + "/lotto-analyzer.lock";
    for (int attempt = 0; attempt < 400; ++attempt) {
      if (process.state() != QProcess::Running) return false;
      const QString address = QString::fromUtf8(InstanceLock::ReadNote(lock));
      if (!address.isEmpty()) {
        QLocalSocket probe;
        probe.connectToServer(address);
        if (probe.waitForConnected(100)) return true;
      }
      QThread::msleep(25);
    }
    return false;
  }

  // A second copy: it ends with status 0 and says that it brought the first forward.
  void ExpectBroughtForward(const QString& runtimeFolder) {
    QProcess second;
    Start(second, runtimeFolder);
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    const std::string err = second.readAllStandardError().toStdString();
    EXPECT_NE(err.find(std::string(kBroughtForwardLine) + "\n"), std::string::npos) << err;
    EXPECT_EQ(second.readAllStandardOutput().toStdString(), "");
  }

  static void End(QProcess& process) {
    process.kill();
    process.waitForFinished(10000);
  }

  QTemporaryDir home_;
  QString data_ = "data";  // XDG_DATA_HOME below home_
};

TEST_F(SingleCopy, ASecondCopyBringsTheFirstForwardWhereverItsRuntimeFolderIs) {
  struct Case {
    const char* name;
    const char* firstRuntime;
    const char* secondRuntime;
  };
  const Case cases[] = {
      {"the same runtime folder", "run-a", "run-a"},
      {"different runtime folders", "run-a", "run-b"},
      {"the second copy's runtime folder cannot be made", "run-a", "blocker/run"},
      {"neither copy has a runtime folder", "blocker/run", "blocker/run"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data_ = QString("data-%1").arg(++round);
    QProcess first;
    Start(first, Path(c.firstRuntime));
    ASSERT_TRUE(WaitUntilListening(first)) << first.readAllStandardError().toStdString();
    ExpectBroughtForward(Path(c.secondRuntime));
    EXPECT_EQ(first.state(), QProcess::Running);
    End(first);
  }
}

// The first copy in this process, answering as a desktop lets it; the second the real program,
// started in the home folder with a file name relative to it.
TEST_F(SingleCopy, ASecondCopyHandsItsFileAndTokenAndSaysWhatTheFirstDid) {
  using Answer = SingleInstance::Answer;
  struct Case {
    const char* name;
    QStringList args;
    const char* token;
    Answer answer;
    const char* line;  // after "lotto-analyzer: already running; ", FILE for the absolute file
  };
  const Case cases[] = {
      {"no file, brought forward", {}, "", Answer::Raised, "its window was brought to the front"},
      {"a file and a token, brought forward",
       {"draws.csv"},
       "token:42/a b",
       Answer::Raised,
       "it was handed FILE and its window was brought to the front"},
      {"a name with spaces, a percent sign and a newline",
       {"My Draws 100%\n.csv"},
       "",
       Answer::Raised,
       "it was handed FILE and its window was brought to the front"},
      {"no file, told",
       {},
       "",
       Answer::Told,
       "it was told of this start, but the desktop may not bring its window to the front"},
      {"a file, told",
       {"draws.csv"},
       "",
       Answer::Told,
       "it was handed FILE, but the desktop may not bring its window to the front"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    data_ = QString("data-%1").arg(++round);
    SingleInstance first(Path("run-a"), DataFolder());
    ASSERT_EQ(first.Start(200ms), SingleInstance::Outcome::First);
    std::vector<SingleInstance::Request> seen;
    first.Listen([&](const SingleInstance::Request& request) {
      seen.push_back(request);
      return c.answer;
    });
    QProcess second;
    Start(second, Path("run-a"), c.args, c.token);
    while (!second.waitForFinished(10)) QCoreApplication::processEvents();
    const QString file = c.args.isEmpty() ? QString() : Path(c.args.front());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardError().toStdString(),
              ("lotto-analyzer: already running; " + QString(c.line).replace("FILE", file) + "\n")
                  .toStdString());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].file.toStdString(), file.toStdString());
    EXPECT_EQ(seen[0].activationToken.toStdString(), c.token);
  }
}

// The real first copy: handed a file, it comes forward (Qt's offscreen platform lets it) and
// goes on running with the file's question open.
TEST_F(SingleCopy, TheRunningProgramTakesAHandedFile) {
  QProcess first;
  Start(first, Path("run-a"));
  ASSERT_TRUE(WaitUntilListening(first));
  QFile draws(Path("draws.csv"));
  ASSERT_TRUE(draws.open(QIODevice::WriteOnly));
  QProcess second;
  Start(second, Path("run-a"), {"draws.csv"});
  ASSERT_TRUE(second.waitForFinished(20000));
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(second.readAllStandardError().toStdString(),
            "lotto-analyzer: already running; it was handed " + Path("draws.csv").toStdString() +
                " and its window was brought to the front\n");
  QThread::msleep(200);
  EXPECT_EQ(first.state(), QProcess::Running);
  End(first);
}

TEST_F(SingleCopy, AKilledCopyLeavesNothingThatStopsTheNext) {
  QProcess first;
  Start(first, Path("run-a"));
  ASSERT_TRUE(WaitUntilListening(first));
  End(first);  // SIGKILL: no clean-up of its own; its socket file stays

  QProcess next;
  Start(next, Path("run-a"));
  ASSERT_TRUE(WaitUntilListening(next));
  // The next copy runs, rather than asking a dead one, and answers the one after it.
  ExpectBroughtForward(Path("run-a"));
  EXPECT_EQ(next.state(), QProcess::Running);
  End(next);
}

// The locks on their own, in this process: another holder that never answers is reported, and
// with no place for a lock at all the program runs.
TEST_F(SingleCopy, LocksHeldButNoAnswerAndNoPlaceForALock) {
  {
    QDir().mkpath(DataFolder());
    InstanceLock other;
    ASSERT_EQ(other.TryAcquire(DataFolder() + "/lotto-analyzer.lock"),
              InstanceLock::Result::Acquired);
    SingleInstance instance(Path("run-a"), DataFolder());
    EXPECT_EQ(instance.Start(200ms), SingleInstance::Outcome::OtherUnreachable);
  }
  {
    SingleInstance instance(Path("blocker/run"), Path("blocker/data"));
    EXPECT_EQ(instance.Start(200ms), SingleInstance::Outcome::First);
  }
}

}  // namespace
}  // namespace lotto::test
