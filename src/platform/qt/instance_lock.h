#pragma once
// Lets one copy of the program run at a time: an exclusive lock on a file in the user's runtime
// folder. The kernel drops the lock when the holder ends, however it ends, so a crash never
// keeps the program from starting again.

#include <QString>

namespace lotto {

class InstanceLock {
 public:
  InstanceLock() = default;
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // True when this process now holds the lock; false when another copy holds it.
  bool TryAcquire(const QString& path);
  // The lock file in Qt's runtime location (which copes with an unset XDG_RUNTIME_DIR).
  static QString DefaultPath();

 private:
  int fd_ = -1;
};

}  // namespace lotto
