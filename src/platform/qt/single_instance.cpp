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

// The request is one line: "raise", then " file=" and " token=" with their values
// percent-encoded, each only when there is one (an unknown field is passed over). The answer is
// one line too.
constexpr char kRequestWord[] = "raise";
constexpr char kRaisedReply[] = "raised\n";
constexpr char kToldReply[] = "told\n";
// Past this, what a caller sends is no request of ours: room for the longest path encoded.
constexpr int kLongestLine = 16384;

QByteArray RequestLine(const SingleInstance::Request& request) {
  QByteArray line = kRequestWord;
  if (!request.file.isEmpty()) line += " file=" + request.file.toUtf8().toPercentEncoding();
  if (!request.activationToken.isEmpty()) {
    line += " token=" + request.activationToken.toUtf8().toPercentEncoding();
  }
  return line + '\n';
}

// The request in a line without its end, or nothing when the line is no request.
std::optional<SingleInstance::Request> ParseRequest(const QByteArray& line) {
  const QList<QByteArray> words = line.split(' ');
  if (words.front() != kRequestWord) return std::nullopt;
  SingleInstance::Request request;
  for (const QByteArray& word : words.mid(1)) {
    const QString value =
        QString::fromUtf8(QByteArray::fromPercentEncoding(word.mid(word.indexOf('=') + 1)));
    if (word.startsWith("file=")) request.file = value;
    if (word.startsWith("token=")) request.activationToken = value;
  }
  return request;
}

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

// Sends all of `bytes` on a non-blocking socket before the deadline.
bool SendAll(int fd, const QByteArray& bytes, const QDeadlineTimer& deadline) {
  qsizetype sent = 0;
  while (sent < bytes.size()) {
    const ssize_t now = ::send(fd, bytes.constData() + sent,
                               static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
    if (now > 0) {
      sent += now;
    } else if (now < 0 && errno == EINTR) {
      continue;
    } else if (now < 0 && errno == EAGAIN) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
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

QString OtherCopyLine(SingleInstance::Outcome outcome, const QString& file) {
  const QString start = QStringLiteral("lotto-analyzer: already running; ");
  const bool raised = outcome == SingleInstance::Outcome::OtherRaised;
  if (file.isEmpty()) {
    return raised ? QString::fromUtf8(kBroughtForwardLine)
                  : start +
                        "it was told of this start, but the desktop may not bring its "
                        "window to the front";
  }
  return start + "it was handed " + file +
         (raised ? " and its window was brought to the front"
                 : ", but the desktop may not bring its window to the front");
}

SingleInstance::Outcome SingleInstance::Start(const Request& request,
                                              std::chrono::milliseconds patience) {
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
  const QByteArray line = RequestLine(request);
  const QDeadlineTimer deadline(patience);
  do {
    for (const QString& lock : heldByOther) {
      const QString address = QString::fromUtf8(InstanceLock::ReadNote(lock));
      if (address.isEmpty()) continue;
      if (const auto answer = Ask(address, line, std::chrono::milliseconds(1000))) {
        switch (*answer) {
          case Answer::Raised:
            return Outcome::OtherRaised;
          case Answer::Told:
            return Outcome::OtherTold;
        }
      }
    }
    QThread::msleep(50);
  } while (!deadline.hasExpired());
  return Outcome::OtherUnreachable;
}

std::optional<SingleInstance::Answer> SingleInstance::Ask(const QString& address,
                                                          const QByteArray& request,
                                                          std::chrono::milliseconds timeout) const {
  sockaddr_un where{};
  if (!SocketAddress(address, where)) return std::nullopt;
  const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (socket.fd < 0) return std::nullopt;
  const QDeadlineTimer deadline(timeout);
  if (::connect(socket.fd, reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    if (errno != EINPROGRESS && errno != EAGAIN) return std::nullopt;
    if (!WaitFor(socket.fd, POLLOUT, deadline)) return std::nullopt;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      return std::nullopt;
    }
  }
  // Only a copy of this user's is asked: a socket another user put at this address is not ours.
  if (!SameUser(socket.fd) || !SendAll(socket.fd, request, deadline)) return std::nullopt;
  QByteArray reply;
  while (!reply.contains('\n') && reply.size() < kLongestLine) {
    if (!WaitFor(socket.fd, POLLIN, deadline)) return std::nullopt;
    char buffer[64];
    const ssize_t got = ::recv(socket.fd, buffer, sizeof buffer, 0);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return std::nullopt;
    }
    reply.append(buffer, got);
  }
  if (reply == kRaisedReply) return Answer::Raised;
  if (reply == kToldReply) return Answer::Told;
  return std::nullopt;
}

void SingleInstance::Listen(std::function<Answer(const Request&)> answer) {
  answer_ = std::move(answer);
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
      const qsizetype end = caller.request.indexOf('\n');
      const std::optional<Request> request =
          end < 0 ? std::nullopt : ParseRequest(caller.request.left(end));
      if (request) {
        const Answer answer = answer_ ? answer_(*request) : Answer::Raised;
        const char* reply = kRaisedReply;
        switch (answer) {
          case Answer::Raised:
            break;
          case Answer::Told:
            reply = kToldReply;
            break;
        }
        // A short reply fits the socket's buffer; a caller gone before it only does not hear it.
        const ssize_t sent = ::send(fd, reply, std::strlen(reply), MSG_NOSIGNAL);
        (void)sent;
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
