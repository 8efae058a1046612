#pragma once
// One copy of the program for one saved history. The first copy holds a lock in the user's
// runtime folder and one beside the saved history, and listens on a local socket (only for
// processes of the same user); a later copy
// finds a lock held, asks the running copy over its socket to bring its window to the front, and
// ends. The lock beside the history keeps two copies off one history even when their runtime
// folders differ or one cannot be written; the running copy notes its socket's address in the
// lock files so that a later copy finds it from either. A killed copy leaves its locks to the
// kernel, which drops them, and its socket file, which the next first copy removes.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "platform/qt/instance_lock.h"

class QSocketNotifier;

namespace lotto {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    First,             // no other copy runs on this history: this one goes on
    OtherRaised,       // another copy runs and has brought its window to the front
    OtherUnreachable,  // another copy holds the lock but did not answer in time
  };

  // runtimeFolder: the user's runtime folder, empty when there is none; historyFolder: the
  // folder of the saved history (made when missing, to hold its lock).
  SingleInstance(QString runtimeFolder, QString historyFolder);
  ~SingleInstance() override;

  // Takes the locks, or asks the copy that holds them to come forward; a copy still starting
  // is waited for up to `patience`.
  Outcome Start(std::chrono::milliseconds patience = std::chrono::seconds(5));
  // After Start gave First: answers later copies, calling `raise` for each.
  void Listen(std::function<void()> raise);

  // The user's runtime folder as the environment names it: XDG_RUNTIME_DIR as it stands (an
  // unusable one is not replaced by another), else Qt's runtime location.
  static QString RuntimeFolder();

 private:
  QString LockPathInRuntime() const;
  QString LockPathBesideHistory() const;
  QString SocketPathInRuntime() const;
  bool AskToRaise(const QString& address, std::chrono::milliseconds timeout) const;
  bool ListenAt(const QString& place);
  void Accept();
  void Read(int fd);
  void Drop(int fd);

  // A later copy connected and not yet answered.
  struct Caller {
    int fd = -1;
    QByteArray request;
    std::unique_ptr<QSocketNotifier> notifier;
  };

  QString runtimeFolder_;
  QString historyFolder_;
  QString key_;  // names this history's lock and socket in the shared runtime folder
  InstanceLock runtimeLock_;
  InstanceLock historyLock_;
  int listenFd_ = -1;
  QString socketPath_;  // the socket file this copy made, removed when it ends
  std::unique_ptr<QSocketNotifier> listenNotifier_;
  std::vector<std::unique_ptr<Caller>> callers_;
  std::function<void()> raise_;
};

// The line a later copy prints on standard error once the running copy came forward.
inline constexpr const char* kBroughtForwardLine =
    "lotto-analyzer: already running; its window was brought to the front";

}  // namespace lotto
