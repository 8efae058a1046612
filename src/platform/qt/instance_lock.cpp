// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/instance_lock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace lotto {
namespace {

// The lock file opened with `flags`, and whether it is one to use: nothing is written to a file
// or locked in it before its owner is known. O_NONBLOCK: a FIFO of that name cannot hold the open.
struct OpenedLockFile {
  Descriptor file;
  InstanceLock::Result refusal = InstanceLock::Result::Acquired;  // Acquired: none
};

OpenedLockFile OpenLockFile(const QString& path, const FileOwnership& ownership, int folder,
                            int flags) {
  OpenedLockFile opened;
  const QByteArray name = QFile::encodeName(path);
  opened.file.Reset(
      ::openat(folder, name.constData(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600));
  if (!opened.file.Open()) {
    opened.refusal =
        errno == ELOOP ? InstanceLock::Result::SymbolicLink : InstanceLock::Result::Unavailable;
    return opened;
  }
  const std::optional<FileStatus> status = ownership.StatusOf(opened.file.Get());
  if (!status || !S_ISREG(status->mode)) {
    opened.refusal = InstanceLock::Result::Unavailable;
  } else if (status->owner != FileOwnership::User()) {
    opened.refusal = InstanceLock::Result::OtherUsersFile;
  }
  if (opened.refusal != InstanceLock::Result::Acquired) opened.file.Reset();
  return opened;
}

}  // namespace

InstanceLock::~InstanceLock() {
  if (fd_ < 0) return;
  // The note is cleared while the lock is still held, so that the next holder finds nothing to
  // clear; a killed holder leaves its note, which the next one writes over.
  if (::ftruncate(fd_, 0) != 0) {
    // Left as it is: the next holder clears it.
  }
  ::close(fd_);
}

InstanceLock::Result InstanceLock::TryAcquire(const QString& path, const FileOwnership& ownership,
                                              int folder) {
  if (fd_ >= 0) return Result::Acquired;
  OpenedLockFile opened = OpenLockFile(path, ownership, folder, O_RDWR | O_CREAT);
  if (!opened.file.Open()) return opened.refusal;
  if (::flock(opened.file.Get(), LOCK_EX | LOCK_NB) != 0) {
    return errno == EWOULDBLOCK ? Result::HeldByOther : Result::Unavailable;
  }
  fd_ = opened.file.Release();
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

QByteArray InstanceLock::ReadNote(const QString& path, const FileOwnership& ownership, int folder) {
  const OpenedLockFile opened = OpenLockFile(path, ownership, folder, O_RDONLY);
  if (!opened.file.Open()) return {};
  char note[4096];
  const ssize_t got = ::pread(opened.file.Get(), note, sizeof note, 0);
  if (got <= 0) return {};
  return QByteArray(note, got).trimmed();
}

}  // namespace lotto
