// The note in a lock file: those kept out read the address its holder wrote last, whatever was
// in the file before; a holder that ends leaves no note behind.
#include "platform/qt/instance_lock.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <vector>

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

}  // namespace
}  // namespace lotto::test
