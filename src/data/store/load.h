// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The start-up's reading of the history file and its verdict. A file is damaged only when it is
// proven: two separate readings, each on a connection of its own, find the same fault in its
// content. Anything else that stops the reading (an I/O error, a lock, a permission, a lack of
// memory, a fault that does not repeat) makes the file unreadable for this run, and a file of a
// newer format is refused the same way; a read-only file, or one whose upgrade failed, is
// offered read-only. This is the one place that decides it.
//
// One reading: the header (ours, a format this version reads), SQLite's quick check beside the
// reading of every draw, at least 208 draws, the tables a save needs, the history's own rules;
// then, on a file that can take saves, the durability settings and the upgrade of an earlier
// format.

#include <filesystem>
#include <optional>

#include "data/draw_history.h"
#include "data/history_store.h"
#include "data/store/connection.h"
#include "data/store/file_system.h"

namespace lotto::store {

struct LoadedFile {
  bool absent = false;  // there is no file: nothing was read
  // The checked history, or why the file cannot be used (without its file name).
  StoreResult<DrawHistory> history = StoreError{};
  Connection db;  // open on the file when the history came
  // The draws, when they were read but the file cannot take saves, for the program to show.
  std::optional<DrawHistory> readable;
  std::optional<std::filesystem::path> upgradeCopy;  // where an earlier format's file was copied
};

LoadedFile LoadFile(FileSystem& fileSystem, const std::filesystem::path& file, int busyTimeoutMs);

}  // namespace lotto::store
