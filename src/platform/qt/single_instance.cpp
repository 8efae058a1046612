#include "platform/qt/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <utility>

namespace lotto {
namespace {

constexpr char kRequest[] = "raise\n";
constexpr char kReply[] = "raised\n";

// A folder this process can make files in, made when missing.
bool Usable(const QString& folder) {
  if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
  const QFileInfo info(folder);
  return info.isDir() && info.isWritable();
}

}  // namespace

SingleInstance::SingleInstance(QString runtimeFolder, QString historyFolder)
    : runtimeFolder_(std::move(runtimeFolder)), historyFolder_(std::move(historyFolder)) {
  const QString canonical = QDir(historyFolder_).absolutePath();
  key_ = QString::fromLatin1(
      QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha256).toHex().left(16));
}

SingleInstance::~SingleInstance() {
  if (server_) server_->close();
}

QString SingleInstance::RuntimeFolder() {
  if (qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) return qEnvironmentVariable("XDG_RUNTIME_DIR");
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

QString SingleInstance::LockPathInRuntime() const {
  return runtimeFolder_ + "/lotto-analyzer-" + key_ + ".lock";
}

QString SingleInstance::LockPathBesideHistory() const {
  return historyFolder_ + "/lotto-analyzer.lock";
}

QString SingleInstance::SocketPathInRuntime() const {
  return runtimeFolder_ + "/lotto-analyzer-" + key_ + ".socket";
}

SingleInstance::Outcome SingleInstance::Start(std::chrono::milliseconds patience) {
  std::vector<QString> heldByOther;
  if (Usable(runtimeFolder_)) {
    if (runtimeLock_.TryAcquire(LockPathInRuntime()) == InstanceLock::Result::HeldByOther) {
      heldByOther.push_back(LockPathInRuntime());
    }
  }
  // In this order, and no further once one is held: two copies started at the same moment
  // cannot each end up with one lock and wait for the other.
  if (heldByOther.empty() && Usable(historyFolder_)) {
    if (historyLock_.TryAcquire(LockPathBesideHistory()) == InstanceLock::Result::HeldByOther) {
      heldByOther.push_back(LockPathBesideHistory());
    }
  }
  // With no lock to be had at all this copy runs: refusing to start would be worse.
  if (heldByOther.empty()) return Outcome::First;

  // Another copy runs. It notes its address once it listens; one still starting is waited for.
  const QDeadlineTimer deadline(patience);
  do {
    for (const QString& lock : heldByOther) {
      const QString address = QString::fromUtf8(InstanceLock::ReadNote(lock));
      if (!address.isEmpty() && AskToRaise(address, std::chrono::milliseconds(1000))) {
        return Outcome::OtherRaised;
      }
    }
    QThread::msleep(50);
  } while (!deadline.hasExpired());
  return Outcome::OtherUnreachable;
}

bool SingleInstance::AskToRaise(const QString& address, std::chrono::milliseconds timeout) const {
  QLocalSocket socket;
  socket.connectToServer(address);
  const int ms = static_cast<int>(timeout.count());
  if (!socket.waitForConnected(ms)) return false;
  socket.write(kRequest);
  if (!socket.waitForBytesWritten(ms)) return false;
  QByteArray reply;
  while (!reply.contains('\n') && socket.waitForReadyRead(ms)) reply += socket.readAll();
  return reply == kReply;
}

void SingleInstance::Listen(std::function<void()> raise) {
  raise_ = std::move(raise);
  server_ = std::make_unique<QLocalServer>();
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(server_.get(), &QLocalServer::newConnection, this, [this] { Answer(); });
  // The runtime folder is the socket's place; beside the history when that folder is unusable.
  QStringList places;
  if (runtimeLock_.Held()) places << SocketPathInRuntime();
  if (historyLock_.Held()) places << historyFolder_ + "/lotto-analyzer.socket";
  for (const QString& place : places) {
    // A socket file left by a killed copy: the locks held show that nobody listens on it.
    QLocalServer::removeServer(place);
    if (server_->listen(place)) break;
  }
  if (!server_->isListening()) return;
  const QByteArray address = server_->fullServerName().toUtf8();
  runtimeLock_.WriteNote(address);
  historyLock_.WriteNote(address);
}

void SingleInstance::Answer() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto answer = [this, socket] {
      if (!socket->canReadLine()) return;
      if (socket->readLine() == kRequest && raise_) raise_();
      socket->write(kReply);
      socket->flush();
      socket->disconnectFromServer();
    };
    QObject::connect(socket, &QLocalSocket::readyRead, socket, answer);
    answer();  // the request may be here already
  }
}

}  // namespace lotto
