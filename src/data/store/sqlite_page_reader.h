// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a SQLite database file from its pages alone, for recovering what a damaged file still
// holds: no part of it is trusted before it is checked, and nothing here needs the file to be
// readable as a whole. It reads the database header (or, when that is unreadable, finds the page
// size from the pages themselves), classifies every page (b-tree pages interior and leaf,
// overflow and freelist pages, pages that cannot be read and why), follows the b-trees from the
// roots the schema names, and decodes every leaf cell of every table b-tree page: its row id and
// its record's values, following overflow chains. A cell is decoded whether or not its page is
// reachable from a root, so rows survive a lost root or interior page.
//
// It works on the file's bytes in memory and never calls the operating system: the caller reads
// the file (and plays back a journal beside it first, see hot_journal.h). It does not know what
// a row means; row_salvage.h picks one table's rows and judges them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lotto {

inline constexpr std::uint32_t kSqliteMinPageSize = 512;
inline constexpr std::uint32_t kSqliteMaxPageSize = 65536;
inline constexpr std::size_t kSqliteHeaderSize = 100;

// The fields of the 100-byte database header that reading the pages needs.
struct SqliteHeader {
  bool readable = false;  // the magic string and the fields that fix the page layout are sound
  std::string problem;    // why not, when not
  std::uint32_t pageSize = 0;
  std::uint8_t reservedBytes = 0;  // unused bytes at the end of every page
  // The database's size in pages as the header gives it; 0 when the header does not vouch for
  // it (its valid-for counter differs from the change counter).
  std::uint32_t pageCount = 0;
  std::uint32_t firstFreelistTrunk = 0;
  std::uint32_t freelistPages = 0;
  std::uint32_t largestRootPage = 0;  // not 0 in a file with pointer-map pages (auto-vacuum)
  std::uint32_t textEncoding = 1;     // 1 UTF-8, 2 UTF-16le, 3 UTF-16be
  std::int32_t userVersion = 0;
  std::int32_t applicationId = 0;
};

// Reads the header at the start of `file` (shorter than 100 bytes: not readable).
SqliteHeader ReadSqliteHeader(std::span<const std::uint8_t> file);

enum class SqliteValueType : std::uint8_t { Null, Integer, Real, Text, Blob };

// One value of a record. Text is kept as stored, in the file's text encoding.
struct SqliteValue {
  SqliteValueType type = SqliteValueType::Null;
  std::int64_t integer = 0;
  double real = 0;
  std::string bytes;  // text or blob
  friend bool operator==(const SqliteValue&, const SqliteValue&) = default;
};

// The big-endian variable-length integer at the start of `bytes` (1 to 9 bytes): its value and
// its length, or nothing when `bytes` ends inside it.
struct Varint {
  std::uint64_t value = 0;
  std::size_t length = 0;
};
std::optional<Varint> ReadVarint(std::span<const std::uint8_t> bytes);

// The values of a record (its header of serial types, then its body), or why it is not one: the
// header and the body must use the payload exactly.
struct DecodedRecord {
  std::vector<SqliteValue> values;
  std::string problem;
};
DecodedRecord DecodeRecord(std::span<const std::uint8_t> payload);

enum class PageKind : std::uint8_t {
  TableInterior,
  TableLeaf,
  IndexInterior,
  IndexLeaf,
  Overflow,       // part of the overflow chain of a cell that decodes
  FreelistTrunk,  // on the header's freelist
  FreelistLeaf,
  PointerMap,  // an auto-vacuum file's map of page parents
  Unreadable,  // none of the above: `problem` says what is wrong with it
  Missing,     // past the end of the file, which the header or a parent says it reaches
};

// Rows r with above < r <= upTo, as the interior page above a page tells them; a bound is
// missing at either end of the table.
struct RowIdBounds {
  std::optional<std::int64_t> above;
  std::optional<std::int64_t> upTo;
};

struct PageInfo {
  PageKind kind = PageKind::Unreadable;
  std::string problem;            // for Unreadable and Missing, and a damaged freeblock chain
  bool onFreelist = false;        // a leaf of the freelist that still holds a b-tree page
  std::uint32_t tree = 0;         // the root, named by the schema, whose b-tree reaches this page
  std::uint32_t parent = 0;       // an interior page that points to it, when one decodes
  RowIdBounds rows;               // the row ids the parent says the page holds
  std::uint16_t cellCount = 0;    // b-tree pages
  std::uint32_t unusedBytes = 0;  // b-tree pages: the free space, freeblocks and fragments too
  struct Freeblock {
    std::uint16_t offset = 0;
    std::uint16_t size = 0;
  };
  std::vector<Freeblock> freeblocks;  // b-tree pages: the chain of free space, in page order
};

// One row of the schema table (sqlite_master) that decodes.
struct SchemaEntry {
  std::string type;  // "table", "index", ...
  std::string name;
  std::string tableName;
  std::uint32_t rootPage = 0;
  std::string sql;
};

struct CellPlace {
  std::uint32_t page = 0;
  std::uint16_t cell = 0;  // index in the page's cell pointer array
  friend bool operator==(const CellPlace&, const CellPlace&) = default;
};

// One cell of a table leaf page: its row id and values when it decodes, else why not.
struct LeafCell {
  CellPlace place;
  std::uint16_t offset = 0;  // where the cell starts in its page
  std::uint16_t size = 0;    // its bytes in the page (the overflow pages not counted)
  std::vector<std::uint32_t> overflowPages;
  std::int64_t rowId = 0;
  std::vector<SqliteValue> values;
  std::string problem;  // empty when the cell decodes
  bool Decoded() const { return problem.empty(); }
};

class SqlitePageReader {
 public:
  // Takes the whole file's bytes; every check runs here, so the reader is ready when built.
  explicit SqlitePageReader(std::vector<std::uint8_t> file);

  const SqliteHeader& Header() const { return header_; }
  std::uint32_t PageSize() const { return pageSize_; }
  // The page size was found from the pages, the header being unreadable.
  bool PageSizeFound() const { return pageSizeFound_; }
  // Pages 1 to PageCount(): the file's pages, the last one perhaps cut short, and any after it
  // that the header says the database has.
  std::uint32_t PageCount() const { return static_cast<std::uint32_t>(pages_.size()); }
  // Pages wholly in the file.
  std::uint32_t PagesInFile() const { return pagesInFile_; }
  const PageInfo& Page(std::uint32_t number) const { return pages_[number - 1]; }

  // The schema's rows that decode (none when page 1 or the schema's b-tree is unreadable).
  const std::vector<SchemaEntry>& Schema() const { return schema_; }
  // The root page of the table of that name (ASCII case ignored), when the schema names it.
  std::optional<std::uint32_t> RootOf(std::string_view table) const;

  // Every cell of every table leaf page, in page order, decoded or not; the values are those
  // the record stores (an integer primary key stays NULL).
  void ForEachLeafCell(const std::function<void(const LeafCell&)>& visit) const;
  // The cell at a place, when the place is a cell of a table leaf page.
  std::optional<LeafCell> CellAt(CellPlace place) const;

 private:
  void ClassifyPages();
  void MarkFreelist();
  void MarkPointerMaps();
  void MarkOverflowChains();
  void WalkTree(std::uint32_t root);
  void LinkOrphanChildren();
  void ReadSchema();
  void VisitPageCells(std::uint32_t page, const std::function<void(const LeafCell&)>& visit) const;
  std::span<const std::uint8_t> PageBytes(std::uint32_t number) const;
  std::uint32_t UsableSize() const { return pageSize_ - header_.reservedBytes; }
  LeafCell DecodeLeafCell(std::uint32_t page, std::uint16_t index) const;
  LeafCell IndexCellChain(std::uint32_t page, std::uint16_t index) const;
  std::string ReadOverflow(std::uint32_t first, std::uint64_t remaining, LeafCell& cell,
                           std::vector<std::uint8_t>& payload) const;
  std::vector<std::pair<std::uint32_t, RowIdBounds>> ChildrenOf(std::uint32_t page) const;

  std::vector<std::uint8_t> file_;
  SqliteHeader header_;
  std::uint32_t pageSize_ = 0;
  bool pageSizeFound_ = false;
  std::uint32_t pagesInFile_ = 0;
  std::vector<PageInfo> pages_;
  std::vector<SchemaEntry> schema_;
};

}  // namespace lotto
