// SPDX-License-Identifier: GPL-3.0-or-later
// The saved history when one call to the disk fails: every read, write, sync, lock and unlock a
// save or a start-up makes is failed in turn through a test VFS, and every call the store makes
// to the file system itself (a look at the file, a folder made, a temporary, a copy, a flush, a
// rename, a link, a removal) through a test file system; each outcome is checked against what
// the file holds afterwards. A save is either reported saved and in the file, or reported failed
// and not in the file; a start-up either shows the file's draws or calls the file unreadable
// (never damaged), and leaves it as it was.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "data/builtin_history.h"
#include "data/history_store.h"
#include "support/fault_file_system.h"
#include "support/fault_vfs.h"
#include "support/fixtures.h"
#include "support/temporary_folder.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

const StoreOptions kQuickLocks{100, {}};
constexpr Draw kCorrection{1, 2, 3, 4, 5, 6};
constexpr Draw kNewDraw{7, 14, 21, 28, 35, 42};
constexpr int kDraws = 300;

struct Change {
  int index;
  Draw numbers;
};

DrawHistory Applied(DrawHistory history, const std::vector<Change>& changes) {
  for (const Change& change : changes) ApplyDrawChange(history, change.index, change.numbers);
  return history;
}

// A further draw of the latest date and a later one, with extras, payouts and their file.
AddedDraws NextFilesDraws(const DrawHistory& history) {
  const CivilDate latest = history.DateOf(history.TotalDraws() - 1);
  return {{{latest, kNewDraw, {1, 4, 900}}, {AddDays(latest, 3), kCorrection, {}}},
          {{{1, 0, ClassPayout::kUnknown}, {2, 4, 1234'56}}},
          "next.csv"};
}

// One operation on the store, the history in memory before it, and the one it must leave when
// it is reported done.
struct Operation {
  const char* name;
  bool fileFirst;  // a saved file exists before the operation
  std::function<StoreResult<SaveOutcome>(HistoryStore&, const DrawHistory&)> run;
  std::function<DrawHistory(const DrawHistory&)> after;
};

const std::vector<Operation>& Operations() {
  static const std::vector<Operation> operations = {
      {"a correction", true,
       [](HistoryStore& store, const DrawHistory& history) {
         return store.SaveDraw(history, 250, kCorrection);
       },
       [](const DrawHistory& before) {
         return Applied(before, {{250, kCorrection}});
       }},
      {"three new draws", true,
       [](HistoryStore& store, const DrawHistory& history) {
         return store.AppendDraws(history, {kNewDraw, kCorrection, Draw{10, 20, 30, 40, 41, 42}});
       },
       [](const DrawHistory& before) {
         return Applied(before, {{kDraws, kNewDraw},
                                 {kDraws + 1, kCorrection},
                                 {kDraws + 2, Draw{10, 20, 30, 40, 41, 42}}});
       }},
      {"the first save", false,
       [](HistoryStore& store, const DrawHistory& history) {
         return store.SaveDraw(history, kDraws, kNewDraw);
       },
       [](const DrawHistory& before) {
         return Applied(before, {{kDraws, kNewDraw}});
       }},
      {"a new history", true,
       [](HistoryStore& store, const DrawHistory&) -> StoreResult<SaveOutcome> {
         auto started = store.StartNewHistory(EvenHistory(kDraws + 9));
         if (!started) return started.Error();
         return SaveOutcome::Written;
       },
       [](const DrawHistory&) { return EvenHistory(kDraws + 9); }},
      {"a correction of the extras", true,
       [](HistoryStore& store, const DrawHistory& history) {
         return store.SaveDraw(history, 250, history.ArchiveDraw(250), {49, 7, 12});
       },
       [](DrawHistory after) {
         ApplyDrawChange(after, 250, after.ArchiveDraw(250), {49, 7, 12});
         return after;
       }},
      {"the next file's draws", true,
       [](HistoryStore& store, const DrawHistory& history) {
         return store.AppendDatedDraws(history, NextFilesDraws(history));
       },
       [](DrawHistory after) {
         ApplyAddedDraws(after, NextFilesDraws(after));
         return after;
       }},
      {"the game", true,
       [](HistoryStore& store, const DrawHistory& history) {
         return store.SaveGame(history, "canada-649");
       },
       [](DrawHistory after) {
         after.SetGame("canada-649");
         return after;
       }},
  };
  return operations;
}

// What a fresh start on the file shows, or why it could not.
struct Reopened {
  std::optional<std::string> message;
  DrawHistory history;
};
Reopened Reopen(const fs::path& file) {
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  return {startup.message, std::move(startup.history)};
}

struct Prepared {
  TemporaryFolder folder;
  fs::path file = folder.Path() / kHistoryFileName;
  DrawHistory history = EvenHistory(kDraws);
};

void PrepareFile(Prepared& prepared) {
  HistoryStore store(prepared.file, kQuickLocks);
  ASSERT_TRUE(store.Load());
  ASSERT_TRUE(store.SaveDraw(prepared.history, 5, kNewDraw));
  ApplyDrawChange(prepared.history, 5, kNewDraw);
}

// After a save that failed or not: only the history and a file kept aside that the user was
// told of are in the folder (a start clears what a failed save left behind), and the next save
// builds on the file as it is, from the history in memory that follows what was reported.
void ExpectOnlyToldFilesAndANextSave(HistoryStore& store, const Prepared& prepared,
                                     const DrawHistory& memory) {
  for (const std::string& name : NamesIn(prepared.folder.Path())) {
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(history\.sqlite(\.replaced-\d{8}-\d{6})?)")))
        << name;
  }
  const int next = memory.TotalDraws();
  const auto again = store.SaveDraw(memory, next, Draw{11, 12, 13, 14, 15, 16});
  ASSERT_TRUE(again) << again.Error().reason;
  EXPECT_EQ(Reopen(prepared.file).history.Archive(),
            Applied(memory, {{next, Draw{11, 12, 13, 14, 15, 16}}}).Archive());
}

// How many calls of each kind the operation makes when nothing fails.
std::vector<int> CleanCounts(FaultVfs& vfs, const Operation& operation) {
  Prepared prepared;
  if (operation.fileFirst) PrepareFile(prepared);
  HistoryStore store(prepared.file, kQuickLocks);
  EXPECT_TRUE(store.Load());
  std::vector<int> counts;
  vfs.Arm(FaultCall::Read, 0);
  EXPECT_TRUE(operation.run(store, prepared.history));
  for (FaultCall call : kFaultCalls) counts.push_back(vfs.Count(call));
  return counts;
}

TEST(StoreFaults, EverySaveIsReportedAsTheFileHoldsIt) {
  FaultVfs vfs;
  for (const Operation& operation : Operations()) {
    const std::vector<int> counts = CleanCounts(vfs, operation);
    for (FaultCall call : kFaultCalls) {
      const int total = counts[static_cast<std::size_t>(call)];
      for (int nth = 1; nth <= total; ++nth) {
        SCOPED_TRACE(std::string(operation.name) + ", " + FaultCallName(call) + " " +
                     std::to_string(nth) + " of " + std::to_string(total));
        Prepared prepared;
        if (operation.fileFirst) PrepareFile(prepared);
        HistoryStore store(prepared.file, kQuickLocks);
        ASSERT_TRUE(store.Load());
        const DrawHistory expected = operation.after(prepared.history);

        vfs.Arm(call, nth);
        const auto result = operation.run(store, prepared.history);
        const bool fired = vfs.Fired();
        vfs.Arm(call, 0);
        const bool reportedSaved = result || ChangeIsInFile(result.Error());
        if (!result) {
          EXPECT_TRUE(result.Error().kind == StoreError::Kind::NotSaved ||
                      result.Error().kind == StoreError::Kind::SavedNotSafe)
              << result.Error().reason;
        }
        EXPECT_TRUE(fired || reportedSaved);

        const Reopened reopened = Reopen(prepared.file);
        const bool noFile = !fs::exists(prepared.file);
        ASSERT_FALSE(reopened.message.has_value()) << *reopened.message;
        const bool inFile = !noFile && WholeOf(reopened.history) == WholeOf(expected);
        const bool unchanged =
            operation.fileFirst ? WholeOf(reopened.history) == WholeOf(prepared.history) : noFile;
        EXPECT_TRUE(inFile || unchanged) << "the file holds neither history";
        EXPECT_EQ(reportedSaved, inFile)
            << (reportedSaved ? "reported saved, not in the file"
                              : "reported not saved, in the file: " + result.Error().reason);
        ExpectOnlyToldFilesAndANextSave(store, prepared,
                                        reportedSaved ? expected : prepared.history);
      }
    }
  }
}

// The steps whose outcome is not a matter of choice: a failure before the commit is reached
// loses the change, and one after the journal is gone (the lock given back) does not. When the
// file cannot be read back after the commit reported an error, the outcome is not known, and
// the user is told so, never that the draw was not saved.
TEST(StoreFaults, TheCommitPointDecides) {
  FaultVfs vfs;
  const Operation& correction = Operations()[0];
  const std::vector<int> counts = CleanCounts(vfs, correction);
  enum class Told { Saved, NotSaved, NotKnown };
  struct Step {
    const char* name;
    FaultCall call;
    int nth;             // from the end when negative
    bool locksFailThen;  // every lock and unlock from that call on fails too
    Told told;
    bool inFile;  // the file holds the change afterwards
  };
  const Step steps[] = {
      {"the first lock (reading the draw to replace)", FaultCall::Lock, 1, false, Told::NotSaved,
       false},
      {"the journal's first write", FaultCall::Write, 1, false, Told::NotSaved, false},
      {"the journal's sync", FaultCall::Sync, 1, false, Told::NotSaved, false},
      {"the last write to the file", FaultCall::Write, -1, false, Told::NotSaved, false},
      {"the lock given back after the commit", FaultCall::Unlock, -1, false, Told::Saved, true},
      // The first release is the commit's own, from the write lock: it reports the error, and
      // the reading back decides.
      {"the commit's release of the write lock", FaultCall::Unlock, 1, false, Told::Saved, true},
      {"the commit's release of the write lock, and every lock after it", FaultCall::Unlock, 1,
       true, Told::NotKnown, true},
      // The journal is gone, so the change is committed, but its folder did not reach the disk.
      {"the folder's flush after the journal's deletion", FaultCall::Delete, 1, false, Told::Saved,
       true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const int total = counts[static_cast<std::size_t>(step.call)];
    const int nth = step.nth > 0 ? step.nth : total + 1 + step.nth;
    Prepared prepared;
    PrepareFile(prepared);
    HistoryStore store(prepared.file, kQuickLocks);
    ASSERT_TRUE(store.Load());
    if (step.locksFailThen) {
      vfs.ArmLocksFailingFrom(step.call, nth);
    } else {
      vfs.Arm(step.call, nth);
    }
    const auto result = correction.run(store, prepared.history);
    ASSERT_TRUE(vfs.Fired());
    vfs.Arm(step.call, 0);
    const Told told = result || ChangeIsInFile(result.Error())               ? Told::Saved
                      : result.Error().kind == StoreError::Kind::Unconfirmed ? Told::NotKnown
                                                                             : Told::NotSaved;
    EXPECT_EQ(told, step.told) << (result ? "saved" : result.Error().reason);
    if (told == Told::NotKnown) {
      const std::string message = SaveFailureMessage(result.Error());
      EXPECT_EQ(message.rfind(
                    "Not known whether the draw was saved to\n" + prepared.file.string() + "\n", 0),
                0u)
          << message;
      EXPECT_NE(message.find("The file may hold the change"), std::string::npos) << message;
      EXPECT_EQ(message.find("not saved"), std::string::npos) << message;
      // No later save of the run writes to a file whose content it does not know.
      EXPECT_FALSE(store.SaveDraw(prepared.history, 7, kCorrection));
    }
    const DrawHistory expected =
        step.inFile ? correction.after(prepared.history) : prepared.history;
    EXPECT_EQ(Reopen(prepared.file).history.Archive(), expected.Archive());
  }
}

// A read that fails at start-up is never taken for damage: the program shows the file's draws
// or calls the file unreadable, and the file stays as it was.
TEST(StoreFaults, AReadErrorAtStartUpIsNeverDamage) {
  FaultVfs vfs;
  Prepared prepared;
  PrepareFile(prepared);
  const std::string bytes = ReadBytes(prepared.file);
  vfs.Arm(FaultCall::Read, 0);
  {
    HistoryStore counting(prepared.file, kQuickLocks);
    ASSERT_TRUE(counting.Load());
  }
  const int reads = vfs.Count(FaultCall::Read);
  ASSERT_GT(reads, 3);
  for (FaultCall call : {FaultCall::Read, FaultCall::Lock, FaultCall::Unlock}) {
    for (int nth = 1; nth <= (call == FaultCall::Read ? reads : 6); ++nth) {
      SCOPED_TRACE(std::string(FaultCallName(call)) + " " + std::to_string(nth));
      vfs.Arm(call, nth);
      StartupHistory startup = LoadOrBuiltin(prepared.file, kQuickLocks);
      vfs.Arm(call, 0);
      EXPECT_FALSE(startup.askAboutDamage) << startup.message.value_or("");
      if (startup.message) {
        EXPECT_NE(startup.message->find("could not be used"), std::string::npos)
            << *startup.message;
        // Saves are refused and the file is never set aside.
        const auto saved =
            startup.store.SaveDraw(startup.history, startup.history.TotalDraws(), kNewDraw);
        EXPECT_FALSE(saved);
      } else {
        EXPECT_EQ(startup.history.Archive(), prepared.history.Archive());
      }
      EXPECT_EQ(ReadBytes(prepared.file), bytes);
      EXPECT_EQ(NamesIn(prepared.folder.Path()), std::set<std::string>{kHistoryFileName});
    }
  }
}

// A read error that repeats, as a bad sector's does, is found the same way by both readings of
// the start-up: on whichever page it lies (the schema's, a draw's, the change log's), it is told
// as the read error it is, never as damage, and the file is left as it was.
TEST(StoreFaults, AReadErrorThatRepeatsIsNeverDamage) {
  FaultVfs vfs;
  Prepared prepared;
  PrepareFile(prepared);
  const std::string bytes = ReadBytes(prepared.file);
  const std::size_t pageSize =
      (static_cast<unsigned char>(bytes[16]) << 8) | static_cast<unsigned char>(bytes[17]);
  const std::size_t pages = bytes.size() / pageSize;
  ASSERT_GT(pages, 3u);
  for (std::size_t page = 1; page <= pages; ++page) {
    SCOPED_TRACE("page " + std::to_string(page) + " of " + std::to_string(pages));
    vfs.Arm(FaultCall::Read, 0);
    vfs.FailReadsAt(static_cast<sqlite3_int64>((page - 1) * pageSize + pageSize / 2));
    StartupHistory startup = LoadOrBuiltin(prepared.file, kQuickLocks);
    vfs.Arm(FaultCall::Read, 0);
    EXPECT_FALSE(startup.askAboutDamage) << startup.message.value_or("");
    ASSERT_TRUE(startup.message.has_value());
    EXPECT_NE(startup.message->find("could not be used: "), std::string::npos) << *startup.message;
    EXPECT_NE(startup.message->find("could not be read"), std::string::npos) << *startup.message;
    EXPECT_EQ(startup.message->find("damage"), std::string::npos) << *startup.message;
    EXPECT_EQ(ReadBytes(prepared.file), bytes);
  }
}

}  // namespace
}  // namespace lotto::test

namespace lotto::test {
namespace {

// How many calls of each kind the operation makes on the file system when nothing fails.
std::vector<int> CleanFileCounts(const Operation& operation) {
  Prepared prepared;
  if (operation.fileFirst) PrepareFile(prepared);
  auto files = std::make_shared<FaultFileSystem>();
  HistoryStore store(prepared.file, kQuickLocks, files);
  EXPECT_TRUE(store.Load());
  files->Arm(FileCall::Examine, 0);
  EXPECT_TRUE(operation.run(store, prepared.history));
  std::vector<int> counts;
  for (FileCall call : kFileCalls) counts.push_back(files->Count(call));
  return counts;
}

TEST(StoreFileSystemFaults, EverySaveIsReportedAsTheFileHoldsIt) {
  for (const Operation& operation : Operations()) {
    const std::vector<int> counts = CleanFileCounts(operation);
    for (FileCall call : kFileCalls) {
      const int total = counts[static_cast<std::size_t>(call)];
      for (int nth = 1; nth <= total; ++nth) {
        SCOPED_TRACE(std::string(operation.name) + ", " + FileCallName(call) + " " +
                     std::to_string(nth) + " of " + std::to_string(total));
        Prepared prepared;
        if (operation.fileFirst) PrepareFile(prepared);
        const std::string bytes = ReadBytes(prepared.file);
        auto files = std::make_shared<FaultFileSystem>();
        HistoryStore store(prepared.file, kQuickLocks, files);
        ASSERT_TRUE(store.Load());
        const DrawHistory expected = operation.after(prepared.history);

        files->Arm(call, nth);
        const auto result = operation.run(store, prepared.history);
        EXPECT_TRUE(files->Fired());
        files->Arm(call, 0);
        const bool reportedSaved = result || ChangeIsInFile(result.Error());
        if (!result) {
          EXPECT_TRUE(result.Error().kind == StoreError::Kind::NotSaved ||
                      result.Error().kind == StoreError::Kind::SavedNotSafe)
              << result.Error().reason;
          EXPECT_NE(SaveFailureMessage(result.Error()).find("Input/output error"),
                    std::string::npos)
              << SaveFailureMessage(result.Error());
        }
        // What was not saved left the file in place as it was, byte for byte.
        if (!reportedSaved) {
          EXPECT_EQ(ReadBytes(prepared.file), bytes);
        }

        const Reopened reopened = Reopen(prepared.file);
        ASSERT_FALSE(reopened.message.has_value()) << *reopened.message;
        const bool inFile =
            fs::exists(prepared.file) && WholeOf(reopened.history) == WholeOf(expected);
        EXPECT_EQ(reportedSaved, inFile);
        ExpectOnlyToldFilesAndANextSave(store, prepared,
                                        reportedSaved ? expected : prepared.history);
      }
    }
  }
}

// A start-up on a file of an earlier format beside a crash's leftover, which it clears and
// upgrades (a copy kept beside it first): a call that fails is never damage, and the file is
// either upgraded with its copy told of, or left byte for byte as it was.
TEST(StoreFileSystemFaults, AStartUpIsNeverDamagedByAFailedCall) {
  struct Earlier {
    const char* fixture;
    int draws;
    const char* kept;  // the copy's name
  };
  const Earlier earlier[] = {
      {"history-format-1.sqlite", 210, R"(history\.sqlite(\.format-1-[-\d]+)?)"},
      {"history-format-2.sqlite", 211, R"(history\.sqlite(\.format-2-[-\d]+)?)"},
  };
  for (const Earlier& format : earlier) {
    SCOPED_TRACE(format.fixture);
    auto prepare = [&format](const TemporaryFolder& folder) {
      const fs::path file = folder.Path() / kHistoryFileName;
      fs::copy_file(fs::path(LOTTO_DATA_FIXTURES) / format.fixture, file);
      WriteBytes(folder.Path() / "history.sqlite.new-AbC123", "left");
      return file;
    };
    std::vector<int> counts;
    {
      TemporaryFolder folder;
      auto files = std::make_shared<FaultFileSystem>();
      files->Arm(FileCall::Examine, 0);
      const StartupHistory startup = LoadOrBuiltin(prepare(folder), kQuickLocks, files);
      ASSERT_FALSE(startup.message.has_value()) << *startup.message;
      for (FileCall call : kFileCalls) counts.push_back(files->Count(call));
    }
    for (FileCall call : kFileCalls) {
      for (int nth = 1; nth <= counts[static_cast<std::size_t>(call)]; ++nth) {
        SCOPED_TRACE(std::string(FileCallName(call)) + " " + std::to_string(nth));
        TemporaryFolder folder;
        const fs::path file = prepare(folder);
        const std::string bytes = ReadBytes(file);
        auto files = std::make_shared<FaultFileSystem>();
        files->Arm(call, nth);
        StartupHistory startup = LoadOrBuiltin(file, kQuickLocks, files);
        EXPECT_TRUE(files->Fired());
        EXPECT_FALSE(startup.askAboutDamage) << startup.message.value_or("");
        if (startup.message) {
          EXPECT_NE(startup.message->find("Input/output error"), std::string::npos)
              << *startup.message;
          EXPECT_EQ(ReadBytes(file), bytes);
          EXPECT_FALSE(startup.store.SaveDraw(startup.history, format.draws, kNewDraw));
        } else if (startup.store.UpgradeCopy()) {
          EXPECT_EQ(ReadBytes(*startup.store.UpgradeCopy()), bytes);
        } else {
          EXPECT_EQ(ReadBytes(file), bytes);
        }
        EXPECT_EQ(ReadBytes(file) == bytes, !startup.store.UpgradeCopy().has_value());
        // The next start, with nothing failing, upgrades what is left and clears the leftover.
        const Reopened again = Reopen(file);
        EXPECT_FALSE(again.message.has_value()) << again.message.value_or("");
        EXPECT_EQ(again.history.TotalDraws(), format.draws);
        for (const std::string& name : NamesIn(folder.Path())) {
          EXPECT_TRUE(std::regex_match(name, std::regex(format.kept))) << name;
        }
      }
    }
  }
}

// What a run of the store starts from and does: a first save, a new history in place of a saved
// file, or a start-up on a saved file, on a file of the first format, or beside a leftover.
enum class Scenario { FirstSave, NewHistory, StartUp, Upgrade, Leftover };
constexpr const char* kLeftover = "history.sqlite.new-AbC123";

void PrepareRun(Scenario run, Prepared& prepared) {
  switch (run) {
    case Scenario::FirstSave:
      prepared.history = BuiltinHistory();
      break;
    case Scenario::NewHistory:
    case Scenario::StartUp:
      PrepareFile(prepared);
      break;
    case Scenario::Leftover:
      PrepareFile(prepared);
      WriteBytes(prepared.folder.Path() / kLeftover, "left");
      break;
    case Scenario::Upgrade:
      fs::copy_file(fs::path(LOTTO_DATA_FIXTURES) / "history-format-1.sqlite", prepared.file);
      break;
  }
}

// The run with the first call of kind `call` failing: what the user reads, the store as it is
// left, and the history the file holds if the run was saved.
struct RunEnd {
  std::string told;
  StartupHistory startup;
  DrawHistory saved;
};
RunEnd RunFailing(Scenario run, FileCall call, const Prepared& prepared) {
  auto files = std::make_shared<FaultFileSystem>();
  const bool atStart =
      run == Scenario::StartUp || run == Scenario::Upgrade || run == Scenario::Leftover;
  if (atStart) files->Arm(call, 1);
  RunEnd end{"", LoadOrBuiltin(prepared.file, kQuickLocks, files), prepared.history};
  end.told = end.startup.message.value_or("");
  if (!atStart) {
    files->Arm(call, 1);
    std::optional<StoreError> error;
    if (run == Scenario::FirstSave) {
      end.saved = Applied(end.startup.history, {{kBuiltinTotalDraws, kNewDraw}});
      const auto saved =
          end.startup.store.SaveDraw(end.startup.history, kBuiltinTotalDraws, kNewDraw);
      if (!saved) error = saved.Error();
    } else {
      end.saved = EvenHistory(kDraws + 9);
      const auto started = end.startup.store.StartNewHistory(end.saved);
      if (!started) error = started.Error();
    }
    if (error) end.told = SaveFailureMessage(*error);
  }
  EXPECT_TRUE(files->Fired());
  return end;
}

// Each call the store makes to the file system, failed once where it matters most: what the user
// is told, and what the file holds afterwards.
TEST(StoreFileSystemFaults, EachFailedCallTellsTheUserWhatHappened) {
  struct Case {
    const char* name;
    Scenario run;
    FileCall call;
    const char* told;  // in the message the user reads; empty: nothing is told
    bool saved;        // the file holds the change afterwards
  };
  const Case cases[] = {
      {"the data folder cannot be made", Scenario::FirstSave, FileCall::MakeFolders,
       "could not be made (Input/output error)", false},
      {"no new file can be made", Scenario::FirstSave, FileCall::MakeHeldFile,
       "no new file could be made in", false},
      {"the new file cannot be flushed", Scenario::FirstSave, FileCall::FlushFile,
       "the new file could not be written to disk (Input/output error)", false},
      {"the new file cannot be renamed into place", Scenario::FirstSave, FileCall::RenameNoReplace,
       "the new file could not be put in place (Input/output error)", false},
      {"the folder cannot be flushed after the rename", Scenario::FirstSave, FileCall::FlushFolder,
       "The draw was saved", true},
      {"the current file cannot be kept aside", Scenario::NewHistory, FileCall::Exchange,
       "the current file could not be kept aside as", false},
      {"the new history cannot take the file's place", Scenario::NewHistory,
       FileCall::RenameNoReplace, "the new file could not be put in place (Input/output error)",
       false},
      {"the file cannot be looked at", Scenario::StartUp, FileCall::Examine,
       "could not be used: it could not be reached (Input/output error)", false},
      {"no copy can be made before the upgrade", Scenario::Upgrade, FileCall::CopyOnto,
       "no copy of the file could be made (Input/output error)", false},
      {"the copy cannot be flushed", Scenario::Upgrade, FileCall::FlushFile,
       "the copy of the file could not be written to disk (Input/output error)", false},
      {"the copy cannot be named", Scenario::Upgrade, FileCall::RenameNoReplace,
       "the copy could not be named", false},
      {"the copy's folder cannot be flushed", Scenario::Upgrade, FileCall::FlushFolder,
       "could not be flushed to the disk (Input/output error)", false},
      {"a leftover cannot be held", Scenario::Leftover, FileCall::TryHold, "", false},
      {"a leftover cannot be removed", Scenario::Leftover, FileCall::Remove, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prepared prepared;
    PrepareRun(c.run, prepared);
    const std::string bytes = ReadBytes(prepared.file);
    RunEnd end = RunFailing(c.run, c.call, prepared);
    if (*c.told == '\0') {
      EXPECT_EQ(end.told, "");
    } else {
      EXPECT_NE(end.told.find(c.told), std::string::npos) << end.told;
    }
    if (c.saved) {
      EXPECT_EQ(Reopen(prepared.file).history.Archive(), end.saved.Archive());
    } else {
      EXPECT_EQ(ReadBytes(prepared.file), bytes);  // the file in place is as it was, or none
    }
    if (c.run == Scenario::Upgrade) {
      EXPECT_EQ(end.startup.history.TotalDraws(), 210);  // shown read-only
      EXPECT_FALSE(end.startup.store.SaveDraw(end.startup.history, 210, kNewDraw));
    }
    if (c.run == Scenario::Leftover) {
      EXPECT_EQ(end.startup.history.Archive(), prepared.history.Archive());
      EXPECT_TRUE(fs::exists(prepared.folder.Path() / kLeftover));  // until the next start
      Reopen(prepared.file);
      EXPECT_FALSE(fs::exists(prepared.folder.Path() / kLeftover));
    }
  }
}

}  // namespace
}  // namespace lotto::test
