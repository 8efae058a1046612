// SPDX-License-Identifier: GPL-3.0-or-later
// The store's texts: the messages the program shows and the reasons they carry.
#include "data/store/messages.h"

#include <cerrno>
#include <cstdio>

#include "data/store/file_format.h"
#include "data/store/file_system.h"

namespace lotto {
namespace store {
namespace {

using Kind = StoreError::Kind;

constexpr const char* kDiskMayBeFailing =
    "; the disk may be failing. Copy the file to a safe place before anything else";

// What an earlier format is called in a message.
std::string FormatName(int format) {
  if (format == kUndatedSchemaVersion) return "the format before dates were kept";
  if (format == kDatedSchemaVersion) {
    return "the format before bonus numbers, extra digits and draw numbers were kept";
  }
  return "format " + std::to_string(format);
}

// A fault of a draw's extras: "the bonus number of draw 5" in a load's words, "its bonus number"
// (`draw` empty) in a recovery's.
std::string ExtrasFault(RowFault fault, const std::string& draw) {
  const auto field = [&draw](const char* name) {
    return draw.empty() ? std::string("its ") + name : std::string("the ") + name + " of " + draw;
  };
  switch (fault) {
    case RowFault::BadBonus:
      return field("bonus number") + " is not a number from 1 to 49 apart from its six";
    case RowFault::BadExtra:
      return field("extra digit") + " is not a digit from 0 to 9";
    case RowFault::BadDrawNumber:
      return field("draw number") + " is not a whole number from 1 to 2147483647";
    case RowFault::None:
    case RowFault::Missing:
    case RowFault::NotSixNumbers:
    case RowFault::NoDate:
    case RowFault::NotLater:
      break;
  }
  return field("row") + " is not as it should be";  // not reached: only the extras' faults
}

}  // namespace

std::string PathTypeName(PathType type) {
  switch (type) {
    case PathType::Regular:
      return "a file";
    case PathType::Folder:
      return "a folder";
    case PathType::Pipe:
      return "a named pipe (FIFO)";
    case PathType::CharacterDevice:
      return "a character device";
    case PathType::BlockDevice:
      return "a block device";
    case PathType::Socket:
      return "a socket";
    case PathType::Other:
      break;
  }
  return "something other than a file";
}

std::string WhatIsThere(const PathInfo& info) {
  if (info.error != 0) return "something that could not be looked at";
  return PathTypeName(info.type);
}

std::string UnplayedJournalReason(const std::filesystem::path& journal, const std::string& why) {
  return "beside it lies " + journal.string() +
         ", the journal of a save that did not finish, and it could not be played back (" + why +
         "); the file and its journal are left as they are. Move the two elsewhere together, or "
         "run lotto-report recover on the file, before a new history takes their place";
}

std::string IsoDate(const CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string LoadFaultReason(RowFault fault, sqlite3_int64 draw) {
  const std::string number = std::to_string(draw);
  switch (fault) {
    case RowFault::Missing:
      return "draw " + number + " is missing";
    case RowFault::NotSixNumbers:
      return "draw " + number + " is not six different numbers from 1 to 49";
    case RowFault::NoDate:
      return "draw " + number + " has no date from January 1, 1901 to December 31, 9999";
    case RowFault::NotLater:
      return "the date of draw " + number + " is not later than the one before, nor the same";
    case RowFault::BadBonus:
    case RowFault::BadExtra:
    case RowFault::BadDrawNumber:
      return ExtrasFault(fault, "draw " + number);
    case RowFault::None:
      break;
  }
  return "draw " + number + " is not as it should be";  // not reached: no fault, no reason
}

std::string RecoveryStopReason(sqlite3_int64 draw, const std::string& reason) {
  return "draw " + std::to_string(draw) + " and every row after it: " + reason;
}

std::string RecoveryFaultReason(RowFault fault, sqlite3_int64 draw) {
  switch (fault) {
    case RowFault::Missing:
      return RecoveryStopReason(draw, "draw " + std::to_string(draw) + " is missing");
    case RowFault::NotSixNumbers:
      return RecoveryStopReason(draw, "it is not six different numbers from 1 to 49");
    case RowFault::NoDate:
      return RecoveryStopReason(draw, "it has no date from January 1, 1901 to December 31, 9999");
    case RowFault::NotLater:
      return RecoveryStopReason(draw, "its date is not later than the one before, nor the same");
    case RowFault::BadBonus:
    case RowFault::BadExtra:
    case RowFault::BadDrawNumber:
      return RecoveryStopReason(draw, ExtrasFault(fault, {}));
    case RowFault::None:
      break;
  }
  return RecoveryStopReason(draw, "it could not be read");  // not reached
}

std::string PayoutFaultReason(sqlite3_int64 draw) {
  const std::string which = draw > 0 ? " (for draw " + std::to_string(draw) + ")" : "";
  return "a row of its payouts" + which + " is not a draw it holds, a prize class from 1 to " +
         std::to_string(kMostPrizeClasses) + " and whole numbers of winners and cents";
}

std::string FactFaultReason(std::string_view fact) {
  return "the history's " + std::string(fact == kGameFact ? "game" : "file name") +
         " in it is not a name";
}

std::string ReadingsDifferReason(const std::string& first,
                                 const std::optional<std::string>& second) {
  if (!second) {
    return "a first reading found a fault (" + first + ") that a second did not" +
           kDiskMayBeFailing;
  }
  return "two readings found different faults (" + *second + ")" + kDiskMayBeFailing;
}

std::string CheckReadErrorReason(const std::string& line, int code) {
  const bool memory = (code & 0xff) == SQLITE_NOMEM;
  return "part of the file could not be read (" + line + ": " + sqlite3_errstr(code) + ")" +
         (memory ? std::string("; close other programs and try again") : kDiskMayBeFailing);
}

std::string UpgradeFailedReason(int from, const std::string& reason) {
  return "it is of " + FormatName(from) +
         ", and it could not be brought to this version's format (" + reason +
         "); it is left as it was";
}

std::string DanglingLinkReason(const std::string& target) {
  return "it is a link to " + target +
         ", which does not exist. Put the file back where the link points, or remove the link to "
         "start with the built-in draws";
}

std::string RefusalReason(const StoreError& problem) {
  switch (problem.kind) {
    case Kind::Damaged:
      return "the file was found damaged when the program started (" + problem.reason +
             "), and it is kept as it is; to save draws, start the program again and choose \"" +
             kStartNewHistoryButton + "\"";
    case Kind::NewerVersion:
      return "the file " + problem.reason +
             ", and this one does not change it; save your draws with the newer version";
    case Kind::ReadOnly:
      return problem.reason + "; the file is left as it is";
    case Kind::Unreadable:
    case Kind::NotSaved:
    case Kind::SavedNotSafe:
      return "the file could not be read when the program started (" + problem.reason +
             "), so it is not replaced in this run; close the program and start it again when "
             "the file can be read";
    case Kind::Unconfirmed:
      return "an earlier save could not be confirmed (" + problem.reason +
             "); close the program and start it again to see what the file holds";
  }
  return problem.reason;  // not reached: every kind is handled above
}

std::string NotWritableReason(const std::filesystem::path& path, int error, bool folder) {
  if (error == EROFS) {
    return SystemReason(
        "the file may not be written: the file system it lies on is mounted "
        "read-only",
        error);
  }
  if (folder) {
    return SystemReason("the file may not be written: this user may not write in its folder " +
                            path.string() + ", where every save writes its journal",
                        error);
  }
  return SystemReason("the file may not be written: it is read-only for this user", error);
}

std::string UnconfirmedReason(const std::string& reason) {
  return reason + "; reading the file back to see whether it holds the change failed too";
}

std::string FolderNotFlushedReason(const std::filesystem::path& folder, int error,
                                   const std::optional<std::filesystem::path>& keptAside) {
  std::string reason =
      SystemReason("the draws are in the file, but the folder " + folder.string() +
                       " could not be flushed to the disk, so a power loss could still undo the "
                       "save; the next save tries again",
                   error);
  if (keptAside) reason += "; the earlier file is kept as " + keptAside->string();
  return reason;
}

std::string NoNewHistoryMessage(const std::filesystem::path& file, const std::string& reason) {
  return "No new saved history could be started in\n" + file.string() + "\nReason: " + reason +
         ".\n\nThe damaged file is left as it is, and the program works on its built-in draws "
         "without saving.";
}

std::string NewHistoryNotSafeMessage(const std::filesystem::path& file, const std::string& reason) {
  return "A new saved history of the built-in draws was started in\n" + file.string() + "\n\nBut " +
         reason + ".";
}

}  // namespace store

std::string StartupMessage(const StoreError& error) {
  const std::string where = "The saved draws in\n" + error.file + "\n";
  switch (error.kind) {
    case StoreError::Kind::Damaged:
      return where + "are damaged: " + error.reason +
             ".\n\nThe file is left as it is. You can start a new saved history of the built-in "
             "draws, with the damaged file kept aside under a new name in the same folder, or "
             "continue on the built-in draws without saving. To bring back the draws the file "
             "still holds, run:\n  lotto-report recover \"" +
             error.file + "\" -o draws.csv";
    case StoreError::Kind::NewerVersion:
      return where + "cannot be used: " + error.reason +
             ".\n\nThe file is left as it is and no draw is saved in this run. Use the newer "
             "version of the program to work on it.";
    case StoreError::Kind::ReadOnly:
      return where + "are shown, but no draw can be saved in this run: " + error.reason +
             ".\n\nThe file is left as it is. To save draws, give this user the right to write "
             "the file and its folder (or copy both where it has it), then start the program "
             "again.";
    case StoreError::Kind::Unreadable:
    case StoreError::Kind::NotSaved:
    case StoreError::Kind::SavedNotSafe:
    case StoreError::Kind::Unconfirmed:
      return where + "could not be used: " + error.reason +
             ".\n\nThe file is left as it is, and no draw can be saved in this run so that it is "
             "not replaced. Close the program and start it again when the file can be read.";
  }
  return where + error.reason + ".";  // not reached: every kind is handled above
}

std::string SaveFailureMessage(const StoreError& error) {
  const std::string where = error.file.empty() ? "" : " to\n" + error.file + "\n";
  switch (error.kind) {
    case StoreError::Kind::SavedNotSafe:
      return "The draw was saved" + where + "\nbut is not yet safe: " + error.reason + ".";
    case StoreError::Kind::Unconfirmed:
      return "Not known whether the draw was saved" + where + "\nReason: " + error.reason +
             ".\n\nThe file may hold the change. No more draws are saved in this run: close the "
             "program and open it again to see what the file holds.";
    case StoreError::Kind::Damaged:
    case StoreError::Kind::Unreadable:
    case StoreError::Kind::ReadOnly:
    case StoreError::Kind::NewerVersion:
    case StoreError::Kind::NotSaved:
      break;
  }
  return "The draw could not be saved" + where + "\nReason: " + error.reason +
         ".\n\nNothing was changed. Your entry is still on the screen.";
}

const char* SaveFailureCaption(const StoreError& error) {
  switch (error.kind) {
    case StoreError::Kind::SavedNotSafe:
      return kSavedNotSafeCaption;
    case StoreError::Kind::Unconfirmed:
      return kSaveNotKnownCaption;
    case StoreError::Kind::Damaged:
    case StoreError::Kind::Unreadable:
    case StoreError::Kind::ReadOnly:
    case StoreError::Kind::NewerVersion:
    case StoreError::Kind::NotSaved:
      break;
  }
  return kSaveFailureCaption;
}

std::string NewHistoryMessage(const NewHistory& done, const std::filesystem::path& file) {
  std::string text = "A new saved history was started in\n" + file.string() + "\n";
  if (done.keptAside) {
    text +=
        "\nThe earlier file is kept as it was, under the name\n" + done.keptAside->string() + "\n";
  }
  return text;
}

}  // namespace lotto
