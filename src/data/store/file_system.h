// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The store's one window on the operating system: every call the store makes to the file system
// beside SQLite's own (which go through SQLite's VFS) is a method of FileSystem, so that a test
// can fail any one of them, and no system call is spread through the store. PosixFileSystem is
// the system's own; SystemFileSystem() makes one.
//
// A call that can fail answers 0 or the errno of its failure, as the system reported it; nothing
// here throws or decides what a failure means for the user.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lotto::store {

// What a name leads to.
enum class PathType { Regular, Folder, Pipe, CharacterDevice, BlockDevice, Socket, Other };

// What lies at a path, looked at without and then through a link.
struct PathInfo {
  bool exists = false;                 // a name is there (a link to nothing counts)
  bool isLink = false;                 // the name itself is a symbolic link
  bool targetMissing = false;          // it is a link to nothing
  std::string linkTarget;              // where such a link points
  int error = 0;                       // why what the name leads to could not be looked at
  bool isRegular = false;              // the name leads to a regular file
  PathType type = PathType::Other;     // what it leads to, when that could be looked at
  std::optional<std::uintmax_t> size;  // that file's size, when it could be read
};

// An open file under an exclusive advisory lock (flock, which SQLite's own fcntl locks do not
// touch); the lock goes when the object does.
class FileHold {
 public:
  virtual ~FileHold() = default;
};

struct HeldFile {
  int error = 0;                   // 0 when the file is held
  std::filesystem::path path;      // the file, when one was made
  std::unique_ptr<FileHold> hold;  // none unless held
};

// The bytes of a file opened to be read.
class InputSource {
 public:
  struct Got {
    std::size_t bytes = 0;  // how many came; 0 at the end
    int error = 0;          // the errno of a failed read
  };
  virtual ~InputSource() = default;
  virtual Got Read(std::span<char> buffer) = 0;
};

// What opening a file the user names to be read found.
struct OpenedInput {
  int error = 0;                        // the errno of the look or the open
  PathType type = PathType::Other;      // what the name leads to, when it could be looked at
  bool nothingCame = false;             // a pipe gave neither bytes nor its end in the wait
  std::unique_ptr<InputSource> source;  // open: a regular file, or a pipe with bytes to read
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual PathInfo Examine(const std::filesystem::path& path) = 0;
  // Whether any name (a link to nothing too) is there; a name that cannot be looked at is not.
  virtual bool NameTaken(const std::filesystem::path& path) = 0;
  // The names in a folder, as far as it can be read.
  virtual std::vector<std::string> NamesIn(const std::filesystem::path& folder) = 0;
  virtual int MakeFolders(const std::filesystem::path& folder) = 0;

  // A new empty file named `prefix` and six random letters and digits, held.
  virtual HeldFile MakeHeldFile(const std::string& prefix) = 0;
  // Holds an existing regular file (never through a link) unless another holds it already:
  // ENOENT when there is none, EINVAL for what is not a regular file, EWOULDBLOCK when another
  // holds it.
  virtual HeldFile TryHold(const std::filesystem::path& file) = 0;

  // Copies the bytes of `from` over the file `to`.
  virtual int CopyOnto(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // Every byte of a regular file, for a reading of its own (recovery from its pages).
  virtual int ReadBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) = 0;
  // Flushes a file's content, or a folder's names, to the disk.
  virtual int FlushFile(const std::filesystem::path& file) = 0;
  virtual int FlushFolder(const std::filesystem::path& folder) = 0;

  // Gives `from` the name `to`, replacing what had that name.
  virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  // The same, failing with EEXIST when the name is taken, so that nothing is replaced.
  virtual int RenameNoReplace(const std::filesystem::path& from,
                              const std::filesystem::path& to) = 0;
  // Trades the names of two files in one step, so that neither is ever without a name or under
  // both; EINVAL where the file system cannot do that.
  virtual int Exchange(const std::filesystem::path& a, const std::filesystem::path& b) = 0;
  // A second name for a file; EEXIST when the name is taken.
  virtual int Link(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual int Remove(const std::filesystem::path& path) = 0;
  // Whether this user may write `path` (a file's content, or a folder's names): 0, EROFS for a
  // file system mounted read-only, else the errno of the system's access check (EACCES).
  virtual int WriteAccess(const std::filesystem::path& path) = 0;

  // The local time now, which the names of files kept aside carry.
  virtual std::tm LocalTime() = 0;

  // Opens a file the user names, to read it once from the start: a regular file, or a pipe (a
  // FIFO, a shell's <(...)) once its first bytes or its end came within `waitMs`, so that a
  // FIFO that no program writes to cannot hang the caller. A folder, a device or a socket is not
  // opened at all: opening a device may do more than read it.
  virtual OpenedInput OpenInput(const std::filesystem::path& file, int waitMs) = 0;
};

// The system's own file system, through POSIX and std::filesystem.
class PosixFileSystem final : public FileSystem {
 public:
  PathInfo Examine(const std::filesystem::path& path) override;
  bool NameTaken(const std::filesystem::path& path) override;
  std::vector<std::string> NamesIn(const std::filesystem::path& folder) override;
  int MakeFolders(const std::filesystem::path& folder) override;
  HeldFile MakeHeldFile(const std::string& prefix) override;
  HeldFile TryHold(const std::filesystem::path& file) override;
  int CopyOnto(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int ReadBytes(const std::filesystem::path& file, std::vector<std::uint8_t>& bytes) override;
  int FlushFile(const std::filesystem::path& file) override;
  int FlushFolder(const std::filesystem::path& folder) override;
  int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int Exchange(const std::filesystem::path& a, const std::filesystem::path& b) override;
  int Link(const std::filesystem::path& from, const std::filesystem::path& to) override;
  int Remove(const std::filesystem::path& path) override;
  int WriteAccess(const std::filesystem::path& path) override;
  std::tm LocalTime() override;
  OpenedInput OpenInput(const std::filesystem::path& file, int waitMs) override;
};

std::shared_ptr<FileSystem> SystemFileSystem();

// What a failed call means, with the system's words: "<what> (<the errno's text>)".
std::string SystemReason(const std::string& what, int error);

}  // namespace lotto::store
