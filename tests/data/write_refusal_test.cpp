// SPDX-License-Identifier: GPL-3.0-or-later
// A saved history that this user can read but not write: a file system mounted read-only, a
// folder this user may not write in, a file this user may not write. The start-up shows its
// draws read-only and says which it is; every save is refused with the same cause, and the file
// is left as it was. The file system's answers come through the test file system where the
// machine cannot give them on demand, and from the real permission bits in a child process of
// another user where it can.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "data/history_store.h"
#include "support/child_stopped_by_permissions.h"
#include "support/fault_file_system.h"
#include "support/fixtures.h"
#include "support/temporary_folder.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

const StoreOptions kQuickLocks{100, {}};
constexpr Draw kNewDraw{7, 14, 21, 28, 35, 42};
constexpr const char* kReadOnlyFileSystem =
    "the file may not be written: the file system it lies on is mounted read-only (Read-only "
    "file system)";
constexpr const char* kFileOfAnother =
    "the file may not be written: it is read-only for this user (Permission denied)";
constexpr const char* kFolderOfAnother =
    "the file may not be written: this user may not write in its folder ";

fs::path SavedFile(const fs::path& folder, const DrawHistory& history) {
  fs::path file = folder / kHistoryFileName;
  HistoryStore store(file, kQuickLocks);
  EXPECT_TRUE(store.StartNewHistory(history));
  return file;
}

// What the start-up and a save then said, "" where it said nothing.
struct Told {
  std::string startup;
  std::string save;
  bool askedAboutDamage = false;
  bool drawsShown = false;  // the file's draws, read-only
};

Told StartAndSave(const fs::path& file, const DrawHistory& saved,
                  std::shared_ptr<store::FileSystem> files = nullptr) {
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks, std::move(files));
  Told told{startup.message.value_or(""), "", startup.askAboutDamage,
            startup.history.Archive() == saved.Archive()};
  const auto result =
      startup.store.SaveDraw(startup.history, startup.history.TotalDraws(), kNewDraw);
  if (!result) told.save = SaveFailureMessage(result.Error());
  return told;
}

void ExpectRefused(const Told& told, const std::string& file, const std::string& cause) {
  EXPECT_FALSE(told.askedAboutDamage);
  EXPECT_TRUE(told.drawsShown);
  EXPECT_EQ(told.startup.rfind("The saved draws in\n" + file +
                                   "\nare shown, but no draw can be saved in this run: " + cause,
                               0),
            0u)
      << told.startup;
  EXPECT_NE(told.save.find("The draw could not be saved to\n" + file + "\n\nReason: " + cause),
            std::string::npos)
      << told.save;
}

TEST(WriteRefusal, EachCauseIsNamedAsTheSystemGivesIt) {
  struct Row {
    const char* name;
    int answer;  // of the write access check, the file's first and its folder's second
    int nth;
    const char* cause;
  };
  const Row rows[] = {
      {"a file system mounted read-only", EROFS, 1, kReadOnlyFileSystem},
      {"a file this user may not write", EACCES, 1, kFileOfAnother},
      {"a folder this user may not write in", EACCES, 2, kFolderOfAnother},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TemporaryFolder folder;
    const DrawHistory saved = EvenHistory(300);
    const fs::path file = SavedFile(folder.Path(), saved);
    const std::string bytes = ReadBytes(file);
    auto files = std::make_shared<FaultFileSystem>();
    files->Arm(FileCall::WriteAccess, row.nth, row.answer);
    ExpectRefused(StartAndSave(file, saved, files), file.string(), row.cause);
    EXPECT_TRUE(files->Fired());
    EXPECT_EQ(ReadBytes(file), bytes);
    EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{kHistoryFileName});
  }
}

TEST(WriteRefusal, RealPermissionBitsAreNamed) {
  struct Row {
    const char* name;
    fs::perms folder;
    fs::perms file;
    const char* cause;
  };
  const fs::perms all = fs::perms::owner_all;
  const fs::perms readable = fs::perms::owner_read | fs::perms::owner_exec;
  const Row rows[] = {
      {"a folder of mode 0555", readable, fs::perms::owner_read | fs::perms::owner_write,
       kFolderOfAnother},
      {"a file of mode 0444", all, fs::perms::owner_read, kFileOfAnother},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TemporaryFolder folder;
    // The other user makes its own data folder inside the test's.
    fs::permissions(folder.Path(), fs::perms::all);
    const fs::path data = folder.Path() / "data";
    const std::string said = AsUserStoppedByPermissions([&] {
      fs::create_directory(data);
      const DrawHistory saved = EvenHistory(300);
      const fs::path file = SavedFile(data, saved);
      fs::permissions(file, row.file);
      fs::permissions(data, row.folder);
      const Told told = StartAndSave(file, saved);
      return std::to_string(told.askedAboutDamage) + std::to_string(told.drawsShown) + "\n" +
             told.startup + "\n\x1e" + told.save;
    });
    ASSERT_GE(said.size(), 3u) << said;
    Told told;
    told.askedAboutDamage = said[0] == '1';
    told.drawsShown = said[1] == '1';
    const std::size_t split = said.find('\x1e');
    ASSERT_NE(split, std::string::npos) << said;
    told.startup = said.substr(3, split - 4);
    told.save = said.substr(split + 1);
    ExpectRefused(told, (data / kHistoryFileName).string(), row.cause);
    fs::permissions(data, all);
  }
}

// A folder that stops being writable while the program runs: the save names the folder, where
// its journal could not be made, not the file.
TEST(WriteRefusal, AFolderMadeReadOnlyAfterTheStartIsNamedAtTheSave) {
  TemporaryFolder folder;
  fs::permissions(folder.Path(), fs::perms::all);
  const fs::path data = folder.Path() / "data";
  const std::string said = AsUserStoppedByPermissions([&] {
    fs::create_directory(data);
    const DrawHistory saved = EvenHistory(300);
    const fs::path file = SavedFile(data, saved);
    StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
    if (startup.message) return "start: " + *startup.message;
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    const auto result = startup.store.SaveDraw(startup.history, 300, kNewDraw);
    return result ? std::string("saved") : result.Error().reason;
  });
  fs::permissions(data, fs::perms::owner_all);
  EXPECT_EQ(said.rfind("the file may not be written: this user may not write in its folder, "
                       "where every save writes its journal (",
                       0),
            0u)
      << said;
}

}  // namespace
}  // namespace lotto::test
