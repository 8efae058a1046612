#include "platform/qt/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace lotto {

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

InstanceLock::Result InstanceLock::TryAcquire(const QString& path) {
  if (fd_ >= 0) return Result::Acquired;
  const QByteArray file = QFile::encodeName(path);
  const int fd = ::open(file.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return Result::Unavailable;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool held = errno == EWOULDBLOCK;
    ::close(fd);
    return held ? Result::HeldByOther : Result::Unavailable;
  }
  fd_ = fd;
  // What an earlier holder noted is stale now.
  if (::ftruncate(fd_, 0) != 0) {
    // A note that cannot be cleared is only a stale address: the lock itself holds.
  }
  return Result::Acquired;
}

void InstanceLock::WriteNote(const QByteArray& note) const {
  if (fd_ < 0) return;
  if (::ftruncate(fd_, 0) != 0) return;
  const ssize_t written = ::pwrite(fd_, note.constData(), static_cast<size_t>(note.size()), 0);
  (void)written;  // a short note is only an address that cannot be read: the lock holds anyway
}

QByteArray InstanceLock::ReadNote(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(4096).trimmed();
}

}  // namespace lotto
