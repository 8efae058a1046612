// SPDX-License-Identifier: GPL-3.0-or-later
// HistoryStore: the state of the saved history for one run (no file yet, open, or refused after
// a problem), and the public operations, each handed to the part of data/store/ that does it.
#include "data/history_store.h"

#include <algorithm>
#include <string_view>

#include "data/builtin_history.h"
#include "data/games.h"
#include "data/store/connection.h"
#include "data/store/draw_rows.h"
#include "data/store/file_format.h"
#include "data/store/file_names.h"
#include "data/store/file_replace.h"
#include "data/store/file_system.h"
#include "data/store/load.h"
#include "data/store/messages.h"
#include "data/store/save_protocol.h"
#include "data/store/write_lock.h"

namespace lotto {
namespace fs = std::filesystem;
namespace {

using Kind = StoreError::Kind;

bool SameNumbers(Draw a, Draw b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

// Why the extras do not fit the draw, or empty when they do.
std::string ExtrasProblem(const Draw& numbers, const DrawExtras& extras) {
  if (extras.HasBonus() && (extras.bonus > kHighestNumber || DrawContains(numbers, extras.bonus))) {
    return "the bonus number " + std::to_string(extras.bonus) +
           " is not a number from 1 to 49 apart from the six";
  }
  if (extras.HasExtra() && (extras.extra < 0 || extras.extra > 9)) {
    return "the extra digit " + std::to_string(extras.extra) + " is not a digit from 0 to 9";
  }
  if (extras.drawNumber < 0) return "the draw number is not a whole number of 1 or more";
  return {};
}

// Why a draw's payouts cannot be kept, or empty when they can: each class once, rising, from
// 1 to kMostPrizeClasses, with counts and cents of 0 or more where they are known.
std::string PayoutsProblem(const std::vector<ClassPayout>& payouts) {
  int previous = 0;
  for (const ClassPayout& payout : payouts) {
    if (payout.prizeClass <= previous || payout.prizeClass > store::kMostPrizeClasses ||
        payout.winners < ClassPayout::kUnknown || payout.payoutCents < ClassPayout::kUnknown) {
      return "its payouts are not one row a prize class, from class 1 to " +
             std::to_string(store::kMostPrizeClasses) + ", of winners and cents of 0 or more";
    }
    previous = payout.prizeClass;
  }
  return {};
}

// Why a fact cannot be kept, or empty.
std::string FactProblem(const std::string& value, const char* what) {
  if (value.size() <= store::kLongestFact && value.find('\0') == std::string::npos) return {};
  return std::string("the history's ") + what + " is not a name the file can keep";
}

std::string DrawName(int index) { return "draw " + std::to_string(index + 1); }

}  // namespace

HistoryStore::HistoryStore(fs::path file, StoreOptions options,
                           std::shared_ptr<store::FileSystem> fileSystem)
    : file_(std::move(file)),
      options_(std::move(options)),
      fileSystem_(fileSystem ? std::move(fileSystem) : store::SystemFileSystem()) {}

HistoryStore::~HistoryStore() { Close(); }

HistoryStore::HistoryStore(HistoryStore&& other) noexcept
    : file_(std::move(other.file_)),
      options_(std::move(other.options_)),
      fileSystem_(std::move(other.fileSystem_)),
      state_(other.state_),
      startupProblem_(std::move(other.startupProblem_)),
      readOnly_(std::move(other.readOnly_)),
      folderUnflushed_(other.folderUnflushed_),
      upgradeCopy_(std::move(other.upgradeCopy_)),
      db_(std::exchange(other.db_, nullptr)) {}

HistoryStore& HistoryStore::operator=(HistoryStore&& other) noexcept {
  if (this != &other) {
    Close();
    file_ = std::move(other.file_);
    options_ = std::move(other.options_);
    fileSystem_ = std::move(other.fileSystem_);
    state_ = other.state_;
    startupProblem_ = std::move(other.startupProblem_);
    readOnly_ = std::move(other.readOnly_);
    folderUnflushed_ = other.folderUnflushed_;
    upgradeCopy_ = std::move(other.upgradeCopy_);
    db_ = std::exchange(other.db_, nullptr);
  }
  return *this;
}

void HistoryStore::Close() {
  if (db_ != nullptr) sqlite3_close_v2(db_);
  db_ = nullptr;
}

StoreError HistoryStore::Failure(StoreError::Kind kind, std::string reason) const {
  return StoreError{kind, file_.string(), std::move(reason)};
}

StoreResult<std::optional<DrawHistory>> HistoryStore::Load() {
  Close();
  state_ = State::NoFile;
  startupProblem_.reset();
  readOnly_.reset();
  upgradeCopy_.reset();
  if (file_.empty()) return std::optional<DrawHistory>{};
  store::RemoveLeftoverTemporaries(*fileSystem_, file_);
  store::LoadedFile loaded = store::LoadFile(*fileSystem_, file_, options_.busyTimeoutMs);
  if (loaded.absent) return std::optional<DrawHistory>{};
  if (loaded.history) {
    upgradeCopy_ = loaded.upgradeCopy;
    db_ = loaded.db.release();
    state_ = State::Open;
    return std::optional<DrawHistory>(std::move(loaded.history.Value()));
  }
  readOnly_ = std::move(loaded.readable);
  StoreError problem = loaded.history.Error();
  problem.file = file_.string();
  state_ = State::Refused;
  startupProblem_ = problem;
  return problem;
}

std::optional<DrawHistory> HistoryStore::TakeReadOnlyHistory() {
  return std::exchange(readOnly_, std::nullopt);
}

StoreResult<SaveOutcome> HistoryStore::SaveDraw(const DrawHistory& history, int archiveIndex,
                                                const Draw& numbers) {
  const bool stored = archiveIndex >= 0 && archiveIndex < history.TotalDraws();
  const DrawExtras kept = stored ? history.ExtrasOf(archiveIndex) : DrawExtras{};
  if (stored && IsValidDraw(numbers) && !ExtrasProblem(numbers, kept).empty()) {
    return Failure(Kind::NotSaved, "the draw's bonus number " + std::to_string(kept.bonus) +
                                       " is one of the new numbers; the bonus number must be "
                                       "corrected with them");
  }
  return SaveDraw(history, archiveIndex, numbers, kept);
}

StoreResult<SaveOutcome> HistoryStore::SaveDraw(const DrawHistory& history, int archiveIndex,
                                                const Draw& numbers, const DrawExtras& extras) {
  const int total = history.TotalDraws();
  if (archiveIndex < 0 || archiveIndex > total) {
    return Failure(Kind::NotSaved, "there is no draw " + std::to_string(archiveIndex + 1));
  }
  if (!IsValidDraw(numbers)) {
    return Failure(Kind::NotSaved, "the entry is not six different numbers from 1 to 49");
  }
  if (std::string problem = ExtrasProblem(numbers, extras); !problem.empty()) {
    return Failure(Kind::NotSaved, problem);
  }
  if (archiveIndex < total && SameNumbers(history.ArchiveDraw(archiveIndex), numbers) &&
      history.ExtrasOf(archiveIndex) == extras) {
    return SaveOutcome::Unchanged;
  }
  if (archiveIndex == total && !history.HasNextDrawDate()) {
    return Failure(Kind::NotSaved, "no draw can follow the one of " +
                                       store::IsoDate(history.DateOf(total - 1)) +
                                       ": there is no later date the program accepts");
  }
  return Write(history,
               {DrawChange{archiveIndex, numbers, history.DateOf(archiveIndex), extras, {}}}, {});
}

StoreResult<SaveOutcome> HistoryStore::AppendDraws(const DrawHistory& history,
                                                   const std::vector<Draw>& draws) {
  // Each is dated as the entry screen dates a new draw: from the draws before it.
  std::vector<DatedDraw> dated;
  dated.reserve(draws.size());
  if (!draws.empty()) {
    DrawHistory extended = history;
    for (const Draw& draw : draws) {
      if (!extended.HasNextDrawDate()) break;  // refused below, by the date it lacks
      dated.push_back({extended.NextDrawDate(), draw});
      extended.AppendDraw(draw);
    }
    if (dated.size() < draws.size()) {
      return Failure(Kind::NotSaved,
                     "draw " +
                         std::to_string(history.TotalDraws() + static_cast<int>(dated.size()) + 1) +
                         " would fall after December 31, 9999");
    }
  }
  return AppendDatedDraws(history, dated);
}

StoreResult<SaveOutcome> HistoryStore::AppendDatedDraws(const DrawHistory& history,
                                                        const std::vector<DatedDraw>& draws) {
  return AppendDatedDraws(history, AddedDraws{draws, {}, {}});
}

StoreResult<SaveOutcome> HistoryStore::AppendDatedDraws(const DrawHistory& history,
                                                        const AddedDraws& added) {
  std::vector<DrawChange> changes;
  changes.reserve(added.draws.size());
  CivilDate latest = history.TotalDraws() > 0 ? history.DateOf(history.TotalDraws() - 1)
                                              : CivilDate{kEarliestDate.year - 1, 12, 31};
  for (std::size_t i = 0; i < added.draws.size(); ++i) {
    const DatedDraw& draw = added.draws[i];
    const int index = history.TotalDraws() + static_cast<int>(i);
    if (!IsValidDraw(draw.numbers)) {
      return Failure(Kind::NotSaved,
                     DrawName(index) + " is not six different numbers from 1 to 49");
    }
    if (!IsValidDate(draw.date) || draw.date < latest) {
      return Failure(Kind::NotSaved, DrawName(index) +
                                         " is not dated after the draw before it, nor on its "
                                         "day (" +
                                         store::IsoDate(latest) + ")");
    }
    if (std::string problem = ExtrasProblem(draw.numbers, draw.extras); !problem.empty()) {
      return Failure(Kind::NotSaved, DrawName(index) + ": " + problem);
    }
    std::vector<ClassPayout> payouts =
        i < added.payouts.size() ? added.payouts[i] : std::vector<ClassPayout>{};
    if (std::string problem = PayoutsProblem(payouts); !problem.empty()) {
      return Failure(Kind::NotSaved, DrawName(index) + ": " + problem);
    }
    latest = draw.date;
    changes.push_back({index, draw.numbers, draw.date, draw.extras, std::move(payouts)});
  }
  if (changes.empty()) return SaveOutcome::Unchanged;
  std::vector<store::FactChange> facts;
  if (!added.sourceName.empty() && added.sourceName != history.SourceName()) {
    if (std::string problem = FactProblem(added.sourceName, "file name"); !problem.empty()) {
      return Failure(Kind::NotSaved, problem);
    }
    facts.push_back({store::kSourceFact, added.sourceName});
  }
  return Write(history, changes, facts);
}

StoreResult<SaveOutcome> HistoryStore::SaveGame(const DrawHistory& history,
                                                const std::string& game) {
  const std::string value = game == kPlainGame ? std::string() : game;
  if (value == history.Game()) return SaveOutcome::Unchanged;
  if (std::string problem = FactProblem(value, "game"); !problem.empty()) {
    return Failure(Kind::NotSaved, problem);
  }
  return Write(history, {}, {store::FactChange{store::kGameFact, value}});
}

StoreResult<SaveOutcome> HistoryStore::Write(const DrawHistory& history,
                                             const std::vector<DrawChange>& changes,
                                             const std::vector<store::FactChange>& facts) {
  if (file_.empty()) {
    return Failure(Kind::NotSaved, "no folder for the program's data is known on this system");
  }
  switch (state_) {
    case State::NoFile: {
      auto made = PutNewFile(history, changes, facts, nullptr);
      if (!made) return made.Error();
      return SaveOutcome::Written;
    }
    case State::Open:
      return WriteChanges(history, changes, facts);
    case State::Refused:
      return Failure(Kind::NotSaved, store::RefusalReason(*startupProblem_));
  }
  return Failure(Kind::NotSaved, "the store is in no known state");  // not reached
}

StoreResult<NewHistory> HistoryStore::StartNewHistory(const DrawHistory& history) {
  if (file_.empty()) {
    return Failure(Kind::NotSaved, "no folder for the program's data is known on this system");
  }
  if (std::string violation = history.InvariantViolation(); !violation.empty()) {
    return Failure(Kind::NotSaved, "the new history is not consistent (" + violation + ")");
  }
  for (int index = 0; index < history.TotalDraws(); ++index) {
    if (!IsValidDraw(history.ArchiveDraw(index))) {
      return Failure(Kind::NotSaved,
                     DrawName(index) + " is not six different numbers from 1 to 49");
    }
  }
  for (const auto& [index, payouts] : history.Payouts()) {
    if (std::string problem = PayoutsProblem(payouts); !problem.empty()) {
      return Failure(Kind::NotSaved, DrawName(index) + ": " + problem);
    }
  }
  for (const char* fact : {store::kGameFact, store::kSourceFact}) {
    const bool game = std::string_view(fact) == store::kGameFact;
    if (std::string problem =
            FactProblem(store::FactOf(history, fact), game ? "game" : "file name");
        !problem.empty()) {
      return Failure(Kind::NotSaved, problem);
    }
  }
  const bool damaged = startupProblem_ && startupProblem_->kind == Kind::Damaged;
  return PutNewFile(history, {}, {}, damaged ? store::kDamagedLabel : store::kReplacedLabel);
}

StoreResult<NewHistory> HistoryStore::PutNewFile(const DrawHistory& history,
                                                 const std::vector<DrawChange>& changes,
                                                 const std::vector<store::FactChange>& facts,
                                                 const char* keepAsideLabel) {
  const fs::path folder = file_.parent_path();
  if (const int made = folder.empty() ? 0 : fileSystem_->MakeFolders(folder); made != 0) {
    return Failure(
        Kind::NotSaved,
        store::SystemReason("the folder " + folder.string() + " could not be made", made));
  }
  store::RemoveLeftoverTemporaries(*fileSystem_, file_);
  store::TemporaryFile temporary(*fileSystem_);
  if (const int made = temporary.Make(file_); made != 0) {
    return Failure(Kind::NotSaved,
                   store::SystemReason("no new file could be made in " + folder.string(), made));
  }
  if (auto problem = store::WriteWholeFile(temporary.Path(), history, changes, facts,
                                           options_.busyTimeoutMs)) {
    return Failure(Kind::NotSaved, *problem);
  }
  if (const int flushed = fileSystem_->FlushFile(temporary.Path()); flushed != 0) {
    return Failure(Kind::NotSaved,
                   store::SystemReason("the new file could not be written to disk", flushed));
  }
  Close();
  auto placed = PutInPlaceLocked(temporary, keepAsideLabel);
  if (!placed) return Failure(placed.Error().kind, placed.Error().reason);
  state_ = State::Open;
  startupProblem_.reset();
  readOnly_.reset();
  if (auto opened = store::OpenExisting(file_, options_.busyTimeoutMs)) {
    if (!store::SetDurability(opened.Value().get())) db_ = opened.Value().release();
  }
  // The rename itself must reach the disk too: until the folder is flushed a power loss may
  // undo it. The file is complete and in place either way, so memory follows it.
  if (!folder.empty()) folderUnflushed_ = true;
  if (auto unsafe = FlushFolder(placed.Value())) return *unsafe;
  return placed;
}

StoreResult<NewHistory> HistoryStore::PutInPlaceLocked(store::TemporaryFile& temporary,
                                                       const char* keepAsideLabel) {
  // A file kept aside is moved only under its write lock, so that no save of another program is
  // half done in it, and one that opened it before is refused afterwards.
  std::optional<store::WriteLock> lock;
  if (keepAsideLabel != nullptr && fileSystem_->NameTaken(file_)) {
    auto taken = store::WriteLock::Take(*fileSystem_, file_, options_.busyTimeoutMs);
    if (!taken) return taken.Error();
    lock = std::move(taken.Value());
  }
  return store::PutInPlace(*fileSystem_, temporary, file_, keepAsideLabel);
}

std::optional<StoreError> HistoryStore::FlushFolder(const NewHistory& done) {
  if (!folderUnflushed_) return std::nullopt;
  const fs::path folder = file_.parent_path();
  const int flushed =
      options_.flushFolder ? options_.flushFolder(folder) : fileSystem_->FlushFolder(folder);
  if (flushed == 0) {
    folderUnflushed_ = false;
    return std::nullopt;
  }
  return Failure(Kind::SavedNotSafe,
                 store::FolderNotFlushedReason(folder, flushed, done.keptAside));
}

bool HistoryStore::EnsureOpen(StoreError& error) {
  if (db_ != nullptr) return true;
  auto opened = store::OpenExisting(file_, options_.busyTimeoutMs);
  if (!opened) {
    error = Failure(Kind::NotSaved, opened.Error().reason);
    return false;
  }
  if (auto problem = store::SetDurability(opened.Value().get())) {
    error = Failure(Kind::NotSaved, problem->reason);
    return false;
  }
  db_ = opened.Value().release();
  return true;
}

StoreResult<SaveOutcome> HistoryStore::WriteChanges(const DrawHistory& history,
                                                    const std::vector<DrawChange>& changes,
                                                    const std::vector<store::FactChange>& facts) {
  StoreError error;
  if (!EnsureOpen(error)) return error;
  if (store::HasMoved(db_)) {
    Close();
    return Failure(Kind::NotSaved, fileSystem_->NameTaken(file_)
                                       ? store::kReplacedMeanwhile
                                       : "the file was moved or deleted while the program was "
                                         "running");
  }
  const store::CommitAttempt attempt = store::CommitChanges(db_, history, changes, facts);
  std::string reason = attempt.reason;
  if (attempt.committed) {
    const auto unsafe = FlushFolder({});
    if (!unsafe) return SaveOutcome::Written;
    reason = unsafe->reason;
  }
  // After any failure the connection is let go, so that the next save starts from the file.
  Close();
  if (!attempt.committing) return Failure(Kind::NotSaved, reason);
  // COMMIT or a step after it failed (the journal's deletion, the lock's release): the change
  // may be in the file all the same. The file decides, and memory follows it.
  switch (store::ReadBack(file_, history, changes, facts, options_.busyTimeoutMs)) {
    case store::InFile::Yes:
      // The error may have been the folder's flush after the journal's deletion, which keeps
      // a power loss from bringing the journal back: flush it again before calling it safe.
      if (!file_.parent_path().empty()) folderUnflushed_ = true;
      if (auto unsafe = FlushFolder({})) return *unsafe;
      return SaveOutcome::Written;
    case store::InFile::No:
      return Failure(Kind::NotSaved, reason);
    case store::InFile::Unknown:
      break;
  }
  StoreError unconfirmed = Failure(Kind::Unconfirmed, store::UnconfirmedReason(reason));
  state_ = State::Refused;
  startupProblem_ = unconfirmed;
  return unconfirmed;
}

StoreResult<std::vector<ChangeRecord>> HistoryStore::ReadChangeLog() {
  switch (state_) {
    case State::NoFile:
      return std::vector<ChangeRecord>{};
    case State::Refused:
      return Failure(Kind::Unreadable, startupProblem_ ? startupProblem_->reason : "");
    case State::Open:
      break;
  }
  StoreError error;
  if (!EnsureOpen(error)) return error;
  // An open store's file is always of the current format: Load upgraded an earlier one.
  auto records = store::ReadChangeRows(db_, *store::FormatOf(kHistorySchemaVersion));
  if (!records) return Failure(records.Error().kind, records.Error().reason);
  return records;
}

StoreResult<std::optional<std::vector<ChangeRecord>>> HistoryStore::ReadChangeLogAlone() const {
  if (file_.empty() || !fileSystem_->Examine(file_).exists) {
    return std::optional<std::vector<ChangeRecord>>{};
  }
  auto db = store::OpenExisting(file_, options_.busyTimeoutMs);
  if (!db) return Failure(db.Error().kind, db.Error().reason);
  // One read transaction, so that the header and the log are those of the same file.
  const int begin = store::Exec(db.Value().get(), "BEGIN");
  if (begin != SQLITE_OK) {
    return Failure(store::KindOfCode(begin), store::SqliteReason(db.Value().get(), begin));
  }
  store::TransactionGuard transaction(db.Value().get());
  auto version = store::CheckHeader(db.Value().get());
  if (!version) return Failure(version.Error().kind, version.Error().reason);
  auto records = store::ReadChangeRows(db.Value().get(), *store::FormatOf(version.Value()));
  if (!records) return Failure(records.Error().kind, records.Error().reason);
  return std::optional<std::vector<ChangeRecord>>(std::move(records.Value()));
}

void ApplyDrawChange(DrawHistory& history, int archiveIndex, const Draw& numbers) {
  if (archiveIndex == history.TotalDraws()) {
    history.AppendDraw(numbers);
  } else {
    history.ReplaceDraw(archiveIndex, numbers);
  }
}

void ApplyDrawChange(DrawHistory& history, int archiveIndex, const Draw& numbers,
                     const DrawExtras& extras) {
  if (archiveIndex == history.TotalDraws()) {
    history.AppendDraw(numbers, history.NextDrawDate(), extras);
  } else {
    history.ReplaceDraw(archiveIndex, numbers, extras);
  }
}

void ApplyAddedDraws(DrawHistory& history, const AddedDraws& added) {
  for (std::size_t i = 0; i < added.draws.size(); ++i) {
    const DatedDraw& draw = added.draws[i];
    history.AppendDraw(draw.numbers, draw.date, draw.extras);
    if (i < added.payouts.size()) history.SetPayouts(history.TotalDraws() - 1, added.payouts[i]);
  }
  if (!added.draws.empty() && !added.sourceName.empty()) history.SetSourceName(added.sourceName);
}

StartupHistory LoadOrBuiltin(const fs::path& file, StoreOptions options,
                             std::shared_ptr<store::FileSystem> fileSystem) {
  StartupHistory startup{BuiltinHistory(),
                         HistoryStore(file, std::move(options), std::move(fileSystem)),
                         std::nullopt, false};
  auto loaded = startup.store.Load();
  if (!loaded) {
    startup.message = StartupMessage(loaded.Error());
    startup.askAboutDamage = loaded.Error().kind == Kind::Damaged;
    if (auto readable = startup.store.TakeReadOnlyHistory()) startup.history = std::move(*readable);
  } else if (loaded.Value()) {
    startup.history = std::move(*loaded.Value());
  }
  return startup;
}

std::string StartNewAfterDamage(StartupHistory& startup) {
  startup.askAboutDamage = false;
  DrawHistory builtin = BuiltinHistory();
  auto started = startup.store.StartNewHistory(builtin);
  if (!started && !ChangeIsInFile(started.Error())) {
    return store::NoNewHistoryMessage(startup.store.File(), started.Error().reason);
  }
  startup.history = std::move(builtin);
  if (!started)
    return store::NewHistoryNotSafeMessage(startup.store.File(), started.Error().reason);
  return NewHistoryMessage(started.Value(), startup.store.File());
}

}  // namespace lotto
