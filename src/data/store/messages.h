// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of the store that the user reads, apart from the code that decides when they are
// said: the reasons a refused save, a failed second reading, an upgrade or a save that could not
// be confirmed give, and the reasons of a faulty row. The messages shown whole (StartupMessage,
// SaveFailureMessage, NewHistoryMessage) are declared in history_store.h and written in
// messages.cpp beside these. A short reason that names what just failed ("no new file could be
// made in ...") stays with the call that failed.

#include <sqlite3.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "data/civil_date.h"
#include "data/history_store.h"
#include "data/store/draw_rows.h"
#include "data/store/file_system.h"

namespace lotto::store {

inline constexpr const char* kChangedElsewhere =
    "the file no longer holds the draws shown; it was changed by another program. Close this "
    "program and start it again to see the draws that program saved";

// A writer that opened the history before another import put a new one in its place.
inline constexpr const char* kReplacedMeanwhile =
    "another import replaced the history in the meantime: the file this program had opened was "
    "moved aside, and nothing was written to it. Open the history again to see what it holds now";

// "a folder", "a named pipe (FIFO)", "a character device"...: what a name leads to, when it is
// not a regular file.
std::string PathTypeName(PathType type);
// The same for what Examine found, "something that could not be looked at" where it failed.
std::string WhatIsThere(const PathInfo& info);

// A new history refused since a journal beside the file could not be played back.
std::string UnplayedJournalReason(const std::filesystem::path& journal, const std::string& why);

// "YYYY-MM-DD".
std::string IsoDate(const CivilDate& date);

// Why draw `draw` (1 for the first) made the file damaged at start-up.
std::string LoadFaultReason(RowFault fault, sqlite3_int64 draw);
// Why recovery stopped before draw `draw` ("draw N and every row after it: ...").
std::string RecoveryFaultReason(RowFault fault, sqlite3_int64 draw);
std::string RecoveryStopReason(sqlite3_int64 draw, const std::string& reason);
// Why a row of the payouts of draw `draw` (1 for the first; 0 when the row names no draw), or a
// fact of the history, made the file damaged.
std::string PayoutFaultReason(sqlite3_int64 draw);
std::string FactFaultReason(std::string_view fact);

// Two readings of the same file disagreed: the first found `first`, and the second nothing
// (`second` none) or another fault.
std::string ReadingsDifferReason(const std::string& first,
                                 const std::optional<std::string>& second);
// The start-up's check could not read a page of the file: `line` is the check's, `code` the
// read's error.
std::string CheckReadErrorReason(const std::string& line, int code);
// A file of format `from` could not be upgraded for `reason`.
std::string UpgradeFailedReason(int from, const std::string& reason);
// A link at the history's place to a file that is gone.
std::string DanglingLinkReason(const std::string& target);

// Why no save can write to `path`, a file or (`folder`) the folder of one, given the access
// check's answer: EROFS, or this user's permission.
std::string NotWritableReason(const std::filesystem::path& path, int error, bool folder);

// Why a save is refused after the start-up found `problem`.
std::string RefusalReason(const StoreError& problem);
// A save whose commit failed, and whose reading back failed too.
std::string UnconfirmedReason(const std::string& reason);
// The change is in the file, but its folder could not be flushed.
std::string FolderNotFlushedReason(const std::filesystem::path& folder, int error,
                                   const std::optional<std::filesystem::path>& keptAside);

// What the user's answer to the damage question came to: no new history (`reason`), or one
// started in `file` that is not yet safe (`reason`).
std::string NoNewHistoryMessage(const std::filesystem::path& file, const std::string& reason);
std::string NewHistoryNotSafeMessage(const std::filesystem::path& file, const std::string& reason);

}  // namespace lotto::store
