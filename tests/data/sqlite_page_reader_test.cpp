// SPDX-License-Identifier: GPL-3.0-or-later
// The page reader on real SQLite files in a temporary folder: a saved history read as SQLite
// reads it (rows, page kinds, trees, free space, against SQLite's own page statistics), values
// of every stored form, overflow chains whole and broken, free space, and the page size found
// from the pages when the header is gone.
#include "data/store/sqlite_page_reader.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

#include "data/history_store.h"
#include "support/damaged_histories.h"
#include "support/temporary_folder.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

void Exec(const fs::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  char* error = nullptr;
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  EXPECT_EQ(code, SQLITE_OK) << sql << ": " << (error != nullptr ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// SQLite's own statistics of each page: its kind, the table it belongs to, its cells and its
// unused bytes.
struct PageStat {
  std::string table;
  std::string kind;  // "internal", "leaf", "overflow"
  int cells = 0;
  int unused = 0;
};
std::map<std::uint32_t, PageStat> PageStats(const fs::path& file) {
  std::map<std::uint32_t, PageStat> stats;
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT name, pageno, pagetype, ncell, unused FROM dbstat", -1, &statement,
                     nullptr);
  while (sqlite3_step(statement) == SQLITE_ROW) {
    stats[static_cast<std::uint32_t>(sqlite3_column_int(statement, 1))] = {
        reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
        reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)),
        sqlite3_column_int(statement, 3), sqlite3_column_int(statement, 4)};
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return stats;
}

// The rows of the table rooted at `root` as the reader finds them, an integer primary key in
// column `key` (or none) given the row id as SQLite shows it.
std::vector<TableRow> RowsOfTree(const SqlitePageReader& reader, std::uint32_t root,
                                 std::optional<std::size_t> key) {
  std::map<std::int64_t, std::vector<SqliteValue>> rows;
  reader.ForEachLeafCell([&](const LeafCell& cell) {
    if (reader.Page(cell.place.page).tree != root) return;
    EXPECT_TRUE(cell.Decoded()) << "page " << cell.place.page << ": " << cell.problem;
    std::vector<SqliteValue> values = cell.values;
    if (key) values[*key] = {SqliteValueType::Integer, cell.rowId, 0, {}};
    rows[cell.rowId] = values;
  });
  std::vector<TableRow> list;
  for (auto& [rowId, values] : rows) list.push_back({rowId, values});
  return list;
}

const char* KindName(PageKind kind) {
  switch (kind) {
    case PageKind::TableInterior:
    case PageKind::IndexInterior:
      return "internal";
    case PageKind::TableLeaf:
    case PageKind::IndexLeaf:
      return "leaf";
    case PageKind::Overflow:
      return "overflow";
    case PageKind::FreelistTrunk:
    case PageKind::FreelistLeaf:
    case PageKind::PointerMap:
    case PageKind::Unreadable:
    case PageKind::Missing:
      return "other";
  }
  return "other";
}

// Every page of the file is of the kind SQLite's statistics give, and every b-tree page has as
// many cells and unused bytes.
void ExpectPagesAsSqliteCountsThem(const SqlitePageReader& reader, const fs::path& file) {
  const auto stats = PageStats(file);
  ASSERT_EQ(stats.size(), reader.PageCount());
  for (const auto& [number, stat] : stats) {
    SCOPED_TRACE("page " + std::to_string(number));
    const PageInfo& page = reader.Page(number);
    EXPECT_EQ(KindName(page.kind), stat.kind);
    if (stat.kind == "overflow") continue;
    EXPECT_EQ(page.cellCount, stat.cells);
    EXPECT_EQ(page.unusedBytes, stat.unused);
  }
}

TEST(SqlitePageReader, ReadsASavedHistoryAsSqliteDoes) {
  const DrawHistory history = SampleHistory(2000);
  for (std::uint32_t pageSize : {512u, 4096u}) {
    SCOPED_TRACE(pageSize);
    TemporaryFolder folder;
    const fs::path file = WriteSavedHistory(folder.Path(), history, pageSize);
    const SqlitePageReader reader(FileBytes(file));

    EXPECT_TRUE(reader.Header().readable);
    EXPECT_FALSE(reader.PageSizeFound());
    EXPECT_EQ(reader.PageSize(), pageSize);
    EXPECT_EQ(reader.Header().applicationId, kHistoryApplicationId);
    EXPECT_EQ(reader.Header().userVersion, kHistorySchemaVersion);
    EXPECT_EQ(reader.Header().pageCount, fs::file_size(file) / pageSize);
    ASSERT_TRUE(reader.RootOf("draws") && reader.RootOf("CHANGE_LOG"));

    EXPECT_EQ(RowsOfTree(reader, *reader.RootOf("draws"), 0), RowsAsSqliteReadsThem(file, "draws"));
    const auto changes = RowsOfTree(reader, *reader.RootOf("change_log"), 0);
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes, RowsAsSqliteReadsThem(file, "change_log"));

    ExpectPagesAsSqliteCountsThem(reader, file);
    const std::map<std::string, std::uint32_t> roots = {
        {"sqlite_schema", 1},
        {"draws", *reader.RootOf("draws")},
        {"change_log", *reader.RootOf("change_log")},
        {"payouts", *reader.RootOf("payouts")},
        {"history_facts", *reader.RootOf("history_facts")}};
    for (const auto& [number, stat] : PageStats(file)) {
      if (stat.kind != "overflow") {
        EXPECT_EQ(reader.Page(number).tree, roots.at(stat.table)) << "page " << number;
      }
    }
  }
}

TEST(SqlitePageReader, DecodesEveryStoredFormOfAValueAsSqliteReadsIt) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / "values.sqlite";
  // Integers at each width's edges, reals, text and blobs empty and long (around the size
  // that stays in the page, and over many overflow pages), and row ids of every length.
  Exec(file,
       "PRAGMA page_size = 512; CREATE TABLE t (a, b);"
       "INSERT INTO t (rowid, a, b) VALUES (-9223372036854775808, NULL, 0), (-1, 1, -1),"
       " (0, 127, 128), (1, -128, -129), (127, 32767, 32768), (128, -32768, -32769),"
       " (16383, 8388607, 8388608), (16384, 2147483647, 2147483648),"
       " (2097152, 140737488355327, 140737488355328),"
       " (72057594037927935, 9223372036854775807, -9223372036854775808),"
       " (72057594037927936, 1.5, -2.25e300), (9223372036854775807, '', x''),"
       " (5, 'caf\xc3\xa9', x'00ff10');"
       "WITH RECURSIVE n(i) AS (SELECT 440 UNION ALL SELECT i + 1 FROM n WHERE i < 520)"
       " INSERT INTO t (rowid, a, b) SELECT 1000 + i, i, substr(printf('%0520d', i), 1, i) FROM n;"
       "INSERT INTO t (rowid, a, b) VALUES (3000, randomblob(3000), 1), (40000, 2, "
       "zeroblob(20000));"
       // An index whose long keys overflow too.
       "CREATE INDEX t_b ON t (b)");
  const SqlitePageReader reader(FileBytes(file));
  ExpectPagesAsSqliteCountsThem(reader, file);
  ASSERT_TRUE(reader.RootOf("t"));
  EXPECT_EQ(RowsOfTree(reader, *reader.RootOf("t"), std::nullopt),
            RowsAsSqliteReadsThem(file, "t"));
}

TEST(SqlitePageReader, TellsWhyACellWithABrokenOverflowChainDoesNotDecode) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / "long.sqlite";
  Exec(file,
       "PRAGMA page_size = 512; CREATE TABLE t (a);"
       "INSERT INTO t VALUES (zeroblob(2000)), ('short'), (zeroblob(2000))");
  const std::vector<std::uint8_t> intact = FileBytes(file);
  std::vector<std::uint32_t> chain;
  std::uint32_t leaf = 0;
  SqlitePageReader(intact).ForEachLeafCell([&](const LeafCell& cell) {
    if (cell.rowId == 1) chain = cell.overflowPages;
    leaf = cell.place.page;
  });
  ASSERT_GE(chain.size(), 3u);
  struct Case {
    const char* name;
    std::uint32_t page;  // the overflow page changed
    std::uint32_t next;  // what its pointer to the next page becomes
    std::string problem;
  };
  const Case cases[] = {
      {"chain ends early", chain[1], 0,
       "its overflow chain ends at page " + std::to_string(chain[1]) + ", short of its payload"},
      {"chain runs into a leaf", chain[0], leaf,
       "page " + std::to_string(leaf) + " of its overflow chain is not an overflow page"},
      {"chain leaves the file", chain[0], 90000, "page 90000 of its overflow chain does not exist"},
      {"chain comes round", chain[1], chain[0],
       "page " + std::to_string(chain[0]) + " of its overflow chain comes round again"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> damaged = intact;
    const std::size_t at = std::size_t{c.page - 1} * 512;
    for (int i = 0; i < 4; ++i) damaged[at + i] = static_cast<std::uint8_t>(c.next >> (24 - 8 * i));
    std::map<std::int64_t, std::string> problems;
    SqlitePageReader(damaged).ForEachLeafCell(
        [&](const LeafCell& cell) { problems[cell.rowId] = cell.problem; });
    EXPECT_EQ(problems, (std::map<std::int64_t, std::string>{{1, c.problem}, {2, ""}, {3, ""}}));
  }
}

TEST(SqlitePageReader, ReadsFreeSpaceAndPassesOverABrokenChainOfIt) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / "holes.sqlite";
  Exec(file,
       "PRAGMA page_size = 1024; CREATE TABLE t (a);"
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400)"
       " INSERT INTO t SELECT printf('%0*d', i % 37 + 1, i) FROM n;"
       "DELETE FROM t WHERE rowid % 3 = 0");
  std::vector<std::uint8_t> bytes = FileBytes(file);
  const SqlitePageReader reader(bytes);
  const auto stats = PageStats(file);
  std::uint32_t holed = 0;
  for (std::uint32_t number = 2; number <= reader.PageCount(); ++number) {
    SCOPED_TRACE("page " + std::to_string(number));
    const PageInfo& page = reader.Page(number);
    const auto stat = stats.find(number);
    if (stat == stats.end()) {  // emptied by the deletes and given back to the freelist
      EXPECT_TRUE(page.kind == PageKind::FreelistTrunk || page.kind == PageKind::FreelistLeaf ||
                  page.onFreelist);
      continue;
    }
    EXPECT_EQ(page.unusedBytes, stat->second.unused);
    if (page.freeblocks.size() >= 2) holed = number;
  }
  EXPECT_EQ(RowsOfTree(reader, *reader.RootOf("t"), std::nullopt),
            RowsAsSqliteReadsThem(file, "t"));
  ASSERT_NE(holed, 0u);

  // The second freeblock made to point back at the first: a loop.
  const PageInfo::Freeblock second = reader.Page(holed).freeblocks[1];
  const std::uint16_t first = reader.Page(holed).freeblocks[0].offset;
  const std::size_t at = std::size_t{holed - 1} * 1024 + second.offset;
  bytes[at] = static_cast<std::uint8_t>(first >> 8);
  bytes[at + 1] = static_cast<std::uint8_t>(first & 0xFF);
  const SqlitePageReader looped(bytes);
  EXPECT_EQ(looped.Page(holed).problem,
            "its chain of free space is broken at offset " + std::to_string(first));
  EXPECT_EQ(RowsOfTree(looped, *looped.RootOf("t"), std::nullopt),
            RowsAsSqliteReadsThem(file, "t"));
}

TEST(SqlitePageReader, FindsThePageSizeFromThePagesWhenTheHeaderIsGone) {
  for (std::uint32_t pageSize = 512; pageSize <= 65536; pageSize *= 2) {
    SCOPED_TRACE(pageSize);
    TemporaryFolder folder;
    const fs::path file = folder.Path() / "sized.sqlite";
    Exec(file, "PRAGMA page_size = " + std::to_string(pageSize) +
                   "; CREATE TABLE t (a, b);"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 800)"
                   " INSERT INTO t SELECT i, printf('%0200d', i) FROM n");
    std::vector<std::uint8_t> bytes = FileBytes(file);
    std::fill(bytes.begin(), bytes.begin() + kSqliteHeaderSize, 0);
    const SqlitePageReader reader(bytes);
    EXPECT_FALSE(reader.Header().readable);
    EXPECT_EQ(reader.Header().problem,
              "the database header is unreadable: it does not start with the SQLite magic string");
    EXPECT_TRUE(reader.PageSizeFound());
    EXPECT_EQ(reader.PageSize(), pageSize);
    ASSERT_TRUE(reader.RootOf("t"));
    EXPECT_EQ(RowsOfTree(reader, *reader.RootOf("t"), std::nullopt),
              RowsAsSqliteReadsThem(file, "t"));
  }
}

TEST(SqlitePageReader, TellsWhatIsWrongWithPagesItCannotRead) {
  TemporaryFolder folder;
  const fs::path file = WriteSavedHistory(folder.Path(), SampleHistory(400), 512);
  std::vector<std::uint8_t> bytes = FileBytes(file);
  const std::uint32_t pages = static_cast<std::uint32_t>(bytes.size() / 512);
  const std::uint32_t leaf = DrawsLeaves(SqlitePageReader(bytes))[3];
  std::fill_n(bytes.begin() + (leaf - 1) * 512, 512, 0);
  bytes[std::size_t{leaf} * 512] = 0x77;
  bytes.resize(bytes.size() - 100);
  const SqlitePageReader reader(bytes);
  EXPECT_EQ(reader.PagesInFile(), pages - 1);
  EXPECT_EQ(reader.PageCount(), pages);
  EXPECT_EQ(reader.Page(leaf).kind, PageKind::Unreadable);
  EXPECT_EQ(reader.Page(leaf).problem, "it holds only zeros");
  EXPECT_EQ(reader.Page(leaf + 1).problem, "its first byte, 0x77, is no b-tree page type");
  EXPECT_EQ(reader.Page(pages).problem, "it is cut short: the file ends 412 bytes into it");
  EXPECT_EQ(reader.Page(leaf).tree, *reader.RootOf("draws"));
  EXPECT_TRUE(reader.Page(leaf).rows.above && reader.Page(leaf).rows.upTo);
}

}  // namespace
}  // namespace lotto::test
