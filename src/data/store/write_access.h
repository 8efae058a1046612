// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether this user can save to a history file that the start-up has read, and if not, the real
// cause: a file system mounted read-only, a folder this user may not write in (every save writes
// its rollback journal beside the file), or a file this user may not write. Asked once the
// file's draws are read, so that the program shows them read-only and says why, instead of a
// save failing later with SQLite's "attempt to write a readonly database".

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>

#include "data/store/file_system.h"

namespace lotto::store {

// Why no save can write to `file` (open on `db`), or none when saves can.
std::optional<std::string> WriteRefusal(FileSystem& fileSystem, const std::filesystem::path& file,
                                        sqlite3* db);

}  // namespace lotto::store
