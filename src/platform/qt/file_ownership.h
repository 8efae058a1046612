// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whose an open file is, and who is at the other end of a local socket: what the one-copy rule
// asks before it trusts a file in the runtime folder or beside the saved history. The questions
// go to the system through one small interface, so that a test can stand in files and programs
// of another user. Also the runtime folder opened for use, or why it is not used, and a file
// descriptor closed when it goes.

#include <sys/types.h>

#include <QString>
#include <optional>

namespace lotto {

// A file descriptor, closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { Reset(); }
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int Get() const { return fd_; }
  bool Open() const { return fd_ >= 0; }
  int Release();
  void Reset(int fd = -1);

 private:
  int fd_;
};

// An open file's owner and mode, as fstat gives them.
struct FileStatus {
  uid_t owner = 0;
  mode_t mode = 0;
};

class FileOwnership {
 public:
  virtual ~FileOwnership() = default;
  // The open file's owner and mode; nothing when the system cannot say.
  virtual std::optional<FileStatus> StatusOf(int fd) const;
  // The user of the process at the other end of a connected local socket (its credentials from
  // when it connected or listened); nothing when the system cannot say.
  virtual std::optional<uid_t> PeerOf(int socket) const;
  // This process's user, whom every file and peer is compared with.
  static uid_t User();
  // The system's answers, for the program itself.
  static const FileOwnership& System();
};

// The user's runtime folder opened for the locks and the socket, or why it is not used.
struct OpenedRuntimeFolder {
  Descriptor folder;  // open when the folder is used
  QString refusal;    // why not, as the warning says it; empty when it is used
};

// Opens the runtime folder at `path`, making it with mode 0700 when it is missing (its parents as
// any folder). It is used only when it is a real folder (no symbolic link), this user's, and of
// mode 0700: others could put files in it or read it. The checks are made on the opened folder,
// so that the folder checked is the folder used.
OpenedRuntimeFolder OpenRuntimeFolder(const QString& path, const FileOwnership& ownership);

}  // namespace lotto
