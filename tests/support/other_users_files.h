// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files and programs of another user, for tests that run as one user: the named files (matched by
// the file itself, not its name, so a file opened through any path counts) and the programs
// listening at the named socket addresses are reported as another user's; everything else as the
// system reports it.

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/qt/file_ownership.h"

namespace lotto::test {

class OtherUsersFiles : public FileOwnership {
 public:
  static uid_t OtherUser() { return User() + 1; }

  std::vector<QString> files;  // whose owner is another user
  std::vector<QString> peers;  // socket addresses where a program of another user listens

  std::optional<FileStatus> StatusOf(int fd) const override {
    std::optional<FileStatus> status = FileOwnership::StatusOf(fd);
    struct stat opened {};
    if (!status || ::fstat(fd, &opened) != 0) return status;
    for (const QString& file : files) {
      struct stat named {};
      if (::lstat(QFile::encodeName(file).constData(), &named) == 0 &&
          named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
        status->owner = OtherUser();
      }
    }
    return status;
  }

  std::optional<uid_t> PeerOf(int socket) const override {
    sockaddr_un peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
        length > sizeof peer.sun_family) {
      const QString address = QFile::decodeName(QByteArray(
          peer.sun_path, static_cast<qsizetype>(::strnlen(peer.sun_path, sizeof peer.sun_path))));
      if (std::find(peers.begin(), peers.end(), address) != peers.end()) return OtherUser();
    }
    return FileOwnership::PeerOf(socket);
  }
};

}  // namespace lotto::test
