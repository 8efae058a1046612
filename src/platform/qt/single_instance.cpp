// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/single_instance.h"

#include <fcntl.h>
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
bool SameUser(const FileOwnership& ownership, int fd) {
  return ownership.PeerOf(fd) == FileOwnership::User();
}

// The warning for the runtime folder left for `why`.
QString NotUsedLine(const QString& why) {
  return "lotto-analyzer: " + why + "; the lock beside the saved draws decides";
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

// The running copy's one-line answer on a connected socket, read before the deadline; nothing
// when it gives none that this side knows.
std::optional<SingleInstance::Answer> ReadAnswer(int fd, const QDeadlineTimer& deadline) {
  QByteArray reply;
  while (!reply.contains('\n') && reply.size() < kLongestLine) {
    if (!WaitFor(fd, POLLIN, deadline)) return std::nullopt;
    char buffer[64];
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EAGAIN || errno == EINTR) continue;
      return std::nullopt;
    }
    reply.append(buffer, got);
  }
  if (reply == kRaisedReply) return SingleInstance::Answer::Raised;
  if (reply == kToldReply) return SingleInstance::Answer::Told;
  return std::nullopt;
}

// A folder this process can make files in, made when missing.
bool Usable(const QString& folder) {
  if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
  const QFileInfo info(folder);
  return info.isDir() && info.isWritable();
}

}  // namespace

SingleInstance::SingleInstance(QString runtimeFolder, QString historyFolder,
                               const FileOwnership& ownership)
    : runtimeFolder_(std::move(runtimeFolder)),
      historyFolder_(std::move(historyFolder)),
      ownership_(ownership) {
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

QString SingleInstance::LockNameInRuntime() const { return "lotto-analyzer-" + key_ + ".lock"; }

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
  warnings_.clear();
  // In this order, and no further once one is held: two copies started at the same moment
  // cannot each end up with one lock and wait for the other.
  if (TryRuntimeLock() == InstanceLock::Result::HeldByOther) {
    return AskTheHolder(Place::Runtime, RequestLine(request), patience);
  }
  if (TryHistoryLock() == InstanceLock::Result::HeldByOther) {
    return AskTheHolder(Place::History, RequestLine(request), patience);
  }
  // With no lock to be had at all this copy runs: refusing to start would be worse.
  return Outcome::First;
}

InstanceLock::Result SingleInstance::TryRuntimeLock() {
  OpenedRuntimeFolder opened = OpenRuntimeFolder(runtimeFolder_, ownership_);
  if (!opened.folder.Open()) {
    Warn(NotUsedLine(opened.refusal));
    return InstanceLock::Result::Unavailable;
  }
  runtimeFolderFd_ = std::move(opened.folder);
  const QString name = LockNameInRuntime();
  const InstanceLock::Result result =
      runtimeLock_.TryAcquire(name, ownership_, runtimeFolderFd_.Get());
  switch (result) {
    case InstanceLock::Result::Acquired:
    case InstanceLock::Result::HeldByOther:
      break;
    case InstanceLock::Result::Unavailable:
      runtimeFolderFd_.Reset();  // nothing held there: the socket goes beside the history
      break;
    case InstanceLock::Result::OtherUsersFile:
      NotUsingRuntime("its lock file " + name + " belongs to another user");
      break;
    case InstanceLock::Result::SymbolicLink:
      NotUsingRuntime("its lock file " + name + " is a symbolic link");
      break;
  }
  return result;
}

InstanceLock::Result SingleInstance::TryHistoryLock() {
  if (!Usable(historyFolder_)) return InstanceLock::Result::Unavailable;
  const QString path = LockPathBesideHistory();
  const InstanceLock::Result result = historyLock_.TryAcquire(path, ownership_);
  switch (result) {
    case InstanceLock::Result::Acquired:
    case InstanceLock::Result::HeldByOther:
    case InstanceLock::Result::Unavailable:
      break;
    case InstanceLock::Result::OtherUsersFile:
      Warn("lotto-analyzer: the lock file " + path + " belongs to another user; it is not used");
      break;
    case InstanceLock::Result::SymbolicLink:
      Warn("lotto-analyzer: the lock file " + path + " is a symbolic link; it is not used");
      break;
  }
  return result;
}

void SingleInstance::NotUsingRuntime(const QString& why) {
  Warn(NotUsedLine("the runtime folder " + runtimeFolder_ + " is not used: " + why));
  runtimeFolderFd_.Reset();
}

void SingleInstance::Warn(const QString& line) {
  if (std::find(warnings_.begin(), warnings_.end(), line) == warnings_.end()) {
    warnings_.push_back(line);
  }
}

SingleInstance::Outcome SingleInstance::AskTheHolder(Place place, const QByteArray& request,
                                                     std::chrono::milliseconds patience) {
  // Another copy runs. It notes its address once it listens; one still starting is waited for.
  const QDeadlineTimer deadline(patience);
  for (;;) {
    const QString address = QString::fromUtf8(NoteAt(place));
    const Reply reply =
        address.isEmpty() ? Reply{} : Ask(address, request, std::chrono::seconds(1));
    if (reply.answer) {
      switch (*reply.answer) {
        case Answer::Raised:
          return Outcome::OtherRaised;
        case Answer::Told:
          return Outcome::OtherTold;
      }
    }
    if (!reply.refusal.isEmpty() && place == Place::Runtime) {
      // Whoever holds the runtime lock is not asked: the lock beside the history decides.
      NotUsingRuntime(reply.refusal);
      if (TryHistoryLock() != InstanceLock::Result::HeldByOther) return Outcome::First;
      place = Place::History;
      continue;
    }
    if (!reply.refusal.isEmpty()) {
      Warn("lotto-analyzer: " + reply.refusal + "; it is not asked");
    }
    if (deadline.hasExpired()) return Outcome::OtherUnreachable;
    QThread::msleep(50);
  }
}

QByteArray SingleInstance::NoteAt(Place place) const {
  switch (place) {
    case Place::Runtime:
      return InstanceLock::ReadNote(LockNameInRuntime(), ownership_, runtimeFolderFd_.Get());
    case Place::History:
      return InstanceLock::ReadNote(LockPathBesideHistory(), ownership_);
  }
  return {};
}

SingleInstance::Reply SingleInstance::Ask(const QString& address, const QByteArray& request,
                                          std::chrono::milliseconds timeout) const {
  sockaddr_un where{};
  if (!SocketAddress(address, where)) return {};
  // A socket file of another user's is not ours, whoever listens on it: it is not even tried.
  {
    const Descriptor named(::open(where.sun_path, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (!named.Open()) return {};
    const std::optional<FileStatus> status = ownership_.StatusOf(named.Get());
    if (status && status->owner != FileOwnership::User()) {
      return {std::nullopt, "the socket " + address + " belongs to another user"};
    }
  }
  const Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!socket.Open()) return {};
  const QDeadlineTimer deadline(timeout);
  if (::connect(socket.Get(), reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    if (errno != EINPROGRESS && errno != EAGAIN) return {};
    if (!WaitFor(socket.Get(), POLLOUT, deadline)) return {};
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(socket.Get(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0) {
      return {};
    }
  }
  // Only a copy of this user's is asked or believed: the file may have changed since it was
  // looked at, the process at the other end cannot.
  if (!SameUser(ownership_, socket.Get())) {
    return {std::nullopt, "the program answering on " + address + " runs as another user"};
  }
  if (!SendAll(socket.Get(), request, deadline)) return {};
  return {ReadAnswer(socket.Get(), deadline), {}};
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
  if (!socket.Open()) return false;
  // A socket file left by a killed copy: the locks held show that nobody listens on it.
  ::unlink(where.sun_path);
  if (::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&where), sizeof where) != 0) {
    return false;
  }
  // Only this user may connect; set before listening, so no one connects earlier.
  if (::chmod(where.sun_path, 0600) != 0 || ::listen(socket.Get(), 16) != 0) {
    ::unlink(where.sun_path);
    return false;
  }
  listenFd_ = socket.Release();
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
    if (!SameUser(ownership_, fd)) {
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
