#include "platform/qt/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace lotto {

InstanceLock::~InstanceLock() {
  if (fd_ < 0) return;
  // The note is cleared while the lock is still held, so that the next holder finds nothing to
  // clear; a killed holder leaves its note, which the next one writes over.
  if (::ftruncate(fd_, 0) != 0) {
    // Left as it is: the next holder clears it.
  }
  ::close(fd_);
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
  // A note an earlier holder left (it was killed) stays until WriteNote replaces it: it names
  // where that holder listened, which nobody answers on, and those kept out try it and wait.
  // Usually it is this holder's own address again, so nothing needs cutting at all.
  return Result::Acquired;
}

void InstanceLock::WriteNote(const QByteArray& note) const {
  if (fd_ < 0) return;
  // Written over whatever is there, then cut to its length: one truncation, and none at all when
  // the file held nothing longer.
  const ssize_t written = ::pwrite(fd_, note.constData(), static_cast<size_t>(note.size()), 0);
  if (written < 0) return;  // an unwritten note is only an address that cannot be read
  struct stat status {};
  if (::fstat(fd_, &status) == 0 && status.st_size <= written) return;
  if (::ftruncate(fd_, written) != 0) {
    // A longer old note's tail stays: the address read from it fails, the lock holds anyway.
  }
}

QByteArray InstanceLock::ReadNote(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(4096).trimmed();
}

}  // namespace lotto
