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

// The file in place gets a second name first, then its journal (if any) follows, then the new
// file takes the name; each step is undone when a later one fails.
StoreResult<NewHistory> KeepAsideAndReplace(FileSystem& fileSystem, TemporaryFile& temporary,
                                            const fs::path& file, const char* label) {
  const fs::path aside = FreeKeptAsidePath(fileSystem, file, label, fileSystem.LocalTime());
  if (const int error = fileSystem.Link(file, aside); error != 0) {
    return NotSaved(
        SystemReason("the current file could not be kept aside as " + aside.string(), error));
  }
  const fs::path journal = JournalOf(file);
  const fs::path asideJournal = JournalOf(aside);
  const bool hasJournal = fileSystem.NameTaken(journal);
  if (hasJournal) {
    if (const int error = fileSystem.RenameNoReplace(journal, asideJournal); error != 0) {
      fileSystem.Remove(aside);
      return NotSaved(SystemReason(
          "the current file's journal could not be kept aside as " + asideJournal.string(), error));
    }
  }
  if (const int error = fileSystem.Rename(temporary.Path(), file); error != 0) {
    if (hasJournal) fileSystem.RenameNoReplace(asideJournal, journal);
    fileSystem.Remove(aside);
    return NotSaved(SystemReason("the new file could not be put in place", error));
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
