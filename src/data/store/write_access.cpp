// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a save can write to the history file, and the real cause when it cannot.
#include "data/store/write_access.h"

#include <cerrno>

#include "data/store/connection.h"
#include "data/store/file_names.h"
#include "data/store/messages.h"

namespace lotto::store {
namespace fs = std::filesystem;
namespace {

// The answers of the access check that refuse a write; any other leaves it to the save.
bool Refuses(int error) { return error == EROFS || error == EACCES || error == EPERM; }

}  // namespace

std::optional<std::string> WriteRefusal(FileSystem& fileSystem, const fs::path& file, sqlite3* db) {
  if (const int error = fileSystem.WriteAccess(file); Refuses(error)) {
    return NotWritableReason(file, error, false);
  }
  const fs::path folder = FolderOf(file);
  if (const int error = fileSystem.WriteAccess(folder); Refuses(error)) {
    return NotWritableReason(folder, error, true);
  }
  if (IsReadOnly(db))
    return std::string("the file may not be written (SQLite opened it to read only)");
  return std::nullopt;
}

}  // namespace lotto::store
