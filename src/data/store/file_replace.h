// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files put in place whole or not at all, through FileSystem: the temporary a new file is
// written into, the leftovers of a crash, the byte copy kept beside a file before it is
// upgraded, and the renames that put a new history in place of the file there (which takes a
// kept-aside name in the same step, so that a crash at any point leaves it under exactly one
// name).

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
  // The name it was made under.
  const std::filesystem::path& OriginalPath() const { return original_; }
  // It was given another name, under which it is removed unless kept.
  void Renamed(std::filesystem::path to) { path_ = std::move(to); }
  // It was put in place: it is no longer removed.
  void Keep() { path_.clear(); }

 private:
  FileSystem& fileSystem_;
  std::filesystem::path path_;
  std::filesystem::path original_;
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

// Puts the written and flushed `temporary` at `file`. With `keepAsideLabel`, a file there
// trades names with it and is kept under a free name with that label, which comes back; the
// caller holds the file's write lock (write_lock.h), so that no journal lies beside it. Without,
// the rename fails when a file appeared there meanwhile. When it fails nothing was replaced; the
// error's reason says why.
StoreResult<NewHistory> PutInPlace(FileSystem& fileSystem, TemporaryFile& temporary,
                                   const std::filesystem::path& file, const char* keepAsideLabel);

}  // namespace lotto::store
