#include "platform/qt/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QStandardPaths>

namespace lotto {

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool InstanceLock::TryAcquire(const QString& path) {
  const QByteArray file = QFile::encodeName(path);
  fd_ = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  // Without a lock file the program still runs: refusing to start would be worse.
  if (fd_ < 0) return true;
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
  ::close(fd_);
  fd_ = -1;
  return false;
}

QString InstanceLock::DefaultPath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  QDir().mkpath(folder);
  return folder + QStringLiteral("/lotto-analyzer.lock");
}

}  // namespace lotto
