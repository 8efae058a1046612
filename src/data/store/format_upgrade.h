// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The upgrade of a file of an earlier format to the current one, after the load has read and
// checked it: a copy of the file is kept beside it first ("format-<n>"), then one transaction
// runs every step from the file's format to the current one and sets the new format number.
// Nothing in the file changes when any of it fails.
//
// Each step is one function that turns a file of format n into one of format n + 1 (kSteps in
// format_upgrade.cpp); the next format is one more step there, with its FileFormat in
// file_format.cpp and its tables in CreateCurrentFormat.

#include <sqlite3.h>

#include <filesystem>

#include "data/draw_history.h"
#include "data/history_store.h"
#include "data/store/file_system.h"

namespace lotto::store {

// Brings the open file `db` of format `from`, whose checked draws are `history` (as the program
// showed them), to kHistorySchemaVersion. The copy kept beside it, or why not (Unreadable).
StoreResult<std::filesystem::path> UpgradeToCurrent(FileSystem& fileSystem, sqlite3* db,
                                                    const std::filesystem::path& file, int from,
                                                    const DrawHistory& history);

}  // namespace lotto::store
