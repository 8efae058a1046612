#pragma once
// An exclusive lock on a file, held for as long as the object lives. The kernel drops the lock
// when the holder ends, however it ends, so a crash never keeps the next holder out. The holder
// may leave a short note in the file (where it can be reached) for those it keeps out.

#include <QByteArray>
#include <QString>

namespace lotto {

class InstanceLock {
 public:
  enum class Result {
    Acquired,     // this object holds the lock now
    HeldByOther,  // another holder has it
    Unavailable,  // the file cannot be made or opened: there is nothing to lock
  };

  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Opens (or makes) the file and tries the lock without waiting. A lock just acquired keeps the
  // note a killed holder left until WriteNote replaces it; a holder that ends clears its note.
  Result TryAcquire(const QString& path);
  bool Held() const { return fd_ >= 0; }
  // Replaces the note in the held lock's file (written over the old one, then cut to length).
  void WriteNote(const QByteArray& note) const;
  // The note in a lock file, as its holder wrote it; empty when there is none.
  static QByteArray ReadNote(const QString& path);

 private:
  int fd_ = -1;
};

}  // namespace lotto
