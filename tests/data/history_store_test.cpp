// SPDX-License-Identifier: GPL-3.0-or-later
// The saved history on real SQLite files in a temporary folder: the first save and the later
// ones, a restart on the same file, the change log, every file the start-up check must refuse,
// every way a save can fail, and a process killed while saving.
#include "data/history_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/builtin_history.h"
#include "data/two_year_window.h"
#include "support/child_with_file_limit.h"
#include "support/fixtures.h"
#include "support/temporary_folder.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

const StoreOptions kQuickLocks{100, {}};

// A plain connection of the test's own, to look at or spoil a file from outside the store.
class RawDatabase {
 public:
  explicit RawDatabase(const fs::path& file) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  }
  ~RawDatabase() { sqlite3_close(db_); }
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  // The rows of a query, each column as text ("NULL" for a null).
  std::vector<std::vector<std::string>> Rows(const char* sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
    while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int column = 0; column < sqlite3_column_count(statement); ++column) {
        const auto* text = sqlite3_column_text(statement, column);
        row.push_back(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
    return rows;
  }
  std::string Text(const char* sql) {
    const auto rows = Rows(sql);
    return rows.empty() || rows[0].empty() ? "" : rows[0][0];
  }

 private:
  sqlite3* db_ = nullptr;
};

// A child process that holds the file under an exclusive lock until the object goes.
class LockingProcess {
 public:
  explicit LockingProcess(const fs::path& file) {
    int ready[2];
    int release[2];
    if (pipe(ready) != 0 || pipe(release) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(release[1]);
      sqlite3* db = nullptr;
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
      const char locked = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == 0;
      if (write(ready[1], &locked, 1) != 1) _exit(1);
      char ignored;
      while (read(release[0], &ignored, 1) > 0) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char answer = 0;
    locked_ = read(ready[0], &answer, 1) == 1 && answer != 0;
    close(ready[0]);
    releaseFd_ = release[1];
  }
  ~LockingProcess() {
    if (releaseFd_ >= 0) close(releaseFd_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool Locked() const { return locked_; }

 private:
  pid_t pid_ = -1;
  int releaseFd_ = -1;
  bool locked_ = false;
};

std::string OutcomeText(const StoreResult<SaveOutcome>& result) {
  if (!result) return "error: " + result.Error().reason;
  return result.Value() == SaveOutcome::Written ? "written" : "unchanged";
}

constexpr Draw kCorrection{1, 2, 3, 4, 5, 6};
constexpr Draw kNewDraw{7, 14, 21, 28, 35, 42};

// Saves and, as the entry screen does, applies the change only when the save succeeded.
StoreResult<SaveOutcome> SaveAndApply(HistoryStore& store, DrawHistory& history, int index,
                                      const Draw& numbers) {
  auto result = store.SaveDraw(history, index, numbers);
  if (result && result.Value() == SaveOutcome::Written) ApplyDrawChange(history, index, numbers);
  return result;
}

// The history a fresh start on the file gives, with its invariants checked.
DrawHistory Restart(const fs::path& file) {
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  EXPECT_FALSE(startup.message.has_value()) << startup.message.value_or("");
  EXPECT_EQ(startup.history.InvariantViolation(), "");
  return std::move(startup.history);
}

struct StoreFixture : ::testing::Test {
  TemporaryFolder folder;
  fs::path file = HistoryFileIn(folder.Path() / "data");
};

// ---------------------------------------------------------------------------------------------
// Saving and starting again

TEST_F(StoreFixture, NoFileUntilTheFirstSaveAndNoneForASaveThatChangesNothing) {
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  EXPECT_FALSE(startup.message.has_value());
  EXPECT_EQ(startup.history.Archive(), BuiltinHistory().Archive());
  EXPECT_FALSE(fs::exists(folder.Path() / "data"));  // the folder is made at the first save

  // The same numbers in another order are the same draw.
  Draw reordered = startup.history.ArchiveDraw(1016);
  std::reverse(reordered.begin(), reordered.end());
  EXPECT_EQ(OutcomeText(startup.store.SaveDraw(startup.history, 1016, reordered)), "unchanged");
  EXPECT_FALSE(fs::exists(folder.Path() / "data"));
}

TEST_F(StoreFixture, FirstSaveWritesTheWholeArchiveWithHeaderAndChangeLog) {
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  const Draw replaced = startup.history.ArchiveDraw(1000);
  ASSERT_EQ(OutcomeText(SaveAndApply(startup.store, startup.history, 1000, kCorrection)),
            "written");
  EXPECT_EQ(NamesIn(file.parent_path()), std::set<std::string>{kHistoryFileName});

  RawDatabase raw(file);
  EXPECT_EQ(raw.Text("PRAGMA application_id"), std::to_string(kHistoryApplicationId));
  EXPECT_EQ(raw.Text("PRAGMA user_version"), std::to_string(kHistorySchemaVersion));
  EXPECT_EQ(ReadBytes(file).substr(18, 2), std::string("\x01\x01", 2));  // rollback journal
  EXPECT_EQ(raw.Text("SELECT count(*) FROM draws"), "1017");
  EXPECT_EQ(raw.Rows("SELECT n1, n2, n3, n4, n5, n6 FROM draws WHERE draw_index = 1000"),
            (std::vector<std::vector<std::string>>{{"1", "2", "3", "4", "5", "6"}}));
  EXPECT_EQ(raw.Rows("SELECT n1, n6 FROM draws WHERE draw_index = 0"),
            (std::vector<std::vector<std::string>>{{"9", "28"}}));
  const auto log = raw.Rows("SELECT * FROM change_log");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0][1], "1000");
  for (int j = 0; j < 6; ++j) {
    EXPECT_EQ(log[0][2 + j], std::to_string(replaced[j]));  // nothing replaced is lost
    EXPECT_EQ(log[0][8 + j], std::to_string(kCorrection[j]));
  }
  EXPECT_TRUE(std::regex_match(log[0][14], std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
}

TEST_F(StoreFixture, RestartShowsCorrectionsAndNewDraws) {
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  ASSERT_TRUE(SaveAndApply(startup.store, startup.history, 900, kCorrection));
  const struct stat before = [&] {
    struct stat s {};
    stat(file.c_str(), &s);
    return s;
  }();
  ASSERT_EQ(OutcomeText(SaveAndApply(startup.store, startup.history, 1017, kNewDraw)), "written");
  ASSERT_EQ(OutcomeText(SaveAndApply(startup.store, startup.history, 1017, kCorrection)),
            "written");

  // Later saves change the file in place: the same file, one row, one log row.
  struct stat after {};
  stat(file.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(NamesIn(file.parent_path()), std::set<std::string>{kHistoryFileName});
  RawDatabase raw(file);
  EXPECT_EQ(raw.Rows("SELECT draw_index, old_n1, new_n1 FROM change_log ORDER BY change_id"),
            (std::vector<std::vector<std::string>>{
                {"900", std::to_string(BuiltinHistory().ArchiveDraw(900)[0]), "1"},
                {"1017", "NULL", "7"},
                {"1017", "7", "1"}}));

  const DrawHistory restarted = Restart(file);
  EXPECT_EQ(restarted.Archive(), startup.history.Archive());
  EXPECT_EQ(restarted.TotalDraws(), 1018);
  EXPECT_EQ(restarted.ArchiveDraw(900), kCorrection);
  EXPECT_EQ(restarted.ArchiveDraw(1017), kCorrection);
  EXPECT_EQ(restarted.RingPosition(), 186);
  const TwoYearWindow window = BuildTwoYearWindow(restarted);
  EXPECT_EQ(window.Row(208), kCorrection);
  EXPECT_EQ(window.Row(207), BuiltinHistory().ArchiveDraw(1016));
  EXPECT_EQ(window.Row(209), Draw{});
}

TEST_F(StoreFixture, ASaveThatChangesNothingLeavesTheFileAsItWas) {
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  ASSERT_TRUE(SaveAndApply(startup.store, startup.history, 1016, kCorrection));
  const std::string bytes = ReadBytes(file);
  const Draw same{6, 5, 4, 3, 2, 1};
  EXPECT_EQ(OutcomeText(SaveAndApply(startup.store, startup.history, 1016, same)), "unchanged");
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_EQ(startup.history.ArchiveDraw(1016), kCorrection);
}

TEST_F(StoreFixture, TheRingPassesFromRow208ToRow1OverNewDraws) {
  // 414 draws put the latest in ring row 206.
  StartupHistory startup{EvenHistory(414), HistoryStore(file, kQuickLocks), std::nullopt};
  ASSERT_EQ(startup.history.RingPosition(), 206);
  struct Step {
    int ringPosition, ringCycles;
  };
  const Step steps[] = {{207, 1}, {208, 1}, {1, 2}, {2, 2}, {3, 2}};
  int total = 414;
  for (const Step& step : steps) {
    SCOPED_TRACE(total + 1);
    const Draw draw{static_cast<std::uint8_t>(total % 40 + 1), 41, 42, 43, 44, 45};
    ASSERT_EQ(OutcomeText(SaveAndApply(startup.store, startup.history, total, draw)), "written");
    ++total;
    const DrawHistory restarted = Restart(file);
    EXPECT_EQ(restarted.TotalDraws(), total);
    EXPECT_EQ(restarted.RingPosition(), step.ringPosition);
    EXPECT_EQ(restarted.RingCycles(), step.ringCycles);
    EXPECT_EQ(restarted.RingRow(step.ringPosition), draw);
    EXPECT_EQ(restarted.Archive(), startup.history.Archive());
    EXPECT_EQ(BuildTwoYearWindow(restarted).Row(208), draw);
    EXPECT_EQ(BuildTwoYearWindow(restarted).Row(209), Draw{});
  }
}

// Several new draws at once (an import): one transaction, a log row each, all or nothing.
TEST_F(StoreFixture, AppendingSeveralDrawsAndReadingTheChangeLog) {
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  ASSERT_TRUE(startup.store.ReadChangeLog());
  EXPECT_TRUE(startup.store.ReadChangeLog().Value().empty());
  const std::vector<Draw> batch{kNewDraw, kCorrection, Draw{10, 20, 30, 40, 41, 42}};
  for (bool fileFirst : {false, true}) {
    SCOPED_TRACE(fileFirst ? "later save" : "first save");
    const int total = startup.history.TotalDraws();
    ASSERT_EQ(OutcomeText(startup.store.AppendDraws(startup.history, batch)), "written");
    for (const Draw& draw : batch)
      ApplyDrawChange(startup.history, startup.history.TotalDraws(), draw);
    EXPECT_EQ(Restart(file).Archive(), startup.history.Archive());
    auto log = startup.store.ReadChangeLog();
    ASSERT_TRUE(log);
    ASSERT_EQ(log.Value().size(), fileFirst ? 6u : 3u);
    const ChangeRecord& last = log.Value().back();
    EXPECT_EQ(last.drawIndex, total + 2);
    EXPECT_FALSE(last.old.has_value());
    EXPECT_EQ(last.numbers, batch.back());
    EXPECT_TRUE(std::regex_match(last.time, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")));
  }
  const std::string bytes = ReadBytes(file);
  const auto refused =
      startup.store.AppendDraws(startup.history, {kNewDraw, Draw{1, 1, 2, 3, 4, 5}});
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.Error().reason.find("draw 1025 is not six different numbers"),
            std::string::npos)
      << refused.Error().reason;
  EXPECT_EQ(ReadBytes(file), bytes);

  ASSERT_TRUE(SaveAndApply(startup.store, startup.history, 5, kCorrection));
  auto log = startup.store.ReadChangeLog();
  ASSERT_TRUE(log);
  EXPECT_EQ(log.Value().back().drawIndex, 5);
  EXPECT_EQ(log.Value().back().old, BuiltinHistory().ArchiveDraw(5));
}

// A million draws: the first save writes them all; a later save touches one row of the same file.
TEST_F(StoreFixture, AMillionDraws) {
  // Daily from 1901, so that every date is one the file can hold.
  StartupHistory startup{DatedHistory(DrawDays({1901, 1, 1}, 1'000'000, {0, 1, 2, 3, 4, 5, 6})),
                         HistoryStore(file, kQuickLocks), std::nullopt};
  ASSERT_EQ(OutcomeText(SaveAndApply(startup.store, startup.history, 999'999, kCorrection)),
            "written");
  struct stat before {};
  stat(file.c_str(), &before);
  ASSERT_EQ(OutcomeText(SaveAndApply(startup.store, startup.history, 1'000'000, kNewDraw)),
            "written");
  struct stat after {};
  stat(file.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_LE(after.st_size - before.st_size, 2 * 4096);
  const DrawHistory restarted = Restart(file);
  EXPECT_EQ(restarted.TotalDraws(), 1'000'001);
  EXPECT_EQ(restarted.Archive(), startup.history.Archive());
}

// ---------------------------------------------------------------------------------------------
// Files the start-up check refuses

// Our own file of the built-in history, then spoiled by `spoil`.
using Spoiler = std::function<void(const fs::path&)>;

void WriteOurFile(const fs::path& file) {
  HistoryStore store(file, kQuickLocks);
  DrawHistory history = BuiltinHistory();
  ASSERT_TRUE(store.Load());
  ASSERT_TRUE(store.SaveDraw(history, 1016, kCorrection));
}

void SpoilWithSql(const fs::path& file, const char* sql) {
  WriteOurFile(file);
  RawDatabase raw(file);
  ASSERT_EQ(raw.Exec(sql), SQLITE_OK) << sql;
}

std::string RandomBytes(std::size_t count) {
  std::mt19937 generator(49);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator());
  return bytes;
}

TEST_F(StoreFixture, DamagedFilesAreLeftAloneUntilTheUserStartsANewHistory) {
  struct Case {
    const char* name;
    Spoiler make;
    const char* reason;
  };
  const Case cases[] = {
      {"zero bytes", [](const fs::path& f) { WriteBytes(f, ""); }, "it is empty (0 bytes)"},
      {"random bytes", [](const fs::path& f) { WriteBytes(f, RandomBytes(8192)); },
       "not a database"},
      {"another program's database",
       [](const fs::path& f) {
         RawDatabase raw(f);
         raw.Exec("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('hello')");
       },
       "not a file of saved draws of this program"},
      {"a draw with a number twice",
       [](const fs::path& f) {
         SpoilWithSql(f,
                      "PRAGMA ignore_check_constraints = ON;"
                      "UPDATE draws SET n2 = n1 WHERE draw_index = 500");
       },
       "draw 501 is not six different numbers from 1 to 49"},
      {"three draws with 50",
       [](const fs::path& f) {
         SpoilWithSql(f,
                      "PRAGMA ignore_check_constraints = ON;"
                      "UPDATE draws SET n6 = 50 WHERE draw_index IN (7, 8, 9)");
       },
       "found damage (CHECK constraint failed in draws and 2 more)"},
      // SQLite quotes the file's own bytes; one that is not text is shown as its code.
      {"a schema with a byte that is not text",
       [](const fs::path& f) {
         SpoilWithSql(f,
                      "PRAGMA writable_schema = ON;"
                      "UPDATE sqlite_schema SET sql = replace(sql, 'CHECK (draw_index',"
                      " 'CH' || CAST(X'D5' AS TEXT) || 'CK (draw_index') WHERE name = 'draws'");
       },
       R"(near "CH\xd5CK")"},
      {"a draw missing",
       [](const fs::path& f) { SpoilWithSql(f, "DELETE FROM draws WHERE draw_index = 300"); },
       "draw 301 is missing"},
      {"fewer than 208 draws",
       [](const fs::path& f) { SpoilWithSql(f, "DELETE FROM draws WHERE draw_index >= 207"); },
       "holds 207 draws"},
      {"no change log", [](const fs::path& f) { SpoilWithSql(f, "DROP TABLE change_log"); },
       "tables are not those of saved draws"},
      {"truncated",
       [](const fs::path& f) {
         WriteOurFile(f);
         fs::resize_file(f, fs::file_size(f) / 2);
       },
       "damage"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder caseFolder;
    const fs::path path = caseFolder.Path() / kHistoryFileName;
    c.make(path);
    const std::string bytes = ReadBytes(path);

    StartupHistory startup = LoadOrBuiltin(path, kQuickLocks);
    ASSERT_TRUE(startup.message.has_value());
    EXPECT_TRUE(startup.askAboutDamage);
    EXPECT_NE(startup.message->find(path.string()), std::string::npos) << *startup.message;
    EXPECT_NE(startup.message->find(c.reason), std::string::npos) << *startup.message;
    EXPECT_NE(startup.message->find("lotto-report recover"), std::string::npos);
    EXPECT_EQ(startup.history.Archive(), BuiltinHistory().Archive());
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(NamesIn(caseFolder.Path()), std::set<std::string>{kHistoryFileName});

    // Saves are refused until the user chooses a new history; nothing is set aside meanwhile.
    const auto refused = SaveAndApply(startup.store, startup.history, 1017, kNewDraw);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().reason.find(kStartNewHistoryButton), std::string::npos)
        << refused.Error().reason;
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(NamesIn(caseFolder.Path()), std::set<std::string>{kHistoryFileName});

    // The user's choice keeps the damaged file under a new name and starts from the built-in
    // draws; saves then go to the new file.
    const std::string told = StartNewAfterDamage(startup);
    EXPECT_NE(told.find("is kept as it was, under the name"), std::string::npos) << told;
    ASSERT_EQ(OutcomeText(SaveAndApply(startup.store, startup.history, 1017, kNewDraw)), "written");
    const std::set<std::string> names = NamesIn(caseFolder.Path());
    ASSERT_EQ(names.size(), 2u);
    const std::string setAside = *std::next(names.begin());
    EXPECT_TRUE(std::regex_match(setAside, std::regex(R"(history\.sqlite\.damaged-\d{8}-\d{6})")))
        << setAside;
    EXPECT_EQ(ReadBytes(caseFolder.Path() / setAside), bytes);
    EXPECT_NE(told.find(setAside), std::string::npos) << told;
    const DrawHistory restarted = Restart(path);
    EXPECT_EQ(restarted.TotalDraws(), 1018);
    EXPECT_EQ(restarted.ArchiveDraw(1017), kNewDraw);
  }
}

// The quick check runs beside the reading of the draws, on a connection of its own: it must
// still cover the whole file, and neither it nor the reading may wait for another program that
// merely reads or prepares a change.
TEST_F(StoreFixture, TheStartUpCheckCoversPagesTheDrawsDoNotUse) {
  WriteOurFile(file);
  std::string rootPage;
  {
    RawDatabase raw(file);
    rootPage = raw.Text("SELECT rootpage FROM sqlite_schema WHERE name = 'change_log'");
    ASSERT_EQ(raw.Text("SELECT count(*) FROM draws"), "1017");
  }
  // An impossible page type on the change log's first page; the draws stay readable.
  std::string bytes = ReadBytes(file);
  bytes[static_cast<std::size_t>(std::stoi(rootPage) - 1) * 4096] = '\xff';
  WriteBytes(file, bytes);

  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  ASSERT_TRUE(startup.message.has_value());
  EXPECT_NE(startup.message->find("the database check found damage"), std::string::npos)

      << *startup.message;
  EXPECT_EQ(startup.history.Archive(), BuiltinHistory().Archive());
  EXPECT_EQ(ReadBytes(file), bytes);
}

// The check beside the reading may leave out only the draws' own CHECK constraints, which every
// draw the reading takes holds: a file whose CHECKs are others is checked against them all.
TEST_F(StoreFixture, TheStartUpCheckCoversEveryConstraintTheReadingDoesNot) {
  struct Case {
    const char* name;
    const char* sql;
    const char* reason;
  };
  const Case cases[] = {
      {"a narrower check on the numbers",
       "UPDATE draws SET n1 = 45, n2 = 1, n3 = 2, n4 = 3, n5 = 4, n6 = 5 WHERE draw_index = 3;"
       "PRAGMA writable_schema = ON;"
       "UPDATE sqlite_schema SET sql = replace(sql, 'n1 BETWEEN 1 AND 49', 'n1 BETWEEN 1 AND 40')"
       " WHERE name = 'draws'",
       "found damage (CHECK constraint failed in draws)"},
      {"a table of another program's with a check a row breaks",
       "CREATE TABLE notes (x INTEGER CHECK (x > 0)); PRAGMA ignore_check_constraints = ON;"
       "INSERT INTO notes VALUES (-1)",
       "found damage (CHECK constraint failed in notes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder caseFolder;
    const fs::path path = caseFolder.Path() / kHistoryFileName;
    SpoilWithSql(path, c.sql);
    const std::string bytes = ReadBytes(path);
    StartupHistory startup = LoadOrBuiltin(path, kQuickLocks);
    ASSERT_TRUE(startup.message.has_value());
    EXPECT_TRUE(startup.askAboutDamage);
    EXPECT_NE(startup.message->find(c.reason), std::string::npos) << *startup.message;
    EXPECT_EQ(ReadBytes(path), bytes);
  }
}

TEST_F(StoreFixture, StartUpReadsBesideAReaderAndAnUncommittedChange) {
  WriteOurFile(file);
  const DrawHistory saved = Restart(file);
  RawDatabase reader(file);
  ASSERT_EQ(reader.Exec("BEGIN"), SQLITE_OK);
  ASSERT_EQ(reader.Text("SELECT count(*) FROM draws"), "1017");
  RawDatabase writer(file);
  ASSERT_EQ(writer.Exec("BEGIN IMMEDIATE"), SQLITE_OK);
  ASSERT_EQ(writer.Exec("UPDATE draws SET n1 = 40, n2 = 41, n3 = 42, n4 = 43, n5 = 44, n6 = 45 "
                        "WHERE draw_index = 5"),
            SQLITE_OK);

  const DrawHistory restarted = Restart(file);
  EXPECT_EQ(restarted.Archive(), saved.Archive());
  writer.Exec("ROLLBACK");
  reader.Exec("ROLLBACK");
}

TEST_F(StoreFixture, AnEarlierSetAsideFileIsNeverOverwritten) {
  fs::create_directories(file.parent_path());
  for (int round = 1; round <= 2; ++round) {
    WriteBytes(file, "round " + std::to_string(round));
    StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
    ASSERT_TRUE(startup.askAboutDamage);
    StartNewAfterDamage(startup);
    ASSERT_TRUE(SaveAndApply(startup.store, startup.history, 1016, kCorrection));
  }
  std::set<std::string> kept;
  for (const auto& name : NamesIn(file.parent_path())) {
    if (name != kHistoryFileName) kept.insert(ReadBytes(file.parent_path() / name));
  }
  EXPECT_EQ(kept, (std::set<std::string>{"round 1", "round 2"}));
}

TEST(SetAsideName, TakesTheFirstFreeName) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / kHistoryFileName;
  std::tm time{};
  time.tm_year = 124;
  time.tm_mon = 0;
  time.tm_mday = 2;
  time.tm_hour = 3;
  time.tm_min = 4;
  time.tm_sec = 5;
  const std::string base = file.string() + ".damaged-20240102-030405";
  EXPECT_EQ(FreeKeptAsidePath(file, "damaged", time), base);
  WriteBytes(base, "earlier");
  EXPECT_EQ(FreeKeptAsidePath(file, "damaged", time), base + "-2");
  // A journal left under a name would pair with a file put there, so its name is taken too.
  WriteBytes(base + "-2-journal", "earlier still");
  EXPECT_EQ(FreeKeptAsidePath(file, "damaged", time), base + "-3");
  EXPECT_EQ(FreeKeptAsidePath(file, "replaced", time), file.string() + ".replaced-20240102-030405");
}

// A file that cannot be read now (locked, or not a file) is not damaged: it is never set aside,
// and no save of this run replaces it.
TEST_F(StoreFixture, AFileThatCannotBeReadAtStartUpIsNeverReplaced) {
  enum class Make { LockedFile, Folder, Newer, DanglingLink };
  struct Case {
    const char* name;
    Make make;
    const char* reason;
    const char* refusal;
  };
  const Case cases[] = {
      {"locked by another process", Make::LockedFile, "in use by another program",
       "could not be read when the program started"},
      {"a folder in its place", Make::Folder, "not a regular file",
       "could not be read when the program started"},
      {"a newer version of ours", Make::Newer, "written by a newer version of this program",
       "save your draws with the newer version"},
      {"a link to a file that is gone", Make::DanglingLink, "gone.sqlite, which does not exist",
       "could not be read when the program started"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder caseFolder;
    const fs::path path = caseFolder.Path() / kHistoryFileName;
    switch (c.make) {
      case Make::LockedFile:
        WriteOurFile(path);
        break;
      case Make::Folder:
        fs::create_directory(path);
        break;
      case Make::Newer:
        SpoilWithSql(
            path, ("PRAGMA user_version = " + std::to_string(kHistorySchemaVersion + 1)).c_str());
        break;
      case Make::DanglingLink:
        fs::create_symlink(caseFolder.Path() / "gone.sqlite", path);
        break;
    }
    const bool lockIt = c.make == Make::LockedFile;
    const std::string bytes = ReadBytes(path);
    std::optional<LockingProcess> lock;
    if (lockIt) {
      lock.emplace(path);
      ASSERT_TRUE(lock->Locked());
    }
    StartupHistory startup = LoadOrBuiltin(path, kQuickLocks);
    ASSERT_TRUE(startup.message.has_value());
    EXPECT_NE(startup.message->find(path.string()), std::string::npos) << *startup.message;
    EXPECT_NE(startup.message->find(c.reason), std::string::npos) << *startup.message;
    EXPECT_FALSE(startup.askAboutDamage);
    EXPECT_EQ(startup.history.Archive(), BuiltinHistory().Archive());
    lock.reset();

    const auto saved = SaveAndApply(startup.store, startup.history, 1017, kNewDraw);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.Error().kind, StoreError::Kind::NotSaved);
    EXPECT_NE(saved.Error().reason.find(c.refusal), std::string::npos) << saved.Error().reason;
    EXPECT_EQ(startup.history.TotalDraws(), 1017);
    EXPECT_EQ(ReadBytes(path), bytes);
    EXPECT_EQ(NamesIn(caseFolder.Path()), std::set<std::string>{kHistoryFileName});
  }
}

// Temporaries of a first save that never completed go at the next start and the next save;
// the history, files kept aside, other names and a temporary a live save holds stay.
TEST_F(StoreFixture, LeftoversOfACrashedFirstSaveAreRemoved) {
  const std::vector<std::string> leftovers = {"history.sqlite.new-AbC123",
                                              "history.sqlite.new-AbC123-journal",
                                              "history.sqlite.new-Zz9999-journal"};
  const std::vector<std::string> kept = {"history.sqlite.damaged-20240101-000000",
                                         "history.sqlite.new-toolong1", "history.sqlite.new-abc",
                                         "other.sqlite.new-AbC123", "history.sqlite.new-Live01"};
  for (const bool atSave : {false, true}) {
    SCOPED_TRACE(atSave ? "at the next save" : "at the next start");
    TemporaryFolder caseFolder;
    const fs::path path = caseFolder.Path() / kHistoryFileName;
    StartupHistory startup = LoadOrBuiltin(path, kQuickLocks);
    for (const auto& name : leftovers) WriteBytes(caseFolder.Path() / name, "left");
    for (const auto& name : kept) WriteBytes(caseFolder.Path() / name, "kept");
    // A save in progress holds its temporary.
    const int live = open((caseFolder.Path() / "history.sqlite.new-Live01").c_str(), O_RDONLY);
    ASSERT_EQ(flock(live, LOCK_EX | LOCK_NB), 0);
    if (atSave) {
      ASSERT_TRUE(SaveAndApply(startup.store, startup.history, 1017, kNewDraw));
    } else {
      LoadOrBuiltin(path, kQuickLocks);
    }
    close(live);
    std::set<std::string> expected(kept.begin(), kept.end());
    if (atSave) expected.insert(kHistoryFileName);
    EXPECT_EQ(NamesIn(caseFolder.Path()), expected);
  }
}

// ---------------------------------------------------------------------------------------------
// A new history in place of the current one

// The history the user chose is written whole; whatever file was in place is kept aside, its
// change log with it, under a name that comes back to be shown.
TEST_F(StoreFixture, ANewHistoryKeepsTheCurrentFileAsideWithItsChangeLog) {
  enum class Before { NoFile, OurFile, Damaged, Newer };
  struct Case {
    const char* name;
    Before before;
    const char* keptPattern;  // empty: nothing kept aside
  };
  const Case cases[] = {
      {"no file yet", Before::NoFile, ""},
      {"our file with a correction", Before::OurFile, R"(history\.sqlite\.replaced-\d{8}-\d{6})"},
      {"a damaged file", Before::Damaged, R"(history\.sqlite\.damaged-\d{8}-\d{6})"},
      {"a newer version's file", Before::Newer, R"(history\.sqlite\.replaced-\d{8}-\d{6})"},
  };
  const DrawHistory chosen = EvenHistory(300);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder caseFolder;
    const fs::path path = caseFolder.Path() / kHistoryFileName;
    switch (c.before) {
      case Before::NoFile:
        break;
      case Before::OurFile:
        WriteOurFile(path);
        break;
      case Before::Damaged:
        WriteBytes(path, RandomBytes(8192));
        break;
      case Before::Newer:
        SpoilWithSql(
            path, ("PRAGMA user_version = " + std::to_string(kHistorySchemaVersion + 1)).c_str());
        break;
    }
    const std::string bytes = ReadBytes(path);
    StartupHistory startup = LoadOrBuiltin(path, kQuickLocks);

    auto started = startup.store.StartNewHistory(chosen);
    ASSERT_TRUE(started) << started.Error().reason;
    const std::set<std::string> names = NamesIn(caseFolder.Path());
    if (*c.keptPattern == '\0') {
      EXPECT_FALSE(started.Value().keptAside.has_value());
      EXPECT_EQ(names, std::set<std::string>{kHistoryFileName});
    } else {
      ASSERT_TRUE(started.Value().keptAside.has_value());
      const std::string kept = started.Value().keptAside->filename();
      EXPECT_TRUE(std::regex_match(kept, std::regex(c.keptPattern))) << kept;
      EXPECT_EQ(names, (std::set<std::string>{kHistoryFileName, kept}));
      EXPECT_EQ(ReadBytes(*started.Value().keptAside), bytes);
      EXPECT_NE(NewHistoryMessage(started.Value(), path).find(started.Value().keptAside->string()),
                std::string::npos);
    }
    if (c.before == Before::OurFile) {
      HistoryStore kept(*started.Value().keptAside, kQuickLocks);
      auto old = kept.Load();
      ASSERT_TRUE(old && old.Value());
      EXPECT_EQ(old.Value()->ArchiveDraw(1016), kCorrection);
      ASSERT_TRUE(kept.ReadChangeLog());
      EXPECT_EQ(kept.ReadChangeLog().Value().size(), 1u);
    }
    EXPECT_EQ(Restart(path).Archive(), chosen.Archive());
    // The store saves to the new file from then on, and its change log starts empty.
    DrawHistory history = chosen;
    ASSERT_EQ(OutcomeText(SaveAndApply(startup.store, history, 300, kNewDraw)), "written");
    EXPECT_EQ(Restart(path).Archive(), history.Archive());
    EXPECT_EQ(startup.store.ReadChangeLog().Value().size(), 1u);
  }
}

TEST_F(StoreFixture, ANewHistoryThatCannotBeWrittenReplacesNothing) {
  WriteOurFile(file);
  const std::string bytes = ReadBytes(file);
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  DrawHistory broken = EvenHistory(300);
  broken.ReplaceDraw(7, Draw{1, 1, 2, 3, 4, 5});
  const auto refused = startup.store.StartNewHistory(broken);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.Error().reason.find("draw 8 is not six different numbers"), std::string::npos)
      << refused.Error().reason;
  const std::string report = InChildWithFileLimit(4096, [&] {
    auto started = startup.store.StartNewHistory(EvenHistory(5000));
    return started ? std::string("started") : "error: " + started.Error().reason;
  });
  EXPECT_NE(report.find("File too large"), std::string::npos) << report;
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_EQ(NamesIn(file.parent_path()), std::set<std::string>{kHistoryFileName});
  EXPECT_EQ(OutcomeText(SaveAndApply(startup.store, startup.history, 5, kNewDraw)), "written");
}

// ---------------------------------------------------------------------------------------------
// Saves that fail

// Every failed save reports the file and the reason, and leaves the history and the file as they
// were; removing the obstacle lets the same save succeed.
TEST_F(StoreFixture, ASaveThatCannotBeWrittenChangesNothing) {
  struct Case {
    const char* name;
    bool fileFirst;  // a first save made the file already
    std::function<std::function<void()>(const fs::path&)> obstruct;  // returns the undo
    const char* reason;
  };
  const Case cases[] = {
      {"locked by another process", true,
       [](const fs::path& f) {
         auto lock = std::make_shared<LockingProcess>(f);
         EXPECT_TRUE(lock->Locked());
         return std::function<void()>([lock]() mutable { lock.reset(); });
       },
       "in use by another program"},
      {"damaged while the program ran", true,
       [](const fs::path& f) {
         // The whole header, so that the change counter tells SQLite its cache is stale.
         const std::string good = ReadBytes(f);
         const std::string bad(100, 'x');
         std::fstream(f, std::ios::in | std::ios::out | std::ios::binary).write(bad.data(), 100);
         return std::function<void()>([f, good] {
           std::fstream(f, std::ios::in | std::ios::out | std::ios::binary).write(good.data(), 100);
         });
       },
       "not a database"},
      {"deleted while the program ran", true,
       [](const fs::path& f) {
         fs::remove(f);
         return std::function<void()>([] {});
       },
       "moved or deleted"},
      {"its folder's place taken by a file", false,
       [](const fs::path& f) {
         WriteBytes(f.parent_path(), "a plain file");
         return std::function<void()>([f] { fs::remove(f.parent_path()); });
       },
       "could not be made"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder caseFolder;
    const fs::path path = caseFolder.Path() / "data" / kHistoryFileName;
    StartupHistory startup = LoadOrBuiltin(path, kQuickLocks);
    if (c.fileFirst) {
      ASSERT_TRUE(SaveAndApply(startup.store, startup.history, 1016, kCorrection));
    }
    const DrawHistory before = startup.history;
    const std::string bytes = fs::exists(path) ? ReadBytes(path) : "";
    const auto undo = c.obstruct(path);
    const std::string obstructed = fs::is_regular_file(path) ? ReadBytes(path) : "";

    const auto saved = SaveAndApply(startup.store, startup.history, 1017, kNewDraw);
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.Error().file, path.string());
    EXPECT_NE(saved.Error().reason.find(c.reason), std::string::npos) << saved.Error().reason;
    const std::string message = SaveFailureMessage(saved.Error());
    EXPECT_NE(message.find(path.string()), std::string::npos);
    EXPECT_NE(message.find(saved.Error().reason), std::string::npos);
    EXPECT_EQ(startup.history.Archive(), before.Archive());
    EXPECT_EQ(fs::is_regular_file(path) ? ReadBytes(path) : "", obstructed);

    undo();
    if (fs::exists(path)) {
      EXPECT_EQ(ReadBytes(path), bytes);
      EXPECT_EQ(OutcomeText(SaveAndApply(startup.store, startup.history, 1017, kNewDraw)),
                "written");
      EXPECT_EQ(Restart(path).Archive(), startup.history.Archive());
    }
  }
}

// The rename of a first save or a new history is safe from a power loss only once its folder is
// on the disk: a flush that fails says the draws are in the file but not yet safe, memory
// follows the file, and the next save flushes the folder again.
TEST_F(StoreFixture, AFolderThatCannotBeFlushedMakesTheSaveNotYetSafe) {
  struct Case {
    const char* name;
    bool newHistory;
  };
  for (const Case& c : {Case{"the first save", false}, Case{"a new history", true}}) {
    SCOPED_TRACE(c.name);
    TemporaryFolder caseFolder;
    const fs::path path = caseFolder.Path() / kHistoryFileName;
    if (c.newHistory) WriteOurFile(path);
    std::vector<int> answers = {EIO};  // then 0
    int calls = 0;
    StoreOptions options = kQuickLocks;
    options.flushFolder = [&](const fs::path& flushed) {
      EXPECT_EQ(flushed, caseFolder.Path());
      ++calls;
      if (answers.empty()) return 0;
      const int answer = answers.front();
      answers.erase(answers.begin());
      return answer;
    };
    StartupHistory startup = LoadOrBuiltin(path, options);
    DrawHistory expected = startup.history;
    StoreResult<SaveOutcome> saved = SaveOutcome::Written;
    if (c.newHistory) {
      expected = EvenHistory(300);
      auto started = startup.store.StartNewHistory(expected);
      ASSERT_FALSE(started);
      saved = started.Error();
      EXPECT_NE(
          saved.Error().reason.find("the earlier file is kept as " + path.string() + ".replaced-"),
          std::string::npos)
          << saved.Error().reason;
    } else {
      saved = startup.store.SaveDraw(expected, 1017, kNewDraw);
      ApplyDrawChange(expected, 1017, kNewDraw);
    }
    ASSERT_FALSE(saved);
    EXPECT_TRUE(ChangeIsInFile(saved.Error()));
    EXPECT_NE(saved.Error().reason.find("Input/output error"), std::string::npos);
    const std::string message = SaveFailureMessage(saved.Error());
    EXPECT_NE(message.find("The draw was saved"), std::string::npos) << message;
    EXPECT_NE(message.find("not yet safe"), std::string::npos) << message;
    EXPECT_EQ(Restart(path).Archive(), expected.Archive());

    // The next save flushes the folder again; once it is on the disk, no more flushes.
    const int before = calls;
    ASSERT_EQ(OutcomeText(SaveAndApply(startup.store, expected, 5, kCorrection)), "written");
    EXPECT_EQ(calls, before + 1);
    ASSERT_EQ(OutcomeText(SaveAndApply(startup.store, expected, 6, kCorrection)), "written");
    EXPECT_EQ(calls, before + 1);
    EXPECT_EQ(Restart(path).Archive(), expected.Archive());
  }
}

TEST_F(StoreFixture, AReadOnlyFolderRefusesTheFirstSave) {
  if (geteuid() == 0) {
    GTEST_SKIP() << "running as root, where permission bits do not stop a write; the folder "
                    "taken by a file and the file size limit cover the refused write";
  }
  fs::create_directories(file.parent_path());
  fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  const auto saved = SaveAndApply(startup.store, startup.history, 1017, kNewDraw);
  ASSERT_FALSE(saved);
  EXPECT_NE(saved.Error().reason.find("Permission denied"), std::string::npos);
  EXPECT_EQ(startup.history.TotalDraws(), 1017);
}

// A write the disk refuses, at the first save and at a later one, in a child process whose
// files may not grow: the save reports it and leaves no file or the file as it was.
TEST_F(StoreFixture, AWriteTheDiskRefusesIsReportedAndLeavesNothingHalfWritten) {
  for (const bool fileFirst : {false, true}) {
    SCOPED_TRACE(fileFirst ? "later save" : "first save");
    TemporaryFolder caseFolder;
    const fs::path path = caseFolder.Path() / kHistoryFileName;
    if (fileFirst) WriteOurFile(path);
    const std::string bytes = fileFirst ? ReadBytes(path) : "";
    const std::string report = InChildWithFileLimit(1024, [&] {
      StartupHistory startup = LoadOrBuiltin(path, kQuickLocks);
      if (startup.message) return "start: " + *startup.message;
      return OutcomeText(startup.store.SaveDraw(startup.history, 1017, kNewDraw));
    });
    EXPECT_NE(report.find("error: "), std::string::npos) << report;
    EXPECT_NE(report.find("File too large"), std::string::npos) << report;
    if (fileFirst) {
      EXPECT_EQ(NamesIn(caseFolder.Path()), std::set<std::string>{kHistoryFileName});
      EXPECT_EQ(ReadBytes(path), bytes);
    } else {
      EXPECT_TRUE(NamesIn(caseFolder.Path()).empty());
    }
  }
}

// ---------------------------------------------------------------------------------------------
// A process killed while saving

// A child saves new draws one after another, reporting each completed save; it is killed after
// `completed` reports. Every reported draw is in the file afterwards, and the file opens.
TEST_F(StoreFixture, AProcessKilledWhileSavingLosesNothingThatWasSaved) {
  auto drawOf = [](int k) {
    return Draw{static_cast<std::uint8_t>(k % 43 + 1), 44, 45, 46, 47, 48};
  };
  for (const int completed : {0, 1, 3, 12}) {
    SCOPED_TRACE(completed);
    TemporaryFolder caseFolder;
    const fs::path path = caseFolder.Path() / kHistoryFileName;
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(report[0]);
      StartupHistory startup = LoadOrBuiltin(path, kQuickLocks);
      for (int k = 0;; ++k) {
        const int index = startup.history.TotalDraws();
        if (!SaveAndApply(startup.store, startup.history, index, drawOf(k))) _exit(1);
        if (write(report[1], &k, sizeof k) != sizeof k) _exit(1);
      }
    }
    close(report[1]);
    int last = -1;
    for (int k = 0; k < completed; ++k) ASSERT_EQ(read(report[0], &last, sizeof last), sizeof last);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    for (int k; read(report[0], &k, sizeof k) == sizeof k;) last = k;  // written before the kill
    close(report[0]);

    // The next start clears what a first save cut short left behind, and nothing else.
    const DrawHistory restarted = Restart(path);
    for (const std::string& name : NamesIn(caseFolder.Path())) {
      EXPECT_EQ(name.find(".new-"), std::string::npos) << name;
    }
    if (last < 0 && !fs::exists(path)) continue;  // killed before its first save was complete
    const int saved = restarted.TotalDraws() - kBuiltinTotalDraws;
    EXPECT_GE(saved, last + 1);
    EXPECT_LE(saved, last + 2);  // one more may have been committed but not yet reported
    for (int k = 0; k < saved; ++k)
      EXPECT_EQ(restarted.ArchiveDraw(kBuiltinTotalDraws + k), drawOf(k));
  }
}

}  // namespace
}  // namespace lotto::test
