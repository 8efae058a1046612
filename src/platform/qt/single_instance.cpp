#include "platform/qt/single_instance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace lotto {
namespace {

constexpr char kRequest[] = "raise\n";
constexpr char kReply[] = "raised\n";
constexpr int kLongestLine = 64;  // past this, what a caller sends is no request of ours

// A socket closed when it goes out of scope.
struct Descriptor {
  explicit Descriptor(int descriptor) : fd(descriptor) {}
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int fd;
};

// The address of a socket file; false when the path does not fit one.
bool SocketAddress(const QString& path, sockaddr_un& where) {
  const QByteArray file = QFile::encodeName(path);
  if (file.isEmpty() || static_cast<size_t>(file.size()) >= sizeof where.sun_path) return false;
  where.sun_family = AF_UNIX;
  std::memcpy(where.sun_path, file.constData(), static_cast<size_t>(file.size()));
  where.sun_path[file.size()] = '\0';
  return true;
}

// Whether the process at the other end of a connected local socket runs as this user.
bool SameUser(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer &&
         peer.uid == ::geteuid();
}

// Waits until the socket is ready for `events` or the deadline passes.
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline) {
  for (;;) {
    pollfd watched{fd, events, 0};
    const qint64 left = deadline.remainingTime();
    const int ready = ::poll(&watched, 1, left < 0 ? 0 : static_cast<int>(left));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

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
  for (const auto& caller : callers_) ::close(caller->fd);
  listenNotifier_.reset();
  if (listenFd_ >= 0) {
    ::close(listenFd_);
    // Still holding the locks: nobody else listens at this path.
    ::unlink(QFile::encodeName(socketPath_).constData());
  }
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
  sockaddr_un where{};
  if (!SocketAddress(address, where)) return false;
  const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (socket.fd < 0) return false;
  const QDeadlineTimer deadline(timeout);
  if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    if (errno != EINPROGRESS && errno != EAGAIN) return false;
    if (!WaitFor(socket.fd, POLLOUT, deadline)) return false;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      return false;
    }
  }
  // Only a copy of this user's is asked: a socket another user put at this address is not ours.
  if (!SameUser(socket.fd)) return false;
  const size_t requestLength = sizeof kRequest - 1;
  if (::send(socket.fd, kRequest, requestLength, MSG_NOSIGNAL) !=
      static_cast<ssize_t>(requestLength)) {
    return false;
  }
  QByteArray reply;
  while (!reply.contains('\n') && reply.size() < kLongestLine) {
    if (!WaitFor(socket.fd, POLLIN, deadline)) return false;
    char buffer[64];
    const ssize_t got = ::recv(socket.fd, buffer, sizeof buffer, 0);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return false;
    }
    reply.append(buffer, got);
  }
  return reply == kReply;
}

void SingleInstance::Listen(std::function<void()> raise) {
  raise_ = std::move(raise);
  // The runtime folder is the socket's place; beside the history when that folder is unusable.
  QStringList places;
  if (runtimeLock_.Held()) places << SocketPathInRuntime();
  if (historyLock_.Held()) places << historyFolder_ + "/lotto-analyzer.socket";
  for (const QString& place : places) {
    if (ListenAt(place)) break;
  }
  if (listenFd_ < 0) return;
  listenNotifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
  QObject::connect(listenNotifier_.get(), &QSocketNotifier::activated, this, [this] { Accept(); });
  const QByteArray address = socketPath_.toUtf8();
  runtimeLock_.WriteNote(address);
  historyLock_.WriteNote(address);
}

bool SingleInstance::ListenAt(const QString& place) {
  sockaddr_un where{};
  if (!SocketAddress(place, where)) return false;
  Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (socket.fd < 0) return false;
  // A socket file left by a killed copy: the locks held show that nobody listens on it.
  ::unlink(where.sun_path);
  if (::bind(socket.fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) return false;
  // Only this user may connect; set before listening, so no one connects earlier.
  if (::chmod(where.sun_path, 0600) != 0 || ::listen(socket.fd, 16) != 0) {
    ::unlink(where.sun_path);
    return false;
  }
  listenFd_ = std::exchange(socket.fd, -1);
  socketPath_ = place;
  return true;
}

void SingleInstance::Accept() {
  for (;;) {
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      return;  // EAGAIN: every waiting caller taken; anything else: tried again on the next call
    }
    // The socket's mode already keeps other users out; the peer's credentials make sure.
    if (!SameUser(fd)) {
      ::close(fd);
      continue;
    }
    auto caller = std::make_unique<Caller>();
    caller->fd = fd;
    caller->notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(caller->notifier.get(), &QSocketNotifier::activated, this,
                     [this, fd] { Read(fd); });
    callers_.push_back(std::move(caller));
    Read(fd);  // the request may be here already
  }
}

void SingleInstance::Read(int fd) {
  const auto found = std::find_if(callers_.begin(), callers_.end(),
                                  [fd](const auto& caller) { return caller->fd == fd; });
  if (found == callers_.end()) return;
  Caller& caller = **found;
  for (;;) {
    char buffer[64];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN) return;  // more to come
    if (got <= 0) break;                     // the caller went away, or the socket failed
    caller.request.append(buffer, got);
    if (caller.request.contains('\n') || caller.request.size() >= kLongestLine) {
      const int line = static_cast<int>(caller.request.indexOf('\n'));
      if (line >= 0 && caller.request.left(line + 1) == kRequest) {
        if (raise_) raise_();
        const ssize_t sent = ::send(fd, kReply, sizeof kReply - 1, MSG_NOSIGNAL);
        (void)sent;  // a caller gone before the reply only does not hear it
      }
      break;
    }
  }
  Drop(fd);
}

void SingleInstance::Drop(int fd) {
  const auto found = std::find_if(callers_.begin(), callers_.end(),
                                  [fd](const auto& caller) { return caller->fd == fd; });
  if (found == callers_.end()) return;
  // The notifier may be the one whose signal runs now: it goes once control is back in the loop.
  (*found)->notifier->setEnabled(false);
  (*found)->notifier.release()->deleteLater();
  ::close(fd);
  callers_.erase(found);
}

}  // namespace lotto
