// SPDX-License-Identifier: GPL-3.0-or-later
// The salvage of a table's rows on real saved histories damaged in each way recovery must
// survive: every draw outside the damage comes back as it was saved, and the losses name the
// damaged pages and nothing else; cells of one row id decided by the b-tree or the caller; rows
// written before a column was added; the words of each loss.
#include "data/store/row_salvage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/civil_date.h"
#include "data/draw.h"
#include "data/store/hot_journal.h"
#include "support/damaged_histories.h"
#include "support/temporary_folder.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;
using Type = SqliteValueType;

// The draws table of the saved history: the draw's index as its integer primary key, six
// numbers, the date as YYYYMMDD, and the bonus, extra digit and draw number, NULL for none.
TableShape DrawsShape() {
  TableShape shape{"draws", {{"draw_index", {Type::Null}}}, 0};
  for (const char* name : {"n1", "n2", "n3", "n4", "n5", "n6", "draw_date"}) {
    shape.columns.push_back({name, {Type::Integer}});
  }
  for (const char* name : {"bonus", "extra", "draw_number"}) {
    shape.columns.push_back({name, {Type::Null, Type::Integer}});
  }
  return shape;
}

std::optional<std::string> CheckDraw(std::int64_t, const RowValues& values) {
  Draw draw{};
  for (std::size_t i = 0; i < draw.size(); ++i) {
    const std::int64_t number = values[i + 1].integer;
    if (number < 1 || number > kHighestNumber) return "its numbers are not six from 1 to 49";
    draw[i] = static_cast<std::uint8_t>(number);
  }
  if (!IsValidDraw(draw)) return "its numbers are not six different ones";
  const std::int64_t date = values[7].integer;
  const CivilDate day{static_cast<int>(date / 10000), static_cast<int>(date / 100 % 100),
                      static_cast<int>(date % 100)};
  if (date < 0 || !IsValidDate(day)) return "its date " + std::to_string(date) + " is no day";
  return std::nullopt;
}

struct Recovered {
  SalvageResult salvage;
  std::map<std::int64_t, RowValues> rows;
  bool pageSizeFound = false;
};

Recovered Recover(const DamagedFile& damaged, const RowTieBreak& tieBreak = {}) {
  std::vector<std::uint8_t> bytes = damaged.bytes;
  if (damaged.journal) bytes = PlayBackJournal(std::move(bytes), *damaged.journal).file;
  const SqlitePageReader reader(std::move(bytes));
  Recovered recovered{
      SalvageRows(reader, DrawsShape(), CheckDraw, tieBreak), {}, reader.PageSizeFound()};
  for (const SalvagedRow& row : recovered.salvage.rows) {
    recovered.rows[row.rowId] = ValuesOf(reader, DrawsShape(), row);
  }
  return recovered;
}

std::map<std::int64_t, RowValues> IntactDraws(const fs::path& file) {
  std::map<std::int64_t, RowValues> rows;
  for (TableRow& row : RowsAsSqliteReadsThem(file, "draws")) rows[row.rowId] = row.values;
  return rows;
}

std::set<std::uint32_t> NamedPages(const SalvageResult& salvage) {
  std::set<std::uint32_t> pages;
  for (const SalvageLoss& loss : salvage.losses) {
    for (std::uint32_t page = loss.firstPage; page <= loss.lastPage; ++page) pages.insert(page);
  }
  return pages;
}

bool HoldsRows(const PageInfo& page) {
  return page.kind == PageKind::TableLeaf || page.kind == PageKind::TableInterior;
}

// The damage reaches cells of draws, whose draws are then not all expected back.
bool LosesDraws(Damage damage) {
  switch (damage) {
    case Damage::EarlyLeafScrambled:
    case Damage::MiddleLeafScrambled:
    case Damage::LateLeafScrambled:
    case Damage::FiveLeavesScrambled:
    case Damage::SixteenBytesChanged:
    case Damage::Truncated:
      return true;
    case Damage::DrawsRootScrambled:
    case Damage::HeaderZeroed:
    case Damage::FirstPageZeroed:
    case Damage::HotJournal:
      return false;
  }
  return false;
}

class DamagedHistory : public testing::TestWithParam<std::uint32_t> {};

TEST_P(DamagedHistory, RecoversEveryDrawOutsideTheDamageAndNamesTheDamagedPages) {
  TemporaryFolder folder;
  const fs::path intactFile = WriteSavedHistory(folder.Path(), SampleHistory(6000), GetParam());
  const SqlitePageReader intact(FileBytes(intactFile));
  const auto saved = IntactDraws(intactFile);
  const std::uint32_t drawsRoot = *intact.RootOf("draws");
  ASSERT_GE(DrawsLeaves(intact).size(), 30u);
  for (const DamageKind& kind : kDamageKinds) {
    SCOPED_TRACE(kind.name);
    const DamagedFile damaged = Damaged(intactFile, kind.damage);
    const Recovered recovered = Recover(damaged);

    const auto outside = DrawsOutside(intact, damaged.changed);
    if (LosesDraws(kind.damage)) {
      EXPECT_LT(outside.size(), saved.size());
    } else {
      EXPECT_EQ(outside.size(), saved.size());
    }
    for (std::int64_t rowId : outside) {
      ASSERT_TRUE(recovered.rows.contains(rowId)) << "draw " << rowId;
    }
    for (const auto& [rowId, values] : recovered.rows) {
      ASSERT_TRUE(saved.contains(rowId)) << "draw " << rowId;
      EXPECT_EQ(values, saved.at(rowId)) << "draw " << rowId;
    }
    EXPECT_EQ(recovered.salvage.conflicts.size(), 0u);

    const std::set<std::uint32_t> named = NamedPages(recovered.salvage);
    if (kind.damage == Damage::HeaderZeroed || kind.damage == Damage::HotJournal) {
      EXPECT_EQ(named, std::set<std::uint32_t>{});
    }
    EXPECT_EQ(recovered.pageSizeFound,
              kind.damage == Damage::HeaderZeroed || kind.damage == Damage::FirstPageZeroed);
    for (std::uint32_t page : damaged.pages) {
      const bool held = intact.Page(page).tree == drawsRoot || page == 1;
      if (held && kind.damage != Damage::HeaderZeroed) {
        EXPECT_TRUE(named.contains(page)) << page;
      }
    }
    const std::set<std::uint32_t> damagedPages(damaged.pages.begin(), damaged.pages.end());
    for (std::uint32_t page : named) {
      EXPECT_TRUE(damagedPages.contains(page) || !HoldsRows(intact.Page(page))) << page;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PageSizes, DamagedHistory, testing::Values(512u, 4096u),
                         [](const auto& test) { return "pages_of_" + std::to_string(test.param); });

// A copy of one leaf of the draws table appended to the file as a page no b-tree reaches, with
// two numbers of its first draw swapped: that draw is held differently by two cells.
struct StaleCopy {
  TemporaryFolder folder;
  fs::path file;
  DamagedFile damaged;
  std::uint32_t leaf = 0;
  std::uint32_t copy = 0;
  std::uint16_t cell = 0;
  std::int64_t rowId = 0;
};

void MakeStaleCopy(StaleCopy& stale, bool scrambleRoot) {
  stale.file = WriteSavedHistory(stale.folder.Path(), SampleHistory(1000), 512);
  if (scrambleRoot) {
    stale.damaged = Damaged(stale.file, Damage::DrawsRootScrambled);
  } else {
    stale.damaged.bytes = FileBytes(stale.file);
  }
  const SqlitePageReader reader(FileBytes(stale.file));
  stale.leaf = DrawsLeaves(reader)[4];
  stale.copy = reader.PageCount() + 1;
  // A cell without the number 1, which is kept in no byte: its record header of 9 bytes, then
  // n1 to n6 a byte each and the date in four.
  LeafCell cell;
  for (std::uint16_t index = 0;; ++index) {
    cell = *reader.CellAt({stale.leaf, index});
    if (std::none_of(cell.values.begin() + 1, cell.values.begin() + 7,
                     [](const SqliteValue& value) { return value.integer == 1; })) {
      break;
    }
  }
  stale.cell = cell.place.cell;
  stale.rowId = cell.rowId;
  std::vector<std::uint8_t>& bytes = stale.damaged.bytes;
  const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(stale.leaf - 1) * 512;
  bytes.insert(bytes.end(), start, start + 512);
  const std::size_t n1 = (stale.copy - 1) * std::size_t{512} + cell.offset + cell.size - 10;
  std::swap(bytes[n1], bytes[n1 + 1]);
}

TEST(RowSalvage, DecidesARowHeldDifferentlyByTheTreeOrTheCallersTieBreak) {
  const RowTieBreak lastCell = [](std::int64_t, const std::vector<RowCandidate>& candidates) {
    return std::optional<std::size_t>(candidates.size() - 1);
  };
  struct Case {
    const char* name;
    bool scrambleRoot;
    RowTieBreak tieBreak;
    RowConflict::Decision decision;
    bool keptCopy;
    const char* ending;
  };
  const Case cases[] = {
      {"the tree reaches one", false, lastCell, RowConflict::Decision::Reachable, false,
       ", which the table's b-tree reaches"},
      {"the caller decides", true, lastCell, RowConflict::Decision::TieBreak, true, ""},
      {"nothing decides", true, {}, RowConflict::Decision::Undecided, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StaleCopy stale;
    MakeStaleCopy(stale, c.scrambleRoot);
    const Recovered recovered = Recover(stale.damaged, c.tieBreak);
    const auto saved = IntactDraws(stale.file);
    ASSERT_EQ(recovered.salvage.conflicts.size(), 1u);
    const RowConflict& conflict = recovered.salvage.conflicts[0];
    EXPECT_EQ(conflict.rowId, stale.rowId);
    EXPECT_EQ(conflict.decision, c.decision);
    const std::string cell = ", cell " + std::to_string(stale.cell);
    const std::string held = "row id " + std::to_string(stale.rowId) +
                             " is held differently by page " + std::to_string(stale.leaf) + cell +
                             " and page " + std::to_string(stale.copy) + cell;
    const std::uint32_t keptPage = c.keptCopy ? stale.copy : stale.leaf;
    EXPECT_EQ(DescribeConflict(conflict),
              c.decision == RowConflict::Decision::Undecided
                  ? held + "; none could be chosen, so the row is left out"
                  : held + "; kept page " + std::to_string(keptPage) + cell + c.ending);
    if (c.decision == RowConflict::Decision::Undecided) {
      EXPECT_FALSE(recovered.rows.contains(stale.rowId));
    } else {
      RowValues swapped = saved.at(stale.rowId);
      std::swap(swapped[1], swapped[2]);
      EXPECT_EQ(recovered.rows.at(stale.rowId), c.keptCopy ? swapped : saved.at(stale.rowId));
    }
    // Every other draw of the copied page is held the same by both cells: no conflict.
    for (const auto& [rowId, values] : saved) {
      if (rowId != stale.rowId) {
        EXPECT_EQ(recovered.rows.at(rowId), values) << rowId;
      }
    }
  }
}

void Exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  sqlite3_close(db);
}

TEST(RowSalvage, TakesRowsWrittenBeforeAColumnWasAddedWhereItMayBeNull) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / "grown.sqlite";
  Exec(file,
       "CREATE TABLE log (id INTEGER PRIMARY KEY, n INTEGER NOT NULL);"
       "INSERT INTO log (n) VALUES (10), (20);"
       "ALTER TABLE log ADD COLUMN day INTEGER; INSERT INTO log (n, day) VALUES (30, 19970301)");
  const SqlitePageReader reader(FileBytes(file));
  const auto row = [](std::int64_t id, std::int64_t n, std::optional<std::int64_t> day) {
    const SqliteValue nothing;
    return RowValues{{Type::Integer, id, 0, {}},
                     {Type::Integer, n, 0, {}},
                     day ? SqliteValue{Type::Integer, *day, 0, {}} : nothing};
  };
  for (bool dayMayBeNull : {true, false}) {
    SCOPED_TRACE(dayMayBeNull);
    TableShape shape{
        "log", {{"id", {Type::Null}}, {"n", {Type::Integer}}, {"day", {Type::Integer}}}, 0};
    if (dayMayBeNull) shape.columns[2].allowed.push_back(Type::Null);
    const SalvageResult salvage = SalvageRows(reader, shape, {});
    std::vector<RowValues> rows;
    for (const SalvagedRow& kept : salvage.rows) rows.push_back(ValuesOf(reader, shape, kept));
    std::vector<std::string> losses;
    for (const SalvageLoss& loss : salvage.losses) losses.push_back(DescribeLoss(loss));
    if (dayMayBeNull) {
      EXPECT_EQ(rows,
                (std::vector<RowValues>{row(1, 10, {}), row(2, 20, {}), row(3, 30, 19970301)}));
      EXPECT_EQ(losses, std::vector<std::string>{});
    } else {
      EXPECT_EQ(rows, std::vector<RowValues>{row(3, 30, 19970301)});
      EXPECT_EQ(losses, (std::vector<std::string>{
                            "page 2, cell 0 (row id 1): its record holds 2 values, and day may not "
                            "be NULL",
                            "page 2, cell 1 (row id 2): its record holds 2 values, and day may not "
                            "be NULL"}));
    }
  }
}

// Where each cell of a draw lies in a file, as "page P, cell C (row id R): ".
std::map<std::int64_t, std::string> CellPlaces(const SqlitePageReader& reader) {
  std::map<std::int64_t, std::string> places;
  const std::uint32_t root = *reader.RootOf("draws");
  reader.ForEachLeafCell([&](const LeafCell& cell) {
    if (reader.Page(cell.place.page).tree != root) return;
    places[cell.rowId] = "page " + std::to_string(cell.place.page) + ", cell " +
                         std::to_string(cell.place.cell) + " (row id " +
                         std::to_string(cell.rowId) + "): ";
  });
  return places;
}

std::vector<std::string> LossTexts(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> texts;
  for (const SalvageLoss& loss : Recover({bytes, {}, {}, {}}).salvage.losses) {
    texts.push_back(DescribeLoss(loss));
  }
  return texts;
}

TEST(RowSalvage, SaysWhereAndWhyEachLossIs) {
  TemporaryFolder folder;
  const fs::path file = WriteSavedHistory(folder.Path(), SampleHistory(3000), 512);
  // Rows the check or the shape refuses, written past the table's own checks.
  Exec(file,
       "PRAGMA ignore_check_constraints = ON;"
       "UPDATE draws SET n2 = n1 WHERE draw_index = 10;"
       "UPDATE draws SET n3 = 'seven' WHERE draw_index = 11;"
       "UPDATE draws SET draw_date = 19970230 WHERE draw_index = 12");
  const std::vector<std::uint8_t> bytes = FileBytes(file);
  const SqlitePageReader intact(bytes);
  const std::uint32_t root = *intact.RootOf("draws");
  const std::uint32_t leaf = DrawsLeaves(intact)[40];
  const RowIdBounds rows = intact.Page(leaf).rows;
  auto places = CellPlaces(intact);

  std::vector<std::uint8_t> zeroedLeaf = bytes;
  std::fill_n(zeroedLeaf.begin() + (leaf - 1) * 512, 512, 0);
  EXPECT_EQ(LossTexts(zeroedLeaf),
            (std::vector<std::string>{
                places[10] + "its numbers are not six different ones",
                places[11] + "its column n3 holds text",
                places[12] + "its date 19970230 is no day",
                "page " + std::to_string(leaf) + ": it holds only zeros (row ids " +
                    std::to_string(*rows.above + 1) + " to " + std::to_string(*rows.upTo) + ")",
            }));

  std::vector<std::uint8_t> brokenRoot = bytes;
  std::fill_n(brokenRoot.begin() + (root - 1) * 512 + 1, 20, 0xEE);
  EXPECT_EQ(LossTexts(brokenRoot)[0], "page " + std::to_string(root) +
                                          ": its 61166 cells cannot fit in it; it is the root " +
                                          "of the table");

  TemporaryFolder other;
  const fs::path shortFile = WriteSavedHistory(other.Path(), SampleHistory(3000), 4096);
  std::vector<std::uint8_t> cut = FileBytes(shortFile);
  const SqlitePageReader whole(cut);
  const std::uint32_t kept = whole.PagesInFile() / 2;
  cut.resize(std::size_t{kept} * 4096);
  EXPECT_EQ(LossTexts(cut),
            std::vector<std::string>{
                "pages " + std::to_string(kept + 1) + " to " + std::to_string(whole.PagesInFile()) +
                ": past the end of the file, which ends after page " + std::to_string(kept) +
                " (row ids from " + std::to_string(*whole.Page(kept + 1).rows.above + 1) + ")"});
}

// Writes the damaged files for the recovery's own tests and for comparing it with other tools
// (scripts/compare-recovery.sh): a history like a player's of twenty years, 20 030 draws on
// pages of the store's size, damaged in each way, with what this salvage recovers of each.
TEST(DamagedFixtures, DISABLED_Write) {
  const char* given = std::getenv("LOTTO_DAMAGED_FIXTURES");
  const fs::path folder =
      given != nullptr ? fs::path(given) : fs::path(LOTTO_DATA_FIXTURES) / "damaged";
  TemporaryFolder scratch;
  const fs::path intactFile = WriteSavedHistory(scratch.Path(), SampleHistory(20030), 4096);
  WriteDamagedFixtures(intactFile, folder);
  const SqlitePageReader intact(FileBytes(intactFile));
  std::ofstream counts(folder / "recovered.tsv");
  counts << "damage\tpages\tdraws outside the damage\trecovered\tlosses\n";
  for (const DamageKind& kind : kDamageKinds) {
    const DamagedFile damaged = Damaged(intactFile, kind.damage);
    const Recovered recovered = Recover(damaged);
    const auto outside = DrawsOutside(intact, damaged.changed);
    for (std::int64_t rowId : outside) EXPECT_TRUE(recovered.rows.contains(rowId)) << kind.name;
    counts << kind.name << '\t' << intact.PageCount() << '\t' << outside.size() << '\t'
           << recovered.rows.size() << '\t' << recovered.salvage.losses.size() << '\n';
  }
}

}  // namespace
}  // namespace lotto::test
