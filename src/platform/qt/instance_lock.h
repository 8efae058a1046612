// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An exclusive lock on a file, held for as long as the object lives. The kernel drops the lock
// when the holder ends, however it ends, so a crash never keeps the next holder out. The holder
// may leave a short note in the file (where it can be reached) for those it keeps out. Only a
// plain file of this user's, reached through no symbolic link, is locked or read: a file that
// another user made is theirs, and is neither locked nor written nor believed.

#include <fcntl.h>

#include <QByteArray>
#include <QString>

#include "platform/qt/file_ownership.h"

namespace lotto {

class InstanceLock {
 public:
  enum class Result {
    Acquired,        // this object holds the lock now
    HeldByOther,     // another holder has it
    Unavailable,     // the file cannot be made or opened, or is no plain file: nothing to lock
    OtherUsersFile,  // the file belongs to another user: left as it is
    SymbolicLink,    // a symbolic link stands at the file's name: left as it is
  };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Opens (or makes) the file and tries the lock without waiting. `path` is taken in the open
  // folder `folder` (AT_FDCWD: as it stands). A lock just acquired keeps the note a killed holder
  // left until WriteNote replaces it; a holder that ends clears its note.
  Result TryAcquire(const QString& path, const FileOwnership& ownership = FileOwnership::System(),
                    int folder = AT_FDCWD);
  bool Held() const { return fd_ >= 0; }
  // Replaces the note in the held lock's file (written over the old one, then cut to length).
  void WriteNote(const QByteArray& note) const;
  // The note in a lock file, as its holder wrote it; empty when there is none, or when the file
  // is not one that TryAcquire would lock.
  static QByteArray ReadNote(const QString& path,
                             const FileOwnership& ownership = FileOwnership::System(),
                             int folder = AT_FDCWD);

 private:
  int fd_ = -1;
};

}  // namespace lotto
