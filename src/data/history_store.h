// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The saved history: one SQLite file in the user's data folder that holds every draw of the
// archive in order with its date and what the game gave beside its numbers (bonus number, extra
// digit, draw number, each prize class's winners and payout), several draws of one date in their
// order; the history's game and the file it was last imported from; and a log of every change
// made to a draw with the numbers and extras it replaced, so that no correction destroys what
// was there before.
//
// What the store promises:
//   - When it saves. There is no file until the first save; that save writes the whole archive
//     into a temporary file beside it, flushes it, renames it into place and flushes the folder,
//     so that a crash never leaves half a file. Every later save writes only the changed draws
//     and their log rows, in one transaction with a rollback journal and a full flush. A save is
//     reported done only when the file holds it; when a commit reports an error the file is read
//     back to see whether it holds the change, and memory follows the file (ChangeIsInFile).
//   - What it never replaces. The store never replaces, removes or sets aside a file on its own.
//     A file present at start-up is opened without creating it and checked before anything is
//     read from it; it is damaged only when two separate readings find the same fault in it.
//     Anything else that stops the check (an I/O error, a lock, a permission, a lack of memory,
//     a fault that does not repeat), or a file of a newer format, makes it unreadable for the
//     run: every save is refused and the file stays as it is. Only StartNewHistory, which the
//     user asks for, puts a new file in place, and it keeps the earlier one aside under a new
//     name: under the file's write lock, so that a save of another program is never cut in two,
//     and in one exchange of names, so that the earlier file always has exactly one name. A
//     file of an earlier format is upgraded only after a copy of it is kept beside it.
//   - What it tells. Every failure comes back as a StoreError with the file and the reason in
//     words the user can act on (the system's or SQLite's own reason attached), and the
//     messages below say it whole: what happened, what the file holds, what to do next.
//
// The store never changes the history in memory. The caller applies a change (ApplyDrawChange)
// only after SaveDraw has reported it in the file. The parts behind this header are in
// data/store/.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "data/draw.h"
#include "data/draw_history.h"

struct sqlite3;

namespace lotto {

namespace store {
class FileSystem;
struct FactChange;
class TemporaryFile;
}  // namespace store

inline constexpr const char* kHistoryFileName = "history.sqlite";
// "L649" in the database header, so that another program's database is never taken for ours.
inline constexpr std::int32_t kHistoryApplicationId = 0x4C363439;
// The schema version this program writes and reads (user_version in the header): 3 keeps each
// draw's bonus, extra digit and draw number, several draws a date, the payouts and the history's
// game. A file of version 2 (dated draws, one a date, nothing beside the numbers) or 1 (no dates;
// its draws on the schedule's dates) is upgraded when it is loaded, after a copy of it is kept
// beside it.
inline constexpr int kHistorySchemaVersion = 3;
inline constexpr int kDefaultBusyTimeoutMs = 5000;

struct StoreError {
  enum class Kind {
    // Found at start-up; the file is left as it is and no save of this run writes to it.
    Damaged,       // proven: two separate reads found the same fault in the file's content
    Unreadable,    // it could not be read or checked now (I/O, lock, permission, memory)
    ReadOnly,      // it was read, but no save can write it: a file system mounted read-only, a
                   // folder or a file this user may not write; its draws are shown read-only
    NewerVersion,  // written by a newer version of this program
    // A save.
    NotSaved,      // it failed, and the file does not hold the change
    SavedNotSafe,  // the change is in the file, so memory must follow it, but it is not yet
                   // safe against a power loss (the folder could not be flushed); the next
                   // save tries again
    Unconfirmed,   // it reported an error and the file could not be read back to see whether
                   // the change is in it; no save of this run writes to the file any more
  };
  Kind kind = Kind::NotSaved;
  std::string file;
  std::string reason;  // SQLite's message or the system's, in words a user can act on
};

// The failed save's change is in the file all the same: the caller applies it to memory.
inline bool ChangeIsInFile(const StoreError& error) {
  return error.kind == StoreError::Kind::SavedNotSafe;
}

// A value or the error that prevented it.
template <typename T>
class [[nodiscard]] StoreResult {
 public:
  StoreResult(T value) : value_(std::move(value)) {}
  StoreResult(StoreError error) : value_(std::move(error)) {}

  bool Ok() const { return std::holds_alternative<T>(value_); }
  explicit operator bool() const { return Ok(); }
  T& Value() { return std::get<T>(value_); }
  const T& Value() const { return std::get<T>(value_); }
  const StoreError& Error() const { return std::get<StoreError>(value_); }

 private:
  std::variant<T, StoreError> value_;
};

// One draw to write: a stored draw (below TotalDraws) gets new numbers and extras, or a draw is
// added.
struct DrawChange {
  int archiveIndex = 0;
  Draw numbers{};
  CivilDate date;  // the draw's date: its own for a stored draw, the new one for an added draw
  DrawExtras extras{};
  std::vector<ClassPayout> payouts;  // an added draw's; a stored draw keeps its own
};

// One row of the change log.
struct ChangeRecord {
  std::string time;  // UTC, "YYYY-MM-DDTHH:MM:SSZ"
  int drawIndex = 0;
  std::optional<Draw> old;  // none for a draw that was added
  Draw numbers{};
  std::optional<CivilDate> date;  // the draw's date; none in rows older than dated files
  DrawExtras oldExtras{};         // what `old` had beside its numbers; none before format 3
  DrawExtras extras{};
};

// Draws to add after the latest, with everything the game's file gave for them.
struct AddedDraws {
  std::vector<DatedDraw> draws;  // oldest first, each on or after the date before it
  // The payouts of draws[i] at payouts[i]; shorter, or empty, where the rest have none.
  std::vector<std::vector<ClassPayout>> payouts;
  // The file they were read from, which becomes the history's SourceName(); empty: it stays.
  std::string sourceName;
};

enum class SaveOutcome {
  Written,    // the change is committed to the file
  Unchanged,  // the draw already holds these numbers; nothing was written
};

// What StartNewHistory did with the file that was in place.
struct NewHistory {
  std::optional<std::filesystem::path> keptAside;  // none when there was no file
};

struct StoreOptions {
  int busyTimeoutMs = kDefaultBusyTimeoutMs;  // how long to wait for a lock held by another
  // Flushes the history's folder to the disk after a rename into it: 0, or the errno. None: the
  // file system's FlushFolder. Tests give one that fails, which no real file system does on
  // demand.
  std::function<int(const std::filesystem::path& folder)> flushFolder;
};

class HistoryStore {
 public:
  // The file need not exist; an empty path means there is no place to save. Every call the store
  // makes to the file system beside SQLite's goes to `fileSystem` (none: the system's own).
  explicit HistoryStore(std::filesystem::path file, StoreOptions options = {},
                        std::shared_ptr<store::FileSystem> fileSystem = nullptr);
  ~HistoryStore();
  HistoryStore(HistoryStore&& other) noexcept;
  HistoryStore& operator=(HistoryStore&& other) noexcept;
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  const std::filesystem::path& File() const { return file_; }

  // Opens the file present at start-up (never creating it) and checks it: our application id, a
  // known schema version, SQLite's quick check, every draw six different numbers 1 to 49 with
  // indices 0, 1, 2, ..., dates that never fall back, extras that fit their draws, payouts of
  // draws it holds, and at least 208 draws. Nothing when there is no file. A file that
  // fails is left untouched and every save of this run is refused (see StoreError::Kind).
  StoreResult<std::optional<DrawHistory>> Load();

  // The draws of a file that Load could read but refused to save to (a read-only file, or a
  // check that failed once and passed the second time), for the program to show read-only.
  // Taken once; none otherwise.
  std::optional<DrawHistory> TakeReadOnlyHistory();

  // Where Load kept the copy of a file of the first format before it upgraded it, when it did.
  const std::optional<std::filesystem::path>& UpgradeCopy() const { return upgradeCopy_; }

  // Why saves are refused in this run, when they are (after Load found a problem).
  const std::optional<StoreError>& StartupProblem() const { return startupProblem_; }

  // Writes `history` as a complete new saved history: a temporary file in the same folder,
  // flushed, renamed into place, the folder flushed. The file in place before, if any, damaged
  // or not, is kept aside under a new free name (FreeKeptAsidePath) with its change log, and
  // that name comes back: moved only under its write lock (a save under way is waited for, a
  // crash's journal played back first) and in one exchange of names. When it fails nothing was
  // replaced. Afterwards the store saves to the new file; the caller makes `history` the one in
  // memory. A file unreadable or of a newer version is kept aside the same way, since the user
  // asked for a new history.
  StoreResult<NewHistory> StartNewHistory(const DrawHistory& history);

  // Writes the change of one draw of `history` (the history in memory, which must be the one
  // the file holds): draw `archiveIndex` below TotalDraws() gets `numbers` and `extras`, and
  // archiveIndex == TotalDraws() adds them as the next draw (on NextDrawDate()). The log row
  // keeps the numbers and extras replaced. The same six numbers in any order with the same
  // extras are no change and write nothing. The first form keeps a stored draw's extras (a
  // correction is refused when its bonus number is among the new numbers) and gives an added
  // draw none.
  StoreResult<SaveOutcome> SaveDraw(const DrawHistory& history, int archiveIndex,
                                    const Draw& numbers);
  StoreResult<SaveOutcome> SaveDraw(const DrawHistory& history, int archiveIndex,
                                    const Draw& numbers, const DrawExtras& extras);

  // Adds the draws after the latest of `history`, in order, all in one transaction with a log
  // row each; nothing is written when one of them is not a valid draw. The first form dates
  // them as the entry screen would (NextDrawDate, one after the other); the others keep their
  // own dates, each on or after the one before it (a date may have several draws), and their
  // extras, and the last their payouts and the name of their file. After the save the caller
  // appends them to memory the same way (AppendDraw(draw), AppendDraw(draw, date, extras), or
  // ApplyAddedDraws).
  StoreResult<SaveOutcome> AppendDraws(const DrawHistory& history, const std::vector<Draw>& draws);
  StoreResult<SaveOutcome> AppendDatedDraws(const DrawHistory& history,
                                            const std::vector<DatedDraw>& draws);
  StoreResult<SaveOutcome> AppendDatedDraws(const DrawHistory& history, const AddedDraws& added);

  // Sets the history's game (a name from the table of games; empty or "plain" for the plain
  // game). The change log records draws only, so no row is logged. Unchanged when the history
  // has that game already. After the save the caller sets it in memory (SetGame).
  StoreResult<SaveOutcome> SaveGame(const DrawHistory& history, const std::string& game);

  // The change log, oldest first; empty while there is no file.
  StoreResult<std::vector<ChangeRecord>> ReadChangeLog();
  // The change log of the file without loading it: its draws are neither read nor checked, so a
  // long history's log reads at once. Nothing when there is no file; a file that is not one of
  // saved draws, or of a newer format, is refused as Load refuses it.
  StoreResult<std::optional<std::vector<ChangeRecord>>> ReadChangeLogAlone() const;

 private:
  enum class State { NoFile, Open, Refused };

  StoreResult<SaveOutcome> Write(const DrawHistory& history, const std::vector<DrawChange>& changes,
                                 const std::vector<store::FactChange>& facts);
  // The first save's new file (no label: it fails when a file appeared meanwhile) or a new
  // history (the file in place kept aside under a name with the label).
  StoreResult<NewHistory> PutNewFile(const DrawHistory& history,
                                     const std::vector<DrawChange>& changes,
                                     const std::vector<store::FactChange>& facts,
                                     const char* keepAsideLabel);
  StoreResult<NewHistory> PutInPlaceLocked(store::TemporaryFile& temporary,
                                           const char* keepAsideLabel);
  // Flushes the folder when a rename into it is not yet on the disk; the error says the
  // change is in the file but not yet safe.
  std::optional<StoreError> FlushFolder(const NewHistory& done);
  StoreResult<SaveOutcome> WriteChanges(const DrawHistory& history,
                                        const std::vector<DrawChange>& changes,
                                        const std::vector<store::FactChange>& facts);
  bool EnsureOpen(StoreError& error);
  StoreError Failure(StoreError::Kind kind, std::string reason) const;
  void Close();

  std::filesystem::path file_;
  StoreOptions options_;
  std::shared_ptr<store::FileSystem> fileSystem_;
  State state_ = State::NoFile;
  std::optional<StoreError> startupProblem_;  // why the state is Refused
  std::optional<DrawHistory> readOnly_;
  bool folderUnflushed_ = false;
  std::optional<std::filesystem::path> upgradeCopy_;
  sqlite3* db_ = nullptr;
};

// Replaces draw `archiveIndex` of the history, or adds the next draw when the index is
// TotalDraws(); the ring and header follow. The first form keeps a stored draw's extras and
// gives an added draw none, as SaveDraw does.
void ApplyDrawChange(DrawHistory& history, int archiveIndex, const Draw& numbers);
void ApplyDrawChange(DrawHistory& history, int archiveIndex, const Draw& numbers,
                     const DrawExtras& extras);
// Appends the draws, their payouts and their file's name as AppendDatedDraws saved them.
void ApplyAddedDraws(DrawHistory& history, const AddedDraws& added);

// A free name beside `file` for a file kept aside: <file>.<label>-YYYYMMDD-HHMMSS for the given
// local time, with -2, -3, ... added when that name is taken, so no earlier one is lost. The
// labels are "damaged" (a file that failed the start-up check) and "replaced" (the history in
// place when a new one was started).
std::filesystem::path FreeKeptAsidePath(const std::filesystem::path& file, const std::string& label,
                                        const std::tm& localTime);

// The history the program starts on: the saved one when the file is valid; the file's draws
// read-only when it could read them but not save to it; else the built-in one. A message for
// the user when a file was found and could not be used.
struct StartupHistory {
  DrawHistory history;
  HistoryStore store;
  std::optional<std::string> message;
  // Proven damage: the program asks once whether to start a new saved history (the damaged
  // file kept aside) or to keep running on the built-in draws without saving.
  bool askAboutDamage = false;
};
StartupHistory LoadOrBuiltin(const std::filesystem::path& file, StoreOptions options = {},
                             std::shared_ptr<store::FileSystem> fileSystem = nullptr);

// The user's answer "start a new saved history" to the damage question: the built-in draws
// become the saved history and the damaged file is kept aside. What to tell the user.
std::string StartNewAfterDamage(StartupHistory& startup);

// What could be read of a saved file that cannot be loaded (damaged, or of another version).
struct RecoveredDraws {
  std::vector<DatedDraw> draws;  // by date, on one date in the order drawn; with extras
  std::string leftOut;  // SQLite's reading: empty when every row was read; else which and why
  // Read from the file's pages: each line one thing left out (a run of missing draws with the
  // dates on either side, a row that was no valid draw, a page that could not be read).
  std::vector<std::string> notes;
  bool fromPages = false;
  bool journalPlayedBack = false;  // a journal beside the file was played back onto a copy
};

// Reads the draws of a saved file without changing it and without the start-up check, in two
// ways, and keeps whichever finds more draws: through SQLite, every draw from the first in index
// order up to the first missing index, bad row, bad or falling date, or unreadable page (a
// journal beside the file is not played back); and from the file's pages themselves, with a hot
// journal played back onto a copy, every cell anywhere in the file that holds a valid draw. Draws
// of a file without dates get the schedule's. An error when neither finds a draw and the file
// holds no table of draws SQLite can read.
StoreResult<RecoveredDraws> RecoverDraws(const std::filesystem::path& file);

// The file of the saved history in a data folder.
std::filesystem::path HistoryFileIn(const std::filesystem::path& dataFolder);

// What the user reads: the file, the reason, and what to do next.
std::string StartupMessage(const StoreError& error);
// A failed save in three outcomes: not saved, saved but not yet safe, or not known (the file
// may hold the change).
std::string SaveFailureMessage(const StoreError& error);
const char* SaveFailureCaption(const StoreError& error);
std::string NewHistoryMessage(const NewHistory& done, const std::filesystem::path& file);

inline constexpr const char* kStartupMessageCaption = "Saved Draws Not Loaded";
inline constexpr const char* kSaveFailureCaption = "Draw Not Saved";
inline constexpr const char* kSavedNotSafeCaption = "Draw Saved, Not Yet Safe";
inline constexpr const char* kSaveNotKnownCaption = "Draw Perhaps Saved";
inline constexpr const char* kDamageQuestionCaption = "Saved Draws Damaged";
inline constexpr const char* kStartNewHistoryButton = "Start a New Saved History";
inline constexpr const char* kKeepWithoutSavingButton = "Continue Without Saving";

}  // namespace lotto
