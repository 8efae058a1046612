// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/damaged_histories.h"

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "data/history_store.h"
#include "data/store/hot_journal.h"

namespace lotto::test {
namespace fs = std::filesystem;
namespace {

// Draws whose numbers are corrected after the first save, so that the change log has rows.
constexpr int kCorrectedDraws[] = {3, 500, 1500};
// Draws a write was adding when it stopped, leaving the hot journal.
constexpr int kDrawsBeingAdded = 20;

void Exec(sqlite3* db, const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "unknown error";
    sqlite3_free(error);
    throw std::runtime_error(sql + ": " + message);
  }
}

class Connection {
 public:
  explicit Connection(const fs::path& file) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      throw std::runtime_error("cannot open " + file.string());
    }
  }
  ~Connection() { sqlite3_close(db_); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  sqlite3* Get() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

std::uint32_t PageSizeOf(const std::vector<std::uint8_t>& file) {
  return SqlitePageReader(file).PageSize();
}

void Scramble(std::vector<std::uint8_t>& file, std::uint32_t page, std::uint32_t pageSize,
              DamagedFile& damaged) {
  std::mt19937 random(page);
  const std::size_t start = std::size_t{page - 1} * pageSize;
  for (std::size_t i = 0; i < pageSize; ++i) {
    file[start + i] = static_cast<std::uint8_t>(random());
  }
  damaged.changed.push_back({start, pageSize});
  damaged.pages.push_back(page);
}

void Zero(std::vector<std::uint8_t>& file, std::size_t size, DamagedFile& damaged) {
  std::fill(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size), 0);
  damaged.changed.push_back({0, size});
  damaged.pages.push_back(1);
}

// A write that adds draws and swaps two numbers of every draw, caught with its pages partly
// written into the file: the file and its journal are copied while the transaction is open.
void CatchWriteInProgress(const fs::path& intact, DamagedFile& damaged) {
  const fs::path scratch = intact.parent_path() / "write-in-progress.sqlite";
  fs::copy_file(intact, scratch, fs::copy_options::overwrite_existing);
  {
    Connection connection(scratch);
    sqlite3* db = connection.Get();
    // A cache this small makes SQLite write changed pages into the file before the commit.
    Exec(db, "PRAGMA cache_size = 10");
    Exec(db, "BEGIN IMMEDIATE");
    Exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                 std::to_string(kDrawsBeingAdded) +
                 ") INSERT INTO draws (draw_index, n1, n2, n3, n4, n5, n6, draw_date) SELECT "
                 "(SELECT max(draw_index) FROM draws) + i, 1, 2, 3, 4, 5, 6, 29991231 FROM n");
    Exec(db, "UPDATE draws SET n1 = n2, n2 = n1");
    damaged.bytes = FileBytes(scratch);
    damaged.journal = FileBytes(JournalPathOf(scratch));
    Exec(db, "ROLLBACK");
  }
  fs::remove(scratch);
}

bool Overlaps(std::size_t offset, std::size_t size, std::span<const ByteRange> changed) {
  return std::any_of(changed.begin(), changed.end(), [&](const ByteRange& range) {
    return offset < range.offset + range.size && range.offset < offset + size;
  });
}

}  // namespace

DrawHistory SampleHistory(int count) {
  std::mt19937 random(649);
  std::vector<DatedDraw> rows;
  CivilDate day{1960, 1, 1};
  while (static_cast<int>(rows.size()) < count) {
    if (WeekdayOf(day) == 3 || WeekdayOf(day) == 6) {
      DatedDraw row{day, {}};
      for (std::size_t i = 0; i < row.numbers.size();) {
        const auto number = static_cast<std::uint8_t>(random() % kHighestNumber + 1);
        if (std::find(row.numbers.begin(), row.numbers.begin() + static_cast<std::ptrdiff_t>(i),
                      number) == row.numbers.begin() + static_cast<std::ptrdiff_t>(i)) {
          row.numbers[i++] = number;
        }
      }
      rows.push_back(row);
    }
    day = AddDays(day, 1);
  }
  return DrawHistory::FromDatedDraws(rows);
}

fs::path WriteSavedHistory(const fs::path& folder, const DrawHistory& history,
                           std::uint32_t pageSize) {
  const fs::path file = HistoryFileIn(folder);
  {
    HistoryStore store(file);
    if (!store.StartNewHistory(history)) throw std::runtime_error("the first save failed");
    DrawHistory saved = history;
    for (int index : kCorrectedDraws) {
      if (index >= saved.TotalDraws()) continue;
      Draw numbers = saved.ArchiveDraw(index);
      std::reverse(numbers.begin(), numbers.end());
      numbers[0] = numbers[0] == 49 ? 48 : 49;
      if (!IsValidDraw(numbers)) numbers = {1, 2, 3, 4, 5, 6};
      if (!store.SaveDraw(saved, index, numbers)) throw std::runtime_error("a save failed");
      ApplyDrawChange(saved, index, numbers);
    }
  }
  if (PageSizeOf(FileBytes(file)) != pageSize) {
    Connection connection(file);
    Exec(connection.Get(), "PRAGMA page_size = " + std::to_string(pageSize) + "; VACUUM");
  }
  return file;
}

std::vector<std::uint32_t> DrawsLeaves(const SqlitePageReader& reader) {
  const auto root = reader.RootOf("draws");
  std::vector<std::pair<std::int64_t, std::uint32_t>> leaves;
  reader.ForEachLeafCell([&](const LeafCell& cell) {
    if (!root || reader.Page(cell.place.page).tree != *root || cell.place.cell != 0) return;
    leaves.emplace_back(cell.rowId, cell.place.page);
  });
  std::sort(leaves.begin(), leaves.end());
  std::vector<std::uint32_t> pages;
  for (const auto& leaf : leaves) pages.push_back(leaf.second);
  return pages;
}

std::vector<std::int64_t> DrawsOutside(const SqlitePageReader& intact,
                                       std::span<const ByteRange> changed) {
  const auto root = intact.RootOf("draws");
  const std::size_t pageSize = intact.PageSize();
  std::vector<std::int64_t> rows;
  intact.ForEachLeafCell([&](const LeafCell& cell) {
    if (!root || intact.Page(cell.place.page).tree != *root) return;
    const std::size_t page = std::size_t{cell.place.page - 1} * pageSize;
    const std::size_t header = page + (cell.place.page == 1 ? kSqliteHeaderSize : 0);
    bool lost = Overlaps(header, 8, changed) ||
                Overlaps(header + 8 + 2 * cell.place.cell, 2, changed) ||
                Overlaps(page + cell.offset, cell.size, changed);
    for (std::uint32_t overflow : cell.overflowPages) {
      lost = lost || Overlaps(std::size_t{overflow - 1} * pageSize, pageSize, changed);
    }
    if (!lost) rows.push_back(cell.rowId);
  });
  std::sort(rows.begin(), rows.end());
  return rows;
}

DamagedFile Damaged(const fs::path& intact, Damage damage) {
  DamagedFile damaged;
  std::vector<std::uint8_t> file = FileBytes(intact);
  const SqlitePageReader reader(file);
  const std::uint32_t pageSize = reader.PageSize();
  const std::vector<std::uint32_t> leaves = DrawsLeaves(reader);
  const std::size_t count = leaves.size();
  switch (damage) {
    // The second leaf, one a little before the middle, the third from the end: full leaves.
    case Damage::EarlyLeafScrambled:
      Scramble(file, leaves[1], pageSize, damaged);
      break;
    case Damage::MiddleLeafScrambled:
      Scramble(file, leaves[count / 2 - 3], pageSize, damaged);
      break;
    case Damage::LateLeafScrambled:
      Scramble(file, leaves[count - 3], pageSize, damaged);
      break;
    case Damage::FiveLeavesScrambled:
      for (std::size_t i = 1; i <= 5; ++i) Scramble(file, leaves[count * i / 6], pageSize, damaged);
      break;
    case Damage::SixteenBytesChanged: {
      const std::uint32_t page = leaves[count / 3];
      const std::size_t start = std::size_t{page - 1} * pageSize + pageSize / 2;
      for (std::size_t i = 0; i < 16; ++i) file[start + i] ^= 0xA5;
      damaged.changed.push_back({start, 16});
      damaged.pages.push_back(page);
      break;
    }
    case Damage::DrawsRootScrambled:
      Scramble(file, *reader.RootOf("draws"), pageSize, damaged);
      break;
    case Damage::HeaderZeroed:
      Zero(file, kSqliteHeaderSize, damaged);
      break;
    case Damage::FirstPageZeroed:
      Zero(file, pageSize, damaged);
      break;
    case Damage::Truncated: {
      const std::uint32_t kept = reader.PagesInFile() / 2;
      damaged.changed.push_back({std::size_t{kept} * pageSize, file.size() - kept * pageSize});
      for (std::uint32_t page = kept + 1; page <= reader.PagesInFile(); ++page) {
        damaged.pages.push_back(page);
      }
      file.resize(std::size_t{kept} * pageSize);
      break;
    }
    case Damage::HotJournal:
      CatchWriteInProgress(intact, damaged);
      return damaged;
  }
  damaged.bytes = std::move(file);
  return damaged;
}

void WriteDamagedFixtures(const fs::path& intact, const fs::path& folder) {
  fs::create_directories(folder);
  for (const DamageKind& kind : kDamageKinds) {
    const DamagedFile damaged = Damaged(intact, kind.damage);
    const fs::path file = folder / (std::string(kind.name) + ".sqlite");
    WriteFileBytes(file, damaged.bytes);
    if (damaged.journal) WriteFileBytes(JournalPathOf(file), *damaged.journal);
  }
  fs::copy_file(intact, folder / "intact.sqlite", fs::copy_options::overwrite_existing);
}

std::vector<TableRow> RowsAsSqliteReadsThem(const fs::path& file, const std::string& table) {
  Connection connection(file);
  sqlite3_stmt* statement = nullptr;
  // The table names are the tests' own constants.
  const std::string sql = "SELECT rowid, * FROM " + table + " ORDER BY rowid";
  if (sqlite3_prepare_v2(connection.Get(), sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(connection.Get()));
  }
  std::vector<TableRow> rows;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    TableRow row{sqlite3_column_int64(statement, 0), {}};
    for (int column = 1; column < sqlite3_column_count(statement); ++column) {
      SqliteValue value;
      switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
          value.type = SqliteValueType::Integer;
          value.integer = sqlite3_column_int64(statement, column);
          break;
        case SQLITE_FLOAT:
          value.type = SqliteValueType::Real;
          value.real = sqlite3_column_double(statement, column);
          break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
          const bool text = sqlite3_column_type(statement, column) == SQLITE_TEXT;
          value.type = text ? SqliteValueType::Text : SqliteValueType::Blob;
          const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, column));
          value.bytes.assign(data != nullptr ? data : "",
                             static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
          break;
        }
        default:
          break;
      }
      row.values.push_back(std::move(value));
    }
    rows.push_back(std::move(row));
  }
  sqlite3_finalize(statement);
  return rows;
}

std::vector<std::uint8_t> FileBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const fs::path& file, std::span<const std::uint8_t> bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace lotto::test
