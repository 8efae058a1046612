// SPDX-License-Identifier: GPL-3.0-or-later
// One copy for one saved history, with real processes of the program: a second copy brings the
// first forward and ends, also when the two have different runtime folders or one of them has
// none it can use; it hands the first the file it was given and the desktop's activation token,
// and says what the first could do; a killed copy leaves nothing that stops the next one. Another
// user's runtime folder, lock file or socket holds nobody off: the lock beside the history
// decides at once, and the program says why.
#include "platform/qt/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/file_ownership.h"
#include "platform/qt/instance_lock.h"
#include "support/other_users_files.h"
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

  // The name of this history's lock in a runtime folder, as the program makes it.
  QString RuntimeLockName() const {
    const QByteArray hash =
        QCryptographicHash::hash(DataFolder().toUtf8(), QCryptographicHash::Sha256);
    return "lotto-analyzer-" + QString::fromLatin1(hash.toHex().left(16)) + ".lock";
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
    // The first copy answers from this thread's events; the second may end while they are
    // handled, after which waitForFinished gives false at once: its state says when it ended.
    QElapsedTimer waited;
    waited.start();
    while (second.state() != QProcess::NotRunning && waited.elapsed() < 20000) {
      second.waitForFinished(10);
      QCoreApplication::processEvents();
    }
    ASSERT_EQ(second.state(), QProcess::NotRunning);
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

// Another user's copy, as it would sit in a shared runtime folder: a lock it holds, noting the
// socket it listens on, which records whatever anyone sends it (it never answers).
class TheirCopy {
 public:
  TheirCopy(const QString& lockPath, const QString& socketPath)
      : lockPath_(lockPath), socketPath_(socketPath) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    const QByteArray file = QFile::encodeName(socketPath);
    std::copy(file.begin(), file.end(), where.sun_path);
    listening_.Reset(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    bound_ =
        ::bind(listening_.Get(), reinterpret_cast<const sockaddr*>(&where), sizeof where) == 0 &&
        ::listen(listening_.Get(), 8) == 0;
    // Everyone may open it, as such a file would be made.
    QFile(lockPath).open(QIODevice::WriteOnly);
    ::chmod(QFile::encodeName(lockPath).constData(), 0666);
    locked_ = lock_.TryAcquire(lockPath) == InstanceLock::Result::Acquired;
    lock_.WriteNote(file);
  }
  bool Ready() const { return bound_ && locked_; }
  QByteArray Note() const { return socketPath_.toUtf8(); }
  // What their lock file holds now, read as its owner would.
  std::string NoteInTheirLock() const {
    QFile file(lockPath_);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : "(unreadable)";
  }

  // What callers sent since it started.
  QByteArray Received() const {
    QByteArray received;
    for (;;) {
      const Descriptor caller(::accept4(listening_.Get(), nullptr, nullptr, SOCK_NONBLOCK));
      if (!caller.Open()) return received;
      char buffer[256];
      for (ssize_t got = 0; (got = ::recv(caller.Get(), buffer, sizeof buffer, 0)) > 0;) {
        received.append(buffer, got);
      }
    }
  }

 private:
  QString lockPath_;
  QString socketPath_;
  Descriptor listening_;
  InstanceLock lock_;
  bool bound_ = false;
  bool locked_ = false;
};

// How a case leaves the runtime folder, and why the program does not use it.
struct ForeignCase {
  const char* name;
  // Puts their copy's lock at `lockPath` (in the runtime folder or not) and makes the files
  // another user's; gives where their lock goes.
  std::function<QString(const QString& runtime, const QString& lockName, OtherUsersFiles&)> make;
  const char* why;  // after "the runtime folder RUNTIME is not used: "; LOCK, SOCKET replaced
};

// Lines as the test's messages show them.
std::vector<std::string> Lines(const std::vector<QString>& lines) {
  std::vector<std::string> shown;
  for (const QString& line : lines) shown.push_back(line.toStdString());
  return shown;
}

// A copy started in this process in a thread of its own, so that this thread's event loop can
// answer it: its outcome and its warnings.
std::pair<SingleInstance::Outcome, std::vector<QString>> StartInThread(
    const QString& runtime, const QString& history, const FileOwnership& ownership) {
  auto started = std::async(std::launch::async, [&] {
    SingleInstance instance(runtime, history, ownership);
    const SingleInstance::Outcome outcome = instance.Start(20s);
    return std::pair(outcome, instance.Warnings());
  });
  while (started.wait_for(10ms) != std::future_status::ready) QCoreApplication::processEvents();
  return started.get();
}

// Each way another user could hold the rule: the first copy starts at once, its socket beside
// the history; a second copy hands off to it; their copy is sent nothing and its lock is left as
// it was. A long patience: a copy that waited for their copy would end unreachable.
TEST_F(SingleCopy, AnotherUsersRuntimeFolderLockOrSocketHoldsNobodyOff) {
  const ForeignCase cases[] = {
      {"a folder of another user",
       [](const QString& runtime, const QString& lockName, OtherUsersFiles& ownership) {
         ownership.files.push_back(runtime);
         return runtime + "/" + lockName;
       },
       "it belongs to another user"},
      {"a symbolic link as the folder",
       [](const QString& runtime, const QString& lockName, OtherUsersFiles&) {
         QDir().rename(runtime, runtime + "-real");
         QFile::link(runtime + "-real", runtime);
         return runtime + "/" + lockName;
       },
       "it is a symbolic link"},
      {"a shared folder, as /tmp is",
       [](const QString& runtime, const QString& lockName, OtherUsersFiles&) {
         ::chmod(QFile::encodeName(runtime).constData(), 01777);
         return runtime + "/" + lockName;
       },
       "its mode is 1777, not 0700"},
      {"a folder of mode 0755",
       [](const QString& runtime, const QString& lockName, OtherUsersFiles&) {
         ::chmod(QFile::encodeName(runtime).constData(), 0755);
         return runtime + "/" + lockName;
       },
       "its mode is 0755, not 0700"},
      {"a folder of mode 0777",
       [](const QString& runtime, const QString& lockName, OtherUsersFiles&) {
         ::chmod(QFile::encodeName(runtime).constData(), 0777);
         return runtime + "/" + lockName;
       },
       "its mode is 0777, not 0700"},
      {"a lock file of another user, held",
       [](const QString& runtime, const QString& lockName, OtherUsersFiles& ownership) {
         ownership.files.push_back(runtime + "/" + lockName);
         return runtime + "/" + lockName;
       },
       "its lock file LOCK belongs to another user"},
      {"a symbolic link as the lock file",
       [](const QString& runtime, const QString& lockName, OtherUsersFiles&) {
         const QString theirs = runtime + "/../their.lock";
         QFile::link(theirs, runtime + "/" + lockName);
         return theirs;
       },
       "its lock file LOCK is a symbolic link"},
      {"a socket of another user",
       [](const QString& runtime, const QString& lockName, OtherUsersFiles& ownership) {
         ownership.files.push_back(runtime + "/their.socket");
         return runtime + "/" + lockName;
       },
       "the socket SOCKET belongs to another user"},
      {"a program of another user listening on the socket",
       [](const QString& runtime, const QString& lockName, OtherUsersFiles& ownership) {
         ownership.peers.push_back(runtime + "/their.socket");
         return runtime + "/" + lockName;
       },
       "the program answering on SOCKET runs as another user"},
  };
  int round = 0;
  for (const ForeignCase& c : cases) {
    SCOPED_TRACE(c.name);
    data_ = QString("data-%1").arg(++round);
    const QString runtime = Path(QString("run-%1").arg(round));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    OtherUsersFiles ownership;
    const QString socket = runtime + "/their.socket";
    const QString theirLock = c.make(runtime, RuntimeLockName(), ownership);
    const TheirCopy theirs(theirLock, socket);
    ASSERT_TRUE(theirs.Ready());
    const QString warning =
        "lotto-analyzer: the runtime folder " + runtime + " is not used: " +
        QString(c.why).replace("LOCK", RuntimeLockName()).replace("SOCKET", socket) +
        "; the lock beside the saved draws decides";

    SingleInstance first(runtime, DataFolder(), ownership);
    ASSERT_EQ(first.Start(20s), SingleInstance::Outcome::First);
    EXPECT_EQ(Lines(first.Warnings()), Lines({warning}));
    first.Listen([](const SingleInstance::Request&) { return SingleInstance::Answer::Raised; });
    EXPECT_EQ(InstanceLock::ReadNote(DataFolder() + "/lotto-analyzer.lock").toStdString(),
              (DataFolder() + "/lotto-analyzer.socket").toStdString());

    const auto [outcome, warnings] = StartInThread(runtime, DataFolder(), ownership);
    EXPECT_EQ(outcome, SingleInstance::Outcome::OtherRaised);
    EXPECT_EQ(Lines(warnings), Lines({warning}));
    EXPECT_EQ(theirs.Received().toStdString(), "");
    EXPECT_EQ(theirs.NoteInTheirLock(), theirs.Note().toStdString());
  }
}

// A runtime folder that is missing is made as one: for this user alone, and used.
TEST_F(SingleCopy, AMissingRuntimeFolderIsMadeForThisUserAlone) {
  const QString runtime = Path("new/run");
  SingleInstance instance(runtime, DataFolder());
  ASSERT_EQ(instance.Start(200ms), SingleInstance::Outcome::First);
  EXPECT_EQ(Lines(instance.Warnings()), std::vector<std::string>());
  struct stat made {};
  ASSERT_EQ(::stat(QFile::encodeName(runtime).constData(), &made), 0);
  EXPECT_EQ(made.st_mode & 07777, 0700u);
  EXPECT_TRUE(QFile::exists(runtime + "/" + RuntimeLockName()));
}

// Beside the history the lock is this user's own, so a copy that holds it runs; but a socket of
// another user that its note names is not asked, and the copy is told unreachable as before.
TEST_F(SingleCopy, ASocketOfAnotherUserNamedBesideTheHistoryIsNotAsked) {
  QDir().mkpath(DataFolder());
  const QString socket = Path("their.socket");
  const TheirCopy theirs(DataFolder() + "/lotto-analyzer.lock", socket);
  ASSERT_TRUE(theirs.Ready());
  OtherUsersFiles ownership;
  ownership.files.push_back(socket);
  SingleInstance instance(Path("blocker/run"), DataFolder(), ownership);
  EXPECT_EQ(instance.Start(200ms), SingleInstance::Outcome::OtherUnreachable);
  EXPECT_EQ(Lines(instance.Warnings()).back(), "lotto-analyzer: the socket " +
                                                   socket.toStdString() +
                                                   " belongs to another user; it is not asked");
  EXPECT_EQ(theirs.Received().toStdString(), "");
}

// The lines the program prints as its own, without those of Qt (which warns about the runtime
// folder in its own words).
std::vector<std::string> OwnLines(const QByteArray& err) {
  std::vector<std::string> own;
  for (const QByteArray& line : err.split('\n')) {
    if (line.startsWith("lotto-analyzer:")) own.push_back(line.toStdString());
  }
  return own;
}

// The real program where another user holds its runtime folder, or files in it (as root a file
// is given to nobody): the first copy starts, with no wait and no question on the screen (either
// would keep it from listening), and says why once; a second copy hands off to it.
TEST_F(SingleCopy, TheProgramStartsAndHandsOffWhereAnotherUserHoldsItsRuntimeFolder) {
  struct Case {
    const char* name;
    bool asRoot;  // gives a file to nobody
    // Prepares the runtime folder; gives where their lock goes.
    std::function<QString(const QString& runtime, const QString& lockName)> make;
    // Gives their files away once they are made.
    std::function<bool(const QString& runtime, const QString& lock, uid_t nobody)> giveAway;
    const char* why;  // after "the runtime folder RUNTIME is not used: "; LOCK replaced
  };
  const auto noneGiven = [](const QString&, const QString&, uid_t) { return true; };
  const auto give = [](const QString& file, uid_t nobody) {
    return ::chown(QFile::encodeName(file).constData(), nobody, static_cast<gid_t>(-1)) == 0;
  };
  const Case cases[] = {
      {"a shared folder where their lock is held, naming their socket", false,
       [](const QString& runtime, const QString& lockName) {
         ::chmod(QFile::encodeName(runtime).constData(), 0777);
         return runtime + "/" + lockName;
       },
       noneGiven, "its mode is 0777, not 0700"},
      {"a symbolic link as the lock file", false,
       [](const QString& runtime, const QString& lockName) {
         const QString theirs = runtime + "/../their.lock";
         QFile::link(theirs, runtime + "/" + lockName);
         return theirs;
       },
       noneGiven, "its lock file LOCK is a symbolic link"},
      {"a folder of nobody's", true,
       [](const QString& runtime, const QString& lockName) { return runtime + "/" + lockName; },
       [give](const QString& runtime, const QString&, uid_t nobody) {
         return give(runtime, nobody);
       },
       "it belongs to another user"},
      {"a lock file of nobody's, held", true,
       [](const QString& runtime, const QString& lockName) { return runtime + "/" + lockName; },
       [give](const QString&, const QString& lock, uid_t nobody) { return give(lock, nobody); },
       "its lock file LOCK belongs to another user"},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const passwd* nobody = ::getpwnam("nobody");
    if (c.asRoot && (::geteuid() != 0 || nobody == nullptr)) {
      GTEST_SKIP() << "the remaining cases give files to nobody, which only root may";
    }
    data_ = QString("data-%1").arg(++round);
    const QString runtime = Path(QString("run-%1").arg(round));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    const QString theirLock = c.make(runtime, RuntimeLockName());
    const TheirCopy theirs(theirLock, runtime + "/their.socket");
    ASSERT_TRUE(theirs.Ready());
    ASSERT_TRUE(c.giveAway(runtime, theirLock, nobody == nullptr ? 0 : nobody->pw_uid));
    const std::string warning =
        "lotto-analyzer: the runtime folder " + runtime.toStdString() +
        " is not used: " + QString(c.why).replace("LOCK", RuntimeLockName()).toStdString() +
        "; the lock beside the saved draws decides";

    QProcess first;
    Start(first, runtime);
    ASSERT_TRUE(WaitUntilListening(first)) << first.readAllStandardError().toStdString();
    QProcess second;
    Start(second, runtime);
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(OwnLines(second.readAllStandardError()),
              (std::vector<std::string>{warning, kBroughtForwardLine}));
    EXPECT_EQ(first.state(), QProcess::Running);
    End(first);
    EXPECT_EQ(OwnLines(first.readAllStandardError()), std::vector<std::string>{warning});
    EXPECT_EQ(theirs.Received().toStdString(), "");
    EXPECT_EQ(theirs.NoteInTheirLock(), theirs.Note().toStdString());
  }
}

}  // namespace
}  // namespace lotto::test
