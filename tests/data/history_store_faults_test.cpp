// The saved history when one call to the disk fails: every read, write, sync, lock and unlock a
// save or a start-up makes is failed in turn through a test VFS, and each outcome is checked
// against what the file holds afterwards. A save is either reported saved and in the file, or
// reported failed and not in the file; a start-up either shows the file's draws or calls the
// file unreadable (never damaged), and leaves it as it was.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "data/history_store.h"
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
        const bool inFile = !noFile && reopened.history.Archive() == expected.Archive();
        const bool unchanged =
            operation.fileFirst ? reopened.history.Archive() == prepared.history.Archive() : noFile;
        EXPECT_TRUE(inFile || unchanged) << "the file holds neither history";
        EXPECT_EQ(reportedSaved, inFile)
            << (reportedSaved ? "reported saved, not in the file"
                              : "reported not saved, in the file: " + result.Error().reason);
        // Only the history and what the user was told of are in the folder.
        for (const std::string& name : NamesIn(prepared.folder.Path())) {
          EXPECT_TRUE(
              std::regex_match(name, std::regex(R"(history\.sqlite(\.replaced-\d{8}-\d{6})?)")))
              << name;
        }

        // Memory follows what was reported, and the next save builds on the file as it is.
        const DrawHistory memory = reportedSaved ? expected : prepared.history;
        const int next = memory.TotalDraws();
        const auto again = store.SaveDraw(memory, next, Draw{11, 12, 13, 14, 15, 16});
        ASSERT_TRUE(again) << again.Error().reason;
        EXPECT_EQ(Reopen(prepared.file).history.Archive(),
                  Applied(memory, {{next, Draw{11, 12, 13, 14, 15, 16}}}).Archive());
      }
    }
  }
}

// The steps whose outcome is not a matter of choice: a failure before the commit is reached
// loses the change, and one after the journal is gone (the lock given back) does not.
TEST(StoreFaults, TheCommitPointDecides) {
  FaultVfs vfs;
  const Operation& correction = Operations()[0];
  const std::vector<int> counts = CleanCounts(vfs, correction);
  struct Step {
    const char* name;
    FaultCall call;
    int nth;  // from the end when negative
    bool saved;
  };
  const Step steps[] = {
      {"the first lock (reading the draw to replace)", FaultCall::Lock, 1, false},
      {"the journal's first write", FaultCall::Write, 1, false},
      {"the journal's sync", FaultCall::Sync, 1, false},
      {"the last write to the file", FaultCall::Write, -1, false},
      {"the lock given back after the commit", FaultCall::Unlock, -1, true},
      // The journal is gone, so the change is committed, but its folder did not reach the disk.
      {"the folder's flush after the journal's deletion", FaultCall::Delete, 1, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    const int total = counts[static_cast<std::size_t>(step.call)];
    const int nth = step.nth > 0 ? step.nth : total + 1 + step.nth;
    Prepared prepared;
    PrepareFile(prepared);
    HistoryStore store(prepared.file, kQuickLocks);
    ASSERT_TRUE(store.Load());
    vfs.Arm(step.call, nth);
    const auto result = correction.run(store, prepared.history);
    ASSERT_TRUE(vfs.Fired());
    vfs.Arm(step.call, 0);
    EXPECT_EQ(result || ChangeIsInFile(result.Error()), step.saved)
        << (result ? "saved" : result.Error().reason);
    const DrawHistory expected = step.saved ? correction.after(prepared.history) : prepared.history;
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

}  // namespace
}  // namespace lotto::test
