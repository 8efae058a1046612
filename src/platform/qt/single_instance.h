// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One copy of the program for one saved history. The first copy holds a lock in the user's
// runtime folder and one beside the saved history, and listens on a local socket (only for
// processes of the same user); a later copy
// finds a lock held, asks the running copy over its socket to bring its window to the front,
// hands it the file of draws it was given and the desktop's activation token, and ends. The lock
// beside the history keeps two copies off one history even when their runtime folders differ or one
// cannot be written; the running copy notes its socket's address in the lock files so that a later
// copy finds it from either. A killed copy leaves its locks to the kernel, which drops them, and
// its socket file, which the next first copy removes.
//
// Nobody else may hold the rule for this user: a runtime folder that is not this user's or not of
// mode 0700 is not used, nor is it when its lock file or the socket a lock names belongs to
// another user, or the program answering there runs as another; the lock beside the history then
// decides alone, at once, and a warning says why.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/qt/file_ownership.h"
#include "platform/qt/instance_lock.h"

class QSocketNotifier;

namespace lotto {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  enum class Outcome {
    First,             // no other copy runs on this history: this one goes on
    OtherRaised,       // another copy runs and has brought its window to the front
    OtherTold,         // another copy runs and was told, but could not bring its window forward
    OtherUnreachable,  // another copy holds the lock but did not answer in time
  };

  // What a later copy hands the running one.
  struct Request {
    QString file;             // a file of draws to open, absolute; empty for none
    QString activationToken;  // the desktop's token for bringing a window forward, or empty
    friend bool operator==(const Request&, const Request&) = default;
  };

  // What the running copy could do about its window.
  enum class Answer {
    Raised,  // brought it to the front, or asked the desktop to with a token it accepts
    Told,    // the desktop gives it no way to come forward of its own accord
  };

  // runtimeFolder: the user's runtime folder, empty when there is none; historyFolder: the
  // folder of the saved history (made when missing, to hold its lock); ownership: whose the
  // files and the peers are, which must outlive this object.
  SingleInstance(QString runtimeFolder, QString historyFolder,
                 const FileOwnership& ownership = FileOwnership::System());
  ~SingleInstance() override;

  // Takes the locks, or hands `request` to the copy that holds them; a copy still starting is
  // waited for up to `patience`.
  Outcome Start(const Request& request,
                std::chrono::milliseconds patience = std::chrono::seconds(5));
  Outcome Start(std::chrono::milliseconds patience = std::chrono::seconds(5)) {
    return Start(Request{}, patience);
  }
  // After Start gave First: answers later copies, calling `answer` for each request.
  void Listen(std::function<Answer(const Request&)> answer);
  // The lines for standard error that the last Start left: why the runtime folder, or a lock
  // file or socket, was not used.
  const std::vector<QString>& Warnings() const { return warnings_; }

  // The user's runtime folder as the environment names it: XDG_RUNTIME_DIR as it stands (an
  // unusable one is not replaced by another), else Qt's runtime location.
  static QString RuntimeFolder();

 private:
  // Where the lock that keeps this copy out is.
  enum class Place { Runtime, History };
  // What asking a running copy gave: its answer, else why it may not be asked (empty when it
  // just did not answer in time).
  struct Reply {
    std::optional<Answer> answer;
    QString refusal;
  };

  QString LockNameInRuntime() const;
  QString LockPathBesideHistory() const;
  QString SocketPathInRuntime() const;
  InstanceLock::Result TryRuntimeLock();
  InstanceLock::Result TryHistoryLock();
  // Leaves the runtime folder, warning why.
  void NotUsingRuntime(const QString& why);
  void Warn(const QString& line);
  Outcome AskTheHolder(Place place, const QByteArray& request, std::chrono::milliseconds patience);
  QByteArray NoteAt(Place place) const;
  Reply Ask(const QString& address, const QByteArray& request,
            std::chrono::milliseconds timeout) const;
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
  const FileOwnership& ownership_;
  Descriptor runtimeFolderFd_;  // the runtime folder while it is used
  std::vector<QString> warnings_;
  QString key_;  // names this history's lock and socket in the shared runtime folder
  InstanceLock runtimeLock_;
  InstanceLock historyLock_;
  int listenFd_ = -1;
  QString socketPath_;  // the socket file this copy made, removed when it ends
  std::unique_ptr<QSocketNotifier> listenNotifier_;
  std::vector<std::unique_ptr<Caller>> callers_;
  std::function<Answer(const Request&)> answer_;
};

// The line a later copy prints on standard error once the running copy came forward.
inline constexpr const char* kBroughtForwardLine =
    "lotto-analyzer: already running; its window was brought to the front";
// The line a later copy prints on standard error for what the running copy did: brought
// forward (kBroughtForwardLine without a file), or told when the desktop gives it no way to come
// forward; `file` is what it was handed, or empty.
QString OtherCopyLine(SingleInstance::Outcome outcome, const QString& file);

}  // namespace lotto
