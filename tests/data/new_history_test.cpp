// SPDX-License-Identifier: GPL-3.0-or-later
// A new history in place of the saved one while other programs use the file, on real files in a
// temporary folder: a save under way in another process keeps the file from being moved until
// it is done, a program that opened the file before is told afterwards that it was replaced, a
// crashed save's journal is played back before the file is kept aside, and a process stopped
// before any step leaves the earlier history under exactly one name that no start-up removes.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "data/history_store.h"
#include "data/store/connection.h"
#include "support/fault_file_system.h"
#include "support/fault_vfs.h"
#include "support/fixtures.h"
#include "support/temporary_folder.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

const StoreOptions kQuickLocks{100, {}};
constexpr Draw kNewDraw{7, 14, 21, 28, 35, 42};
// The first draw with its first two numbers traded: a change a writer of the test makes.
constexpr const char* kSwapFirstDraw = "UPDATE draws SET n1 = n2, n2 = n1 WHERE draw_index = 0";

// A saved history of 300 draws written by the store, and its path.
fs::path SavedFile(const TemporaryFolder& folder) {
  fs::path file = folder.Path() / kHistoryFileName;
  HistoryStore store(file, kQuickLocks);
  EXPECT_TRUE(store.Load());
  EXPECT_TRUE(store.StartNewHistory(EvenHistory(300)));
  return file;
}

DrawHistory Loaded(const fs::path& file) {
  HistoryStore store(file, kQuickLocks);
  auto loaded = store.Load();
  EXPECT_TRUE(loaded && loaded.Value()) << (loaded ? "no file" : loaded.Error().reason);
  return loaded && loaded.Value() ? std::move(*loaded.Value()) : DrawHistory{};
}

// A child process in the middle of a save: a write transaction with its journal on the disk,
// committed when the object is let go (or released first).
class SavingProcess {
 public:
  explicit SavingProcess(const fs::path& file) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release[1]);
      sqlite3* db = nullptr;
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
      const char writing = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == 0 &&
                           sqlite3_exec(db, kSwapFirstDraw, nullptr, nullptr, nullptr) == 0;
      if (write(ready[1], &writing, 1) != 1) _exit(1);
      char ignored;
      while (read(release[0], &ignored, 1) > 0) {
      }
      _exit(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == 0 ? 0 : 1);
    }
    close(ready[1]);
    close(release[0]);
    char answer = 0;
    writing_ = read(ready[0], &answer, 1) == 1 && answer != 0;
    close(ready[0]);
    releaseFd_ = release[1];
  }
  ~SavingProcess() { Commit(); }
  bool Writing() const { return writing_; }
  // Lets the save commit and waits for it: true when it committed.
  bool Commit() {
    if (releaseFd_ >= 0) close(releaseFd_);
    releaseFd_ = -1;
    int status = -1;
    if (pid_ > 0) waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
  int releaseFd_ = -1;
  bool writing_ = false;
};

TEST(NewHistoryLock, ASaveUnderWayIsWaitedForAndNeverCutInTwo) {
  TemporaryFolder folder;
  const fs::path file = SavedFile(folder);
  const DrawHistory before = Loaded(file);
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  ASSERT_FALSE(startup.message) << *startup.message;
  const std::set<std::string> names = NamesIn(folder.Path());

  // The other save holds the file longer than this store waits: nothing is moved.
  SavingProcess saving(file);
  ASSERT_TRUE(saving.Writing());
  ASSERT_TRUE(fs::exists(file.string() + "-journal"));
  auto refused = startup.store.StartNewHistory(EvenHistory(400));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.Error().kind, StoreError::Kind::NotSaved);
  EXPECT_NE(refused.Error().reason.find("in use by another program"), std::string::npos)
      << refused.Error().reason;
  std::set<std::string> during = names;
  during.insert(kHistoryFileName + std::string("-journal"));
  EXPECT_EQ(NamesIn(folder.Path()), during);

  // It commits into the file in place, which the next new history then keeps aside whole.
  ASSERT_TRUE(saving.Commit());
  const DrawHistory committed = Loaded(file);
  EXPECT_NE(committed.ArchiveDraw(0), before.ArchiveDraw(0));
  auto started = startup.store.StartNewHistory(EvenHistory(400));
  ASSERT_TRUE(started) << started.Error().reason;
  ASSERT_TRUE(started.Value().keptAside);
  EXPECT_EQ(Loaded(*started.Value().keptAside).Archive(), committed.Archive());
  EXPECT_EQ(Loaded(file).Archive(), EvenHistory(400).Archive());
  for (const std::string& name : NamesIn(folder.Path())) {
    EXPECT_EQ(name.find("-journal"), std::string::npos) << name;
  }
}

// A program that had the file open before it was replaced writes nothing to either file and is
// told why: the other import, never that the file is read-only.
TEST(NewHistoryLock, AWriterOfTheFileBeforeIsToldItWasReplaced) {
  TemporaryFolder folder;
  const fs::path file = SavedFile(folder);
  StartupHistory earlier = LoadOrBuiltin(file, kQuickLocks);
  ASSERT_FALSE(earlier.message) << *earlier.message;
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw, "SELECT count(*) FROM draws", nullptr, nullptr, nullptr), SQLITE_OK);

  HistoryStore other(file, kQuickLocks);
  ASSERT_TRUE(other.Load());
  auto started = other.StartNewHistory(EvenHistory(400));
  ASSERT_TRUE(started) << started.Error().reason;
  const fs::path aside = *started.Value().keptAside;
  const std::string asideBytes = ReadBytes(aside);
  const std::string liveBytes = ReadBytes(file);

  const auto saved = earlier.store.SaveDraw(earlier.history, 300, kNewDraw);
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.Error().kind, StoreError::Kind::NotSaved);
  const int code = sqlite3_exec(raw, kSwapFirstDraw, nullptr, nullptr, nullptr);
  EXPECT_EQ(sqlite3_extended_errcode(raw), SQLITE_READONLY_DBMOVED);
  for (const std::string& reason : {saved.Error().reason, store::SqliteReason(raw, code)}) {
    EXPECT_EQ(reason.rfind("another import replaced the history in the meantime", 0), 0u) << reason;
    EXPECT_EQ(reason.find("read-only"), std::string::npos) << reason;
    EXPECT_EQ(reason.find("readonly"), std::string::npos) << reason;
  }
  sqlite3_close(raw);
  EXPECT_EQ(ReadBytes(aside), asideBytes);
  EXPECT_EQ(ReadBytes(file), liveBytes);
}

// A save of a long history killed after its journal reached the disk and some of its pages the
// file: a hot journal beside a file that is half written.
void CrashMidSave(const fs::path& file) {
  const pid_t child = fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // A cache this small makes SQLite write changed pages into the file before the commit.
    sqlite3_exec(db, "PRAGMA cache_size = 10", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "UPDATE draws SET n1 = n2, n2 = n1", nullptr, nullptr, nullptr);
    _exit(0);
  }
  waitpid(child, nullptr, 0);
}

// A save that crashed left its journal beside the file: the new history plays it back before
// the file is kept aside, so the file kept holds the draws as they were before that save, and no
// journal is left beside either file. With any one read, write, sync, lock or unlock failing,
// the new history is started that way or refused with the journal left to finish the play-back;
// never kept aside without its journal, nor in place with another's.
TEST(NewHistoryLock, ACrashedSavesJournalIsPlayedBackBeforeTheFileIsKeptAside) {
  TemporaryFolder source;
  const fs::path saved = source.Path() / kHistoryFileName;
  {
    HistoryStore store(saved, kQuickLocks);
    ASSERT_TRUE(store.StartNewHistory(EvenHistory(5000)));
  }
  const DrawHistory before = Loaded(saved);
  const std::string intact = ReadBytes(saved);
  CrashMidSave(saved);
  const std::string crashed = ReadBytes(saved);
  const std::string journal = ReadBytes(saved.string() + "-journal");
  ASSERT_NE(crashed, intact);
  ASSERT_FALSE(journal.empty());
  ASSERT_NE(journal[0], '\0');  // its header is on the disk: SQLite plays it back
  const DrawHistory chosen = EvenHistory(400);

  FaultVfs vfs;
  std::map<FaultCall, int> counts;
  for (const FaultCall call : kFaultCalls) {
    for (int nth = 0; nth <= counts[call]; ++nth) {
      SCOPED_TRACE(std::string(FaultCallName(call)) + " " + std::to_string(nth));
      TemporaryFolder folder;
      const fs::path file = folder.Path() / kHistoryFileName;
      WriteBytes(file, crashed);
      WriteBytes(file.string() + "-journal", journal);
      HistoryStore store(file, kQuickLocks);
      vfs.Arm(call, nth);
      auto started = store.StartNewHistory(chosen);
      if (nth == 0) counts[call] = vfs.Count(call);
      vfs.Arm(call, 0);
      if (!started) {
        // Played back in part or not at all: the journal is still there to finish it.
        for (const std::string& name : NamesIn(folder.Path())) {
          EXPECT_TRUE(name == kHistoryFileName ||
                      name == kHistoryFileName + std::string("-journal"))
              << name << ": " << started.Error().reason;
        }
        EXPECT_EQ(Loaded(file).Archive(), before.Archive());
        continue;
      }
      ASSERT_TRUE(started.Value().keptAside);
      EXPECT_TRUE(ReadBytes(*started.Value().keptAside) == intact);
      EXPECT_EQ(Loaded(file).Archive(), chosen.Archive());
      EXPECT_EQ(NamesIn(folder.Path()),
                (std::set<std::string>{kHistoryFileName,
                                       started.Value().keptAside->filename().string()}));
    }
  }
}

}  // namespace
}  // namespace lotto::test

namespace lotto::test {
namespace {

struct Identity {
  dev_t device = 0;
  ino_t inode = 0;
};

Identity IdentityOf(const fs::path& file) {
  struct stat info {};
  if (lstat(file.c_str(), &info) != 0) return {};
  return {info.st_dev, info.st_ino};
}

// The names in the folder that lead to the file, and whether any file there has a second name.
struct Names {
  std::vector<std::string> ofFile;
  bool anyLinked = false;
};
Names NamesOf(const fs::path& folder, const Identity& file) {
  Names names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    struct stat info {};
    if (lstat(entry.path().c_str(), &info) != 0) continue;
    if (S_ISREG(info.st_mode) && info.st_nlink != 1) names.anyLinked = true;
    if (info.st_dev == file.device && info.st_ino == file.inode) {
      names.ofFile.push_back(entry.path().filename());
    }
  }
  return names;
}

// A new history (as import --new starts one) run in a child process that stops just before the
// chosen call to the file system, as a kill there would, on a file system that trades two names
// in one step and on one that cannot. After it, and after the start-up that follows and clears a
// crash's leftovers, the earlier history is under exactly one name, its own or a kept-aside one,
// and no file in the folder has two names.
class NewHistoryStopped : public ::testing::TestWithParam<bool> {};

TEST_P(NewHistoryStopped, TheEarlierHistoryKeepsExactlyOneNameAtEveryStep) {
  const bool exchanges = GetParam();
  const DrawHistory chosen = EvenHistory(400);
  auto runChild = [&chosen, exchanges](const fs::path& file, FileCall call, int nth) {
    const pid_t child = fork();
    if (child == 0) {
      auto files = std::make_shared<FaultFileSystem>();
      HistoryStore store(file, kQuickLocks, files);
      if (!store.Load()) _exit(2);
      files->ArmStop(call, nth);  // 0: none, and the counts start here
      if (!exchanges) files->CannotExchange();
      auto started = store.StartNewHistory(chosen);
      std::map<FileCall, int> made;
      for (const FileCall each : kFileCalls) made[each] = files->Count(each);
      _exit(started ? std::min(made[call], 80) : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  for (const FileCall call : kFileCalls) {
    int calls = 0;
    {
      TemporaryFolder folder;
      calls = runChild(SavedFile(folder), call, 0);
      ASSERT_GE(calls, 0) << FileCallName(call);
      ASSERT_LT(calls, 80) << FileCallName(call);
    }
    for (int nth = 1; nth <= calls + 1; ++nth) {
      SCOPED_TRACE(std::string("stopped before ") + FileCallName(call) + " " + std::to_string(nth) +
                   " of " + std::to_string(calls));
      TemporaryFolder folder;
      const fs::path file = SavedFile(folder);
      const Identity earlier = IdentityOf(file);
      const DrawHistory before = Loaded(file);
      const int status = runChild(file, call, nth);
      EXPECT_EQ(status == FaultFileSystem::kStopped, nth <= calls) << status;
      for (const bool afterStartUp : {false, true}) {
        SCOPED_TRACE(afterStartUp ? "after the next start-up" : "as the process left it");
        if (afterStartUp) LoadOrBuiltin(file, kQuickLocks);
        const Names names = NamesOf(folder.Path(), earlier);
        ASSERT_EQ(names.ofFile.size(), 1u);
        EXPECT_TRUE(std::regex_match(
            names.ofFile[0], std::regex(R"(history\.sqlite(\.replaced-\d{8}-\d{6}(-\d+)?)?)")))
            << names.ofFile[0];
        EXPECT_FALSE(names.anyLinked);
        EXPECT_EQ(Loaded(folder.Path() / names.ofFile[0]).Archive(), before.Archive());
      }
      // The program starts on one of the two histories, whole; without the exchange, a stop
      // between the two renames leaves none in place.
      if (exchanges || fs::exists(file)) {
        const DrawHistory live = Loaded(file);
        EXPECT_TRUE(live.Archive() == before.Archive() || live.Archive() == chosen.Archive());
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FileSystems, NewHistoryStopped, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "TradingNames" : "RenamingOnly";
                         });

}  // namespace
}  // namespace lotto::test
