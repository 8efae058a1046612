// SPDX-License-Identifier: GPL-3.0-or-later
// Temporaries, leftovers, copies kept beside the history and the renames that put a file in
// place.
#include "data/store/file_replace.h"

#include <cerrno>
#include <vector>

#include "data/store/file_names.h"

namespace lotto::store {
namespace fs = std::filesystem;
namespace {

StoreError NotSaved(std::string reason) {
  return StoreError{StoreError::Kind::NotSaved, {}, std::move(reason)};
}

StoreError Unreadable(std::string reason) {
  return StoreError{StoreError::Kind::Unreadable, {}, std::move(reason)};
}

constexpr int kFreeNameTries = 3;

// Where the file system cannot trade two names in one step: the new file goes back to its
// temporary name, the file in place is renamed aside (so that it is never under two names), and
// the new file takes its place. A crash in between leaves the earlier file under the kept-aside
// name alone, and no file in place.
StoreResult<NewHistory> ReplaceWithoutExchange(FileSystem& fileSystem, TemporaryFile& temporary,
                                               const fs::path& aside, const fs::path& file) {
  const fs::path back = temporary.OriginalPath();
  if (const int error = fileSystem.RenameNoReplace(aside, back); error != 0) {
    return NotSaved(SystemReason("the new file could not be put in place", error));
  }
  temporary.Renamed(back);
  if (const int error = fileSystem.RenameNoReplace(file, aside); error != 0) {
    return NotSaved(
        SystemReason("the current file could not be kept aside as " + aside.string(), error));
  }
  if (const int error = fileSystem.RenameNoReplace(back, file); error != 0) {
    fileSystem.RenameNoReplace(aside, file);
    return NotSaved(SystemReason("the new file could not be put in place", error));
  }
  return NewHistory{aside};
}

// The new file takes a free kept-aside name, then trades names with the file in place in one
// step: the earlier file is under exactly one name at every moment, its own until the exchange
// and the kept-aside one after it; never under both, and never under a temporary's name, which a
// start-up would clear. A crash before the exchange leaves the earlier file in place and the new
// one under the kept-aside name.
StoreResult<NewHistory> KeepAsideAndReplace(FileSystem& fileSystem, TemporaryFile& temporary,
                                            const fs::path& file, const char* label) {
  fs::path aside;
  int error = EEXIST;
  // A name found free may be taken by another program before the rename: the next is tried.
  for (int tries = 0; tries < kFreeNameTries && error == EEXIST; ++tries) {
    aside = FreeKeptAsidePath(fileSystem, file, label, fileSystem.LocalTime());
    error = fileSystem.RenameNoReplace(temporary.Path(), aside);
  }
  if (error != 0) return NotSaved(SystemReason("the new file could not be put in place", error));
  temporary.Renamed(aside);
  error = fileSystem.Exchange(aside, file);
  if (error == EINVAL) return ReplaceWithoutExchange(fileSystem, temporary, aside, file);
  if (error != 0) {
    return NotSaved(
        SystemReason("the current file could not be kept aside as " + aside.string(), error));
  }
  return NewHistory{aside};
}

}  // namespace

TemporaryFile::~TemporaryFile() {
  if (!path_.empty()) {
    fileSystem_.Remove(path_);
    fileSystem_.Remove(JournalOf(path_));
  }
}

int TemporaryFile::Make(const fs::path& file) {
  HeldFile made = fileSystem_.MakeHeldFile(TemporaryPrefix(file));
  path_ = made.path;
  original_ = made.path;
  hold_ = std::move(made.hold);
  return made.error;
}

void RemoveLeftoverTemporaries(FileSystem& fileSystem, const fs::path& file) {
  const fs::path folder = FolderOf(file);
  std::vector<fs::path> found;
  for (const std::string& name : fileSystem.NamesIn(folder)) {
    if (IsTemporaryName(name, file)) found.push_back(folder / name);
  }
  for (const fs::path& path : found) {
    const std::string name = path.string();
    const bool isJournal = IsJournalName(name);
    // A database temporary in use is held by its writer; a journal goes with its database.
    const fs::path database = isJournal ? fs::path(name.substr(0, name.size() - 8)) : path;
    const HeldFile held = fileSystem.TryHold(database);
    if (held.hold != nullptr || (held.error == ENOENT && isJournal)) fileSystem.Remove(path);
  }
}

StoreResult<fs::path> KeepCopyBeside(FileSystem& fileSystem, const fs::path& file,
                                     const std::string& label) {
  TemporaryFile temporary(fileSystem);
  if (const int made = temporary.Make(file); made != 0) {
    return Unreadable(SystemReason("no copy of the file could be made", made));
  }
  if (const int copied = fileSystem.CopyOnto(file, temporary.Path()); copied != 0) {
    return Unreadable(SystemReason("no copy of the file could be made", copied));
  }
  if (const int flushed = fileSystem.FlushFile(temporary.Path()); flushed != 0) {
    return Unreadable(SystemReason("the copy of the file could not be written to disk", flushed));
  }
  const fs::path copy = FreeKeptAsidePath(fileSystem, file, label, fileSystem.LocalTime());
  if (const int renamed = fileSystem.RenameNoReplace(temporary.Path(), copy); renamed != 0) {
    return Unreadable(SystemReason("the copy could not be named " + copy.string(), renamed));
  }
  temporary.Keep();
  if (const int flushed = fileSystem.FlushFolder(FolderOf(file)); flushed != 0) {
    return Unreadable(
        SystemReason("the copy " + copy.string() + " could not be flushed to the disk", flushed));
  }
  return copy;
}

StoreResult<NewHistory> PutInPlace(FileSystem& fileSystem, TemporaryFile& temporary,
                                   const fs::path& file, const char* keepAsideLabel) {
  NewHistory done;
  if (keepAsideLabel != nullptr && fileSystem.NameTaken(file)) {
    auto replaced = KeepAsideAndReplace(fileSystem, temporary, file, keepAsideLabel);
    if (!replaced) return replaced;
    done = std::move(replaced.Value());
  } else if (const int error = fileSystem.RenameNoReplace(temporary.Path(), file); error != 0) {
    if (error == EEXIST) {
      return NotSaved(
          "another program saved draws in the same place in the meantime; close this program and "
          "start it again to see them");
    }
    return NotSaved(SystemReason("the new file could not be put in place", error));
  }
  temporary.Keep();
  return done;
}

}  // namespace lotto::store
