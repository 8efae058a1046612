// SPDX-License-Identifier: GPL-3.0-or-later
// The note in a lock file: those kept out read the address its holder wrote last, whatever was
// in the file before; a holder that ends leaves no note behind. A file that is not this user's
// plain file is neither locked, nor written, nor read.
#include "platform/qt/instance_lock.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "support/other_users_files.h"

namespace lotto::test {
namespace {

TEST(InstanceLockNote, ReadsTheLastNoteWrittenAndNothingOnceTheHolderEnds) {
  struct Case {
    const char* name;
    QByteArray left;  // in the file before the lock is taken (a killed holder's note)
    std::vector<QByteArray> written;
  };
  const Case cases[] = {
      {"new file", "", {"/run/user/1000/a.socket"}},
      {"a longer note left by a killed holder",
       "/a/much/longer/path/of/an/earlier/holder.socket",
       {"/run/b.socket"}},
      {"the same note left", "/run/b.socket", {"/run/b.socket"}},
      {"a shorter note written after a longer one", "", {"/run/a/long/one.socket", "/run/c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath("test.lock");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(c.left);
    }
    {
      InstanceLock lock;
      ASSERT_EQ(lock.TryAcquire(path), InstanceLock::Result::Acquired);
      InstanceLock other;
      EXPECT_EQ(other.TryAcquire(path), InstanceLock::Result::HeldByOther);
      for (const QByteArray& note : c.written) lock.WriteNote(note);
      EXPECT_EQ(InstanceLock::ReadNote(path), c.written.back());
    }
    EXPECT_EQ(InstanceLock::ReadNote(path), QByteArray());
  }
}

TEST(InstanceLockFile, OnlyThisUsersPlainFileIsLockedWrittenOrRead) {
  using Result = InstanceLock::Result;
  struct Case {
    const char* name;
    // Puts something at `lock`; `theirs` is another user's file holding a note.
    std::function<bool(const QString& lock, const QString& theirs)> make;
    Result result;
  };
  const Case cases[] = {
      {"another user's file",
       [](const QString& lock, const QString& theirs) {
         return ::link(QFile::encodeName(theirs).constData(),
                       QFile::encodeName(lock).constData()) == 0;
       },
       Result::OtherUsersFile},
      {"a symbolic link to another user's file",
       [](const QString& lock, const QString& theirs) { return QFile::link(theirs, lock); },
       Result::SymbolicLink},
      {"a symbolic link to nothing",
       [](const QString& lock, const QString& theirs) {
         return QFile::link(theirs + ".missing", lock);
       },
       Result::SymbolicLink},
      {"a FIFO without a writer",
       [](const QString& lock, const QString&) {
         return ::mkfifo(QFile::encodeName(lock).constData(), 0600) == 0;
       },
       Result::Unavailable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString theirs = folder.filePath("theirs");
    const QString lock = folder.filePath("test.lock");
    {
      QFile file(theirs);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("/tmp/their.socket");
    }
    OtherUsersFiles ownership;
    ownership.files.push_back(theirs);
    ASSERT_TRUE(c.make(lock, theirs));

    InstanceLock instanceLock;
    EXPECT_EQ(instanceLock.TryAcquire(lock, ownership), c.result);
    EXPECT_FALSE(instanceLock.Held());
    instanceLock.WriteNote("/run/mine.socket");
    EXPECT_EQ(InstanceLock::ReadNote(lock, ownership), QByteArray());
    QFile file(theirs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "/tmp/their.socket");
    EXPECT_FALSE(QFile::exists(theirs + ".missing"));
  }
}

}  // namespace
}  // namespace lotto::test
