#pragma once
// Files put in place whole or not at all, through FileSystem: the temporary a new file is
// written into, the leftovers of a crash, the byte copy kept beside a file before it is
// upgraded, and the renames that put a new history in place of the file there (which is kept
// aside under a new name first, so that a crash at any point leaves it under one name or both).

#include <filesystem>
#include <memory>
#include <string>

#include "data/history_store.h"
#include "data/store/file_system.h"

namespace lotto::store {

// The temporary of a new file beside the history, removed with its journal unless it was put in
// place. It is held under its lock while it exists, so that a start-up of another copy of the
// program can tell a temporary that a live save is writing from one that a crash left behind.
class TemporaryFile {
 public:
  explicit TemporaryFile(FileSystem& fileSystem) : fileSystem_(fileSystem) {}
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // Makes an empty file of a fresh name beside `file`; 0 or the errno.
  int Make(const std::filesystem::path& file);
  const std::filesystem::path& Path() const { return path_; }
  // It was put in place: it is no longer removed.
  void Keep() { path_.clear(); }

 private:
  FileSystem& fileSystem_;
  std::filesystem::path path_;
  std::unique_ptr<FileHold> hold_;
};

// Removes the temporaries beside `file` that no live save holds: a crash during a first save, a
// new history or an upgrade's copy left them. Only names of the temporary's pattern are touched.
void RemoveLeftoverTemporaries(FileSystem& fileSystem, const std::filesystem::path& file);

// A byte copy of `file` under a free name beside it (labelled `label`), flushed with its folder;
// the caller's write lock keeps every other writer out meanwhile. The copy's name, or why there
// is none (Unreadable).
StoreResult<std::filesystem::path> KeepCopyBeside(FileSystem& fileSystem,
                                                  const std::filesystem::path& file,
                                                  const std::string& label);

// Puts the written and flushed `temporary` at `file`. With `keepAsideLabel`, a file there is
// kept aside first under a free name with that label, with its journal if a crash left one
// (SQLite would roll the new file back with it), and that name comes back; without, the rename
// fails when a file appeared there meanwhile. When it fails nothing was replaced; the error's
// reason says why.
StoreResult<NewHistory> PutInPlace(FileSystem& fileSystem, TemporaryFile& temporary,
                                   const std::filesystem::path& file, const char* keepAsideLabel);

}  // namespace lotto::store
