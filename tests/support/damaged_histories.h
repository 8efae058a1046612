// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saved histories written by the real store, and copies of them damaged in each way that
// recovery from the pages must survive: leaf pages scrambled, a few bytes changed, the draws
// table's root scrambled, the header or the whole first page zeroed, the file cut short, and a
// hot journal left beside a file that a write was changing. Every damage is reproducible (fixed
// seeds, pages chosen from the intact file's page map), and says which bytes it changed, so a
// test can work out from the intact file which draws lie outside the damage.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/draw_history.h"
#include "data/store/sqlite_page_reader.h"

namespace lotto::test {

// `count` draws of varied numbers (a fixed seed), dated twice a week from January 1, 1960.
DrawHistory SampleHistory(int count);

// The history saved by the store as a new file in `folder` (history.sqlite), with corrections
// of a few draws in its change log; rewritten by SQLite with pages of `pageSize` bytes when that
// is not the size the store writes. The file's path.
std::filesystem::path WriteSavedHistory(const std::filesystem::path& folder,
                                        const DrawHistory& history, std::uint32_t pageSize);

enum class Damage {
  EarlyLeafScrambled,
  MiddleLeafScrambled,
  LateLeafScrambled,
  FiveLeavesScrambled,
  SixteenBytesChanged,
  DrawsRootScrambled,
  HeaderZeroed,
  FirstPageZeroed,
  Truncated,
  HotJournal,
};

struct DamageKind {
  Damage damage;
  const char* name;  // also the file name of its fixture
};
inline constexpr DamageKind kDamageKinds[] = {
    {Damage::EarlyLeafScrambled, "early-leaf-scrambled"},
    {Damage::MiddleLeafScrambled, "middle-leaf-scrambled"},
    {Damage::LateLeafScrambled, "late-leaf-scrambled"},
    {Damage::FiveLeavesScrambled, "five-leaves-scrambled"},
    {Damage::SixteenBytesChanged, "sixteen-bytes-changed"},
    {Damage::DrawsRootScrambled, "draws-root-scrambled"},
    {Damage::HeaderZeroed, "header-zeroed"},
    {Damage::FirstPageZeroed, "first-page-zeroed"},
    {Damage::Truncated, "truncated"},
    {Damage::HotJournal, "hot-journal"},
};

struct ByteRange {
  std::size_t offset = 0;
  std::size_t size = 0;
};

struct DamagedFile {
  std::vector<std::uint8_t> bytes;
  std::optional<std::vector<std::uint8_t>> journal;  // the hot journal beside it
  std::vector<ByteRange> changed;    // the bytes changed or cut off (none for the journal)
  std::vector<std::uint32_t> pages;  // the pages changed or cut off
};

// A damaged copy of the intact saved file (the file itself is left as it is; a hot journal is
// made by a real write in a scratch copy beside it).
DamagedFile Damaged(const std::filesystem::path& intact, Damage damage);

// The draws table's leaf pages of a file, in the order of their row ids.
std::vector<std::uint32_t> DrawsLeaves(const SqlitePageReader& reader);

// The row ids of the draws whose cell lies wholly outside the changed bytes: its page header,
// its cell pointer, the cell and its overflow pages.
std::vector<std::int64_t> DrawsOutside(const SqlitePageReader& intact,
                                       std::span<const ByteRange> changed);

// Writes <name>.sqlite (and <name>.sqlite-journal) for every damage kind into `folder`.
void WriteDamagedFixtures(const std::filesystem::path& intact, const std::filesystem::path& folder);

// Each row of a table as SQLite reads it (SELECT rowid, *), in row id order: the row id and the
// values, an integer primary key's column holding the row id.
struct TableRow {
  std::int64_t rowId = 0;
  std::vector<SqliteValue> values;
  friend bool operator==(const TableRow&, const TableRow&) = default;
};
std::vector<TableRow> RowsAsSqliteReadsThem(const std::filesystem::path& file,
                                            const std::string& table);

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& file);
void WriteFileBytes(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

}  // namespace lotto::test
