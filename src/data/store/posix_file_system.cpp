// SPDX-License-Identifier: GPL-3.0-or-later
// The system's own FileSystem: the store's only calls to the operating system outside SQLite.
#include <fcntl.h>
#include <poll.h>
#include <stdio.h>   // NOLINT(modernize-deprecated-headers): POSIX declares renameat2 here
#include <stdlib.h>  // NOLINT(modernize-deprecated-headers): POSIX declares mkostemp here
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "data/store/file_system.h"

namespace lotto::store {
namespace fs = std::filesystem;
namespace {

// An open descriptor under flock; closing it lets the lock go.
class DescriptorHold final : public FileHold {
 public:
  explicit DescriptorHold(int fd) : fd_(fd) {}
  ~DescriptorHold() override { close(fd_); }
  DescriptorHold(const DescriptorHold&) = delete;
  DescriptorHold& operator=(const DescriptorHold&) = delete;

 private:
  int fd_;
};

PathType TypeOf(fs::file_type type) {
  switch (type) {
    case fs::file_type::regular:
      return PathType::Regular;
    case fs::file_type::directory:
      return PathType::Folder;
    case fs::file_type::fifo:
      return PathType::Pipe;
    case fs::file_type::character:
      return PathType::CharacterDevice;
    case fs::file_type::block:
      return PathType::BlockDevice;
    case fs::file_type::socket:
      return PathType::Socket;
    case fs::file_type::none:
    case fs::file_type::not_found:
    case fs::file_type::symlink:
    case fs::file_type::unknown:
      break;
  }
  return PathType::Other;
}

PathType TypeOfMode(mode_t mode) {
  if (S_ISREG(mode)) return PathType::Regular;
  if (S_ISDIR(mode)) return PathType::Folder;
  if (S_ISFIFO(mode)) return PathType::Pipe;
  if (S_ISCHR(mode)) return PathType::CharacterDevice;
  if (S_ISBLK(mode)) return PathType::BlockDevice;
  if (S_ISSOCK(mode)) return PathType::Socket;
  return PathType::Other;
}

// An open descriptor read from, closed with the object.
class DescriptorSource final : public InputSource {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}
  ~DescriptorSource() override { close(fd_); }
  DescriptorSource(const DescriptorSource&) = delete;
  DescriptorSource& operator=(const DescriptorSource&) = delete;

  Got Read(std::span<char> buffer) override {
    for (;;) {
      const ssize_t got = read(fd_, buffer.data(), buffer.size());
      if (got >= 0) return {static_cast<std::size_t>(got), 0};
      if (errno != EINTR) return {0, errno};
    }
  }

 private:
  int fd_;
};

// Whether the pipe has bytes or its end to give within `waitMs`.
bool PipeGives(int fd, int waitMs) {
  pollfd wanted{fd, POLLIN, 0};
  for (;;) {
    const int ready = poll(&wanted, 1, waitMs);
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// The errno of a failed flush, or 0.
int FlushToDisk(const fs::path& path, int flags) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | flags);
  if (fd < 0) return errno;
  const int result = fsync(fd) == 0 ? 0 : errno;
  close(fd);
  return result;
}

}  // namespace

PathInfo PosixFileSystem::Examine(const fs::path& path) {
  PathInfo info;
  std::error_code error;
  const fs::file_status link = fs::symlink_status(path, error);
  if (link.type() == fs::file_type::not_found) return info;
  info.exists = true;
  info.isLink = link.type() == fs::file_type::symlink;
  const fs::file_status status = fs::status(path, error);
  if (info.isLink && status.type() == fs::file_type::not_found) {
    info.targetMissing = true;
    std::error_code ignored;
    info.linkTarget = fs::read_symlink(path, ignored).string();
    return info;
  }
  if (error) {
    info.error = error.value();
    return info;
  }
  info.type = TypeOf(status.type());
  info.isRegular = info.type == PathType::Regular;
  if (info.isRegular) {
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error) info.size = size;
  }
  return info;
}

bool PosixFileSystem::NameTaken(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

std::vector<std::string> PosixFileSystem::NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    names.push_back(it->path().filename().string());
  }
  return names;
}

int PosixFileSystem::MakeFolders(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  return error.value();
}

HeldFile PosixFileSystem::MakeHeldFile(const std::string& prefix) {
  HeldFile made;
  std::string name = prefix + "XXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) {
    made.error = errno;
    return made;
  }
  made.path = name;
  auto hold = std::make_unique<DescriptorHold>(fd);
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    made.error = errno;
    return made;
  }
  made.hold = std::move(hold);
  return made;
}

HeldFile PosixFileSystem::TryHold(const fs::path& file) {
  HeldFile held;
  held.path = file;
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    held.error = errno;
    return held;
  }
  auto hold = std::make_unique<DescriptorHold>(fd);
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    held.error = EINVAL;
    return held;
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    held.error = errno;
    return held;
  }
  held.hold = std::move(hold);
  return held;
}

int PosixFileSystem::CopyOnto(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  return error.value();
}

int PosixFileSystem::ReadBytes(const fs::path& file, std::vector<std::uint8_t>& bytes) {
  // Without blocking, so that a FIFO put in the file's place cannot hold the reading up.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat status {};
  int error = fstat(fd, &status) == 0 ? 0 : errno;
  if (error == 0 && !S_ISREG(status.st_mode)) error = EINVAL;
  bytes.clear();
  std::uint8_t buffer[1 << 16];
  while (error == 0) {
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno != EINTR) error = errno;
      continue;
    }
    bytes.insert(bytes.end(), buffer, buffer + got);
  }
  close(fd);
  return error;
}

int PosixFileSystem::FlushFile(const fs::path& file) { return FlushToDisk(file, 0); }

int PosixFileSystem::FlushFolder(const fs::path& folder) {
  return FlushToDisk(folder, O_DIRECTORY);
}

int PosixFileSystem::Rename(const fs::path& from, const fs::path& to) {
  return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
  // A file system without that flag: a hard link fails on a taken name.
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  unlink(from.c_str());
  return 0;
}

int PosixFileSystem::Exchange(const fs::path& a, const fs::path& b) {
  if (renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0) return 0;
  return errno == ENOSYS || errno == ENOTSUP ? EINVAL : errno;
}

int PosixFileSystem::Link(const fs::path& from, const fs::path& to) {
  return link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int PosixFileSystem::Remove(const fs::path& path) {
  std::error_code error;
  fs::remove(path, error);
  return error.value();
}

int PosixFileSystem::WriteAccess(const fs::path& path) {
  struct statvfs mounted {};
  if (statvfs(path.c_str(), &mounted) == 0 && (mounted.f_flag & ST_RDONLY) != 0) return EROFS;
  return access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

std::tm PosixFileSystem::LocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

OpenedInput PosixFileSystem::OpenInput(const fs::path& file, int waitMs) {
  OpenedInput opened;
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) {
    opened.error = errno;
    return opened;
  }
  opened.type = TypeOfMode(info.st_mode);
  if (opened.type != PathType::Regular && opened.type != PathType::Pipe) return opened;
  // Without O_NONBLOCK, opening a FIFO waits for a writer for as long as there is none.
  const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    opened.error = errno;
    return opened;
  }
  auto source = std::make_unique<DescriptorSource>(fd);
  // The name may have been given to something else between the look and the open.
  if (fstat(fd, &info) != 0) {
    opened.error = errno;
    return opened;
  }
  opened.type = TypeOfMode(info.st_mode);
  if (opened.type != PathType::Regular && opened.type != PathType::Pipe) return opened;
  if (opened.type == PathType::Pipe && !PipeGives(fd, waitMs)) {
    opened.nothingCame = true;
    return opened;
  }
  // Once it gives, reads wait for the writer as any reader of a pipe does.
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    opened.error = errno;
    return opened;
  }
  opened.source = std::move(source);
  return opened;
}

std::shared_ptr<FileSystem> SystemFileSystem() { return std::make_shared<PosixFileSystem>(); }

std::string SystemReason(const std::string& what, int error) {
  return what + " (" + std::strerror(error) + ")";
}

}  // namespace lotto::store
