#pragma once
// The saved history: one SQLite file in the user's data folder that holds every draw of the
// archive in order, and a log of every change made on the entry screen with the numbers it
// replaced, so that no correction destroys what was there before.
//
// There is no file until the first save. That save writes the whole archive into a temporary
// file in the same folder, flushes it and renames it into place, so that a crash never leaves
// half a file; later saves write only the changed draw and its log row, in one transaction with
// a rollback journal. A file present at start-up is opened without creating it and checked
// before anything is read from it. A file that fails the check is never overwritten or deleted:
// the next save first keeps it aside under a new name.
//
// The store never changes the history in memory. The caller applies a change (ApplyDrawChange)
// only after SaveDraw has reported it written. Errors come back as values with their reason.

#include <cstdint>
#include <ctime>
#include <filesystem>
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

inline constexpr const char* kHistoryFileName = "history.sqlite";
// "L649" in the database header, so that another program's database is never taken for ours.
inline constexpr std::int32_t kHistoryApplicationId = 0x4C363439;
// The schema version this program writes and reads (user_version in the header).
inline constexpr int kHistorySchemaVersion = 1;
inline constexpr int kDefaultBusyTimeoutMs = 5000;

struct StoreError {
  enum class Kind {
    Damaged,     // the file found at start-up is not a saved history this program can use
    Unreadable,  // the file found at start-up could not be read (locked, no permission, I/O)
    NotSaved,    // a save failed; nothing was changed on disk
  };
  Kind kind = Kind::NotSaved;
  std::string file;
  std::string reason;  // SQLite's message or the system's, in words a user can act on
};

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

// One draw to write: a stored draw (below TotalDraws) gets new numbers, or a draw is added.
struct DrawChange {
  int archiveIndex = 0;
  Draw numbers{};
};

// One row of the change log.
struct ChangeRecord {
  std::string time;  // UTC, "YYYY-MM-DDTHH:MM:SSZ"
  int drawIndex = 0;
  std::optional<Draw> old;  // none for a draw that was added
  Draw numbers{};
};

enum class SaveOutcome {
  Written,    // the change is committed to the file
  Unchanged,  // the draw already holds these numbers; nothing was written
};

struct StoreOptions {
  int busyTimeoutMs = kDefaultBusyTimeoutMs;  // how long to wait for a lock held by another
};

class HistoryStore {
 public:
  // The file need not exist; an empty path means there is no place to save.
  explicit HistoryStore(std::filesystem::path file, StoreOptions options = {});
  ~HistoryStore();
  HistoryStore(HistoryStore&& other) noexcept;
  HistoryStore& operator=(HistoryStore&& other) noexcept;
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  const std::filesystem::path& File() const { return file_; }

  // Opens the file present at start-up (never creating it) and checks it: our application id, a
  // known schema version, SQLite's quick check, every draw six different numbers 1 to 49 with
  // indices 0, 1, 2, ... and at least 208 draws. Nothing when there is no file. A file that
  // fails is left untouched; a damaged one is kept aside at the next save, an unreadable one
  // makes every save of this run fail so that it is never replaced.
  StoreResult<std::optional<DrawHistory>> Load();

  // Writes the change of one draw of `history` (the history in memory, which must be the one
  // the file holds): draw `archiveIndex` below TotalDraws() gets `numbers`, and archiveIndex ==
  // TotalDraws() adds them as the next draw. The log row keeps the numbers replaced. The same
  // six numbers in any order are no change and write nothing.
  StoreResult<SaveOutcome> SaveDraw(const DrawHistory& history, int archiveIndex,
                                    const Draw& numbers);

  // Adds the draws after the latest of `history`, in order, all in one transaction with a log
  // row each; nothing is written when one of them is not a valid draw.
  StoreResult<SaveOutcome> AppendDraws(const DrawHistory& history, const std::vector<Draw>& draws);

  // The change log, oldest first; empty while there is no file.
  StoreResult<std::vector<ChangeRecord>> ReadChangeLog();

 private:
  enum class State { NoFile, Open, Damaged, Unreadable };

  StoreResult<SaveOutcome> Write(const DrawHistory& history,
                                 const std::vector<DrawChange>& changes);
  StoreResult<SaveOutcome> CreateFile(const DrawHistory& history,
                                      const std::vector<DrawChange>& changes);
  StoreResult<SaveOutcome> WriteChanges(const DrawHistory& history,
                                        const std::vector<DrawChange>& changes);
  bool EnsureOpen(StoreError& error);
  StoreError Failure(StoreError::Kind kind, std::string reason) const;
  void Close();

  std::filesystem::path file_;
  StoreOptions options_;
  State state_ = State::NoFile;
  std::string unreadableReason_;
  sqlite3* db_ = nullptr;
};

// Replaces draw `archiveIndex` of the history, or adds the next draw when the index is
// TotalDraws(); the ring and header follow.
void ApplyDrawChange(DrawHistory& history, int archiveIndex, const Draw& numbers);

// Where a file that failed the start-up check is kept: <file>.damaged-YYYYMMDD-HHMMSS for the
// given local time, with -2, -3, ... added when that name is taken, so no earlier one is lost.
std::filesystem::path FreeSetAsidePath(const std::filesystem::path& file, const std::tm& localTime);

// The history the program starts on: the saved one when the file is valid, else the built-in
// one, with a message for the user when a file was found and could not be used.
struct StartupHistory {
  DrawHistory history;
  HistoryStore store;
  std::optional<std::string> message;
};
StartupHistory LoadOrBuiltin(const std::filesystem::path& file, StoreOptions options = {});

// The file of the saved history in a data folder.
std::filesystem::path HistoryFileIn(const std::filesystem::path& dataFolder);

// What the user reads: the file, the reason, and what the program does about it.
std::string StartupMessage(const StoreError& error);
std::string SaveFailureMessage(const StoreError& error);

inline constexpr const char* kStartupMessageCaption = "Saved Draws Not Loaded";
inline constexpr const char* kSaveFailureCaption = "Draw Not Saved";

}  // namespace lotto
