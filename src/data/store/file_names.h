// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names of every file the store makes beside the history file, and nothing else decides
// them:
//   <file>                           the saved history (HistoryFileIn: history.sqlite)
//   <file>-journal                   SQLite's rollback journal while a save is under way
//   <file>.new-XXXXXX[-journal]      a new file being written (a first save, a new history, a
//                                    copy before an upgrade), held under the writer's lock while
//                                    it exists; one no writer holds is a crash's leftover
//   <file>.<label>-YYYYMMDD-HHMMSS[-N]  a file kept aside: "damaged", "replaced", or
//                                    "format-<n>" (the copy made before a file of format n
//                                    was upgraded)
// The store keeps no lock files of its own: a temporary carries its own lock, and SQLite locks
// the history file itself.

#include <ctime>
#include <filesystem>
#include <string>

namespace lotto::store {

class FileSystem;

inline constexpr const char* kDamagedLabel = "damaged";
inline constexpr const char* kReplacedLabel = "replaced";

// The label of the copy kept before a file of `format` is upgraded: "format-1".
std::string FormatCopyLabel(int format);

// The folder a file lies in: "." for a bare name.
std::filesystem::path FolderOf(const std::filesystem::path& file);
std::filesystem::path JournalOf(const std::filesystem::path& file);
// The start of every temporary's name beside `file`; the six random letters and digits follow.
std::string TemporaryPrefix(const std::filesystem::path& file);
// Whether `name` (a name in the folder of `file`) is one of its temporaries or their journals.
bool IsTemporaryName(const std::string& name, const std::filesystem::path& file);
bool IsJournalName(const std::string& name);

// The first free name for a file kept aside (see FreeKeptAsidePath in history_store.h), asking
// `fileSystem` which names are taken.
std::filesystem::path FreeKeptAsidePath(FileSystem& fileSystem, const std::filesystem::path& file,
                                        const std::string& label, const std::tm& localTime);

}  // namespace lotto::store
