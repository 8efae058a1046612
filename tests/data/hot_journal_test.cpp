// SPDX-License-Identifier: GPL-3.0-or-later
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

// A journal written by hand: parts of page records, each part's header at a sector boundary.
class JournalBuilder {
 public:
  static constexpr std::uint32_t kPage = 512;
  static constexpr std::uint32_t kSector = 512;
  explicit JournalBuilder(std::uint32_t pagesBefore) : pagesBefore_(pagesBefore) {}

  JournalBuilder& Part(const std::vector<std::pair<std::uint32_t, std::uint8_t>>& records) {
    bytes_.resize((bytes_.size() + kSector - 1) / kSector * kSector);
    const std::uint8_t magic[] = {0xd9, 0xd5, 0x05, 0xf9, 0x20, 0xa1, 0x63, 0xd7};
    bytes_.insert(bytes_.end(), std::begin(magic), std::end(magic));
    for (std::uint32_t field :
         {static_cast<std::uint32_t>(records.size()), kSeed, pagesBefore_, kSector, kPage}) {
      Put(field);
    }
    bytes_.resize(bytes_.size() + kSector - 28);
    for (const auto& [page, fill] : records) {
      Put(page);
      bytes_.insert(bytes_.end(), kPage, fill);
      Put(kSeed + fill * 2u);  // the checksum adds the bytes at 312 and 112
    }
    return *this;
  }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

 private:
  static constexpr std::uint32_t kSeed = 0x1234;
  void Put(std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
  }
  std::uint32_t pagesBefore_;
  std::vector<std::uint8_t> bytes_;
};

TEST(HotJournal, PutsBackEachPageAsItsFirstRecordHoldsIt) {
  // Three pages of 7s; the write had added a fourth.
  const std::vector<std::uint8_t> file(4 * 512, 7);
  const JournalBuilder journal =
      JournalBuilder(3).Part({{2, 0x20}, {1000000, 0x30}}).Part({{3, 0x40}, {2, 0x50}});
  const PlayedBackFile played = PlayBackJournal(file, journal.Bytes());
  std::vector<std::uint8_t> expected(3 * 512, 7);
  std::fill_n(expected.begin() + 512, 512, 0x20);
  std::fill_n(expected.begin() + 1024, 512, 0x40);
  EXPECT_EQ(played.file, expected);
  EXPECT_EQ(played.playback.pagesRestored, 2u);
  EXPECT_EQ(played.playback.pagesBefore, 3u);
  EXPECT_EQ(played.playback.notes, std::vector<std::string>{});
}

}  // namespace
}  // namespace lotto::test
