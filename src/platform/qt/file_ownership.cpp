// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/file_ownership.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <utility>

namespace lotto {

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) Reset(other.Release());
  return *this;
}

int Descriptor::Release() { return std::exchange(fd_, -1); }

void Descriptor::Reset(int fd) {
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
}

std::optional<FileStatus> FileOwnership::StatusOf(int fd) const {
  struct stat status {};
  if (::fstat(fd, &status) != 0) return std::nullopt;
  return FileStatus{status.st_uid, status.st_mode};
}

std::optional<uid_t> FileOwnership::PeerOf(int socket) const {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || length != sizeof peer) {
    return std::nullopt;
  }
  return peer.uid;
}

uid_t FileOwnership::User() { return ::geteuid(); }

const FileOwnership& FileOwnership::System() {
  static const FileOwnership kSystem;
  return kSystem;
}

namespace {

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// The folder at `path` opened as a folder and not through a symbolic link, made when missing;
// errno tells why not.
Descriptor OpenOrMakeFolder(const QByteArray& path) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  Descriptor folder(::open(path.constData(), kFlags));
  if (folder.Open() || errno != ENOENT) return folder;
  QDir().mkpath(QFileInfo(QFile::decodeName(path)).path());
  // Made as the runtime folder is meant to be; an umask can only take bits away, which the
  // check of the mode then finds.
  if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return folder;
  folder.Reset(::open(path.constData(), kFlags));
  return folder;
}

}  // namespace

OpenedRuntimeFolder OpenRuntimeFolder(const QString& path, const FileOwnership& ownership) {
  OpenedRuntimeFolder opened;
  if (path.isEmpty()) {
    opened.refusal = QStringLiteral("no runtime folder is set");
    return opened;
  }
  const QString named = QStringLiteral("the runtime folder %1 is not used: ").arg(path);
  const QByteArray file = QFile::encodeName(path);
  Descriptor folder = OpenOrMakeFolder(file);
  if (!folder.Open()) {
    const int error = errno;
    struct stat found {};
    const bool exists = ::lstat(file.constData(), &found) == 0;
    if (exists && S_ISLNK(found.st_mode)) {
      opened.refusal = named + "it is a symbolic link";
    } else if (exists && !S_ISDIR(found.st_mode)) {
      opened.refusal = named + "it is not a folder";
    } else {
      opened.refusal = named + "it cannot be opened (" + SystemReason(error) + ")";
    }
    return opened;
  }
  const std::optional<FileStatus> status = ownership.StatusOf(folder.Get());
  if (!status) {
    opened.refusal = named + "its owner cannot be read (" + SystemReason(errno) + ")";
  } else if (status->owner != FileOwnership::User()) {
    opened.refusal = named + "it belongs to another user";
  } else if ((status->mode & 0777) != 0700) {
    opened.refusal = named + QStringLiteral("its mode is %1, not 0700")
                                 .arg(status->mode & 07777, 4, 8, QLatin1Char('0'));
  } else {
    opened.folder = std::move(folder);
  }
  return opened;
}

}  // namespace lotto
