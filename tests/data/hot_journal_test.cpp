// The play-back of a hot journal: a real one, left by a write caught half done in a saved
// history, gives the file SQLite's own rollback gives; journals that hold nothing leave the file
// as it is; a damaged record stops the play-back there and says so.
#include "data/store/hot_journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "support/damaged_histories.h"
#include "support/temporary_folder.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

struct CaughtWrite {
  TemporaryFolder folder;
  fs::path intact;
  DamagedFile damaged;
  CaughtWrite(std::uint32_t pageSize)
      : intact(WriteSavedHistory(folder.Path(), SampleHistory(1200), pageSize)),
        damaged(Damaged(intact, Damage::HotJournal)) {}
};

// What SQLite makes of the file and its journal: it rolls the journal back on the first read.
std::vector<std::uint8_t> RolledBackBySqlite(const fs::path& folder, const DamagedFile& damaged) {
  const fs::path file = folder / "rolled-back.sqlite";
  WriteFileBytes(file, damaged.bytes);
  WriteFileBytes(JournalPathOf(file), *damaged.journal);
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM draws", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  EXPECT_FALSE(fs::exists(JournalPathOf(file)));
  return FileBytes(file);
}

TEST(HotJournal, GivesTheFileSqlitesOwnRollbackGives) {
  for (std::uint32_t pageSize : {512u, 4096u}) {
    SCOPED_TRACE(pageSize);
    CaughtWrite write(pageSize);
    ASSERT_TRUE(write.damaged.journal);
    const std::vector<std::uint8_t> intact = FileBytes(write.intact);
    ASSERT_NE(write.damaged.bytes, intact);  // the write had changed the file

    const PlayedBackFile played = PlayBackJournal(write.damaged.bytes, *write.damaged.journal);
    EXPECT_TRUE(played.playback.hot);
    EXPECT_EQ(played.playback.pageSize, pageSize);
    EXPECT_EQ(played.playback.pagesBefore, intact.size() / pageSize);
    EXPECT_GT(played.playback.pagesRestored, 2u);
    EXPECT_EQ(played.playback.notes, std::vector<std::string>{});
    EXPECT_EQ(played.file, RolledBackBySqlite(write.folder.Path(), write.damaged));
    EXPECT_EQ(played.file, intact);
  }
}

TEST(HotJournal, LeavesTheFileAsItIsWhenTheJournalHoldsNothing) {
  const std::vector<std::uint8_t> file(2048, 7);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> journal;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"empty", {}, {}},
      {"zeroed after a commit", std::vector<std::uint8_t>(4096, 0), {}},
      {"not a journal",
       std::vector<std::uint8_t>(600, 'x'),
       {"the journal beside the file has no valid header: nothing was played back"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayedBackFile played = PlayBackJournal(file, c.journal);
    EXPECT_FALSE(played.playback.hot);
    EXPECT_EQ(played.playback.pagesRestored, 0u);
    EXPECT_EQ(played.playback.notes, c.notes);
    EXPECT_EQ(played.file, file);
  }
}

TEST(HotJournal, StopsAtARecordThatCannotBeTrusted) {
  CaughtWrite write(512);
  const std::vector<std::uint8_t>& journal = *write.damaged.journal;
  // The header's sector size, then records of a page number, 512 bytes and a checksum.
  const std::size_t sector =
      (std::size_t{journal[20]} << 24) | (journal[21] << 16) | (journal[22] << 8) | journal[23];
  const std::size_t third = sector + 2 * (512 + 8);
  const std::uint32_t thirdPage = (std::uint32_t{journal[third]} << 24) |
                                  (journal[third + 1] << 16) | (journal[third + 2] << 8) |
                                  journal[third + 3];
  struct Case {
    const char* name;
    std::vector<std::uint8_t> journal;
    std::string note;
  };
  std::vector<std::uint8_t> changed = journal;
  changed[third + 4 + 512 - 200] ^= 1;  // a byte the checksum counts
  std::vector<std::uint8_t> cut(journal.begin(),
                                journal.begin() + static_cast<std::ptrdiff_t>(third + 300));
  const Case cases[] = {
      {"checksum", changed,
       "record 3 of part 1 of the journal (page " + std::to_string(thirdPage) +
           ") does not match its checksum; play-back stopped there"},
      {"cut short", cut, "the journal ends inside record 3 of part 1 of the journal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PlayedBackFile played = PlayBackJournal(write.damaged.bytes, c.journal);
    EXPECT_TRUE(played.playback.hot);
    EXPECT_EQ(played.playback.pagesRestored, 2u);
    EXPECT_EQ(played.playback.notes, std::vector<std::string>{c.note});
  }
}

}  // namespace
}  // namespace lotto::test
