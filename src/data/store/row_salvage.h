// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Collects the rows of one table from the pages of a damaged SQLite file (see
// sqlite_page_reader.h): every table leaf cell that decodes with the table's shape (the count of
// its columns and the types each may hold) and that the caller's check accepts, one row for each
// row id. Where cells hold different values for one row id, the cell that the table's b-tree
// reaches from its root wins; otherwise the caller's tie-break decides. Each such conflict is
// listed, and so is every loss, with where and why: pages that could not be read (with the row
// ids they held, where the page above them tells), cells that did not decode, cells that were
// not rows of the table, rows the check refused.
//
// It knows no particular table: the shape and the checks come from the caller, so a table that
// gains columns needs only a longer shape. Cells on pages that another table's b-tree reaches
// are that table's and are passed over; so are cells of another shape on pages where no cell
// has this table's shape.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/store/sqlite_page_reader.h"

namespace lotto {

struct ColumnRule {
  std::string name;
  std::vector<SqliteValueType> allowed;  // the types the column may hold
  bool Allows(SqliteValueType type) const;
};

struct TableShape {
  std::string table;  // its name in the schema, which gives the root of its b-tree
  std::vector<ColumnRule> columns;
  // The column that is the table's integer primary key: the record stores NULL there and the
  // cell's row id is the value. The rows given to the check hold the row id in it.
  std::optional<std::size_t> rowIdColumn;
};
// A record shorter than the shape is a row written before columns were added at the end: it is
// taken when every missing column allows NULL, and those columns read as NULL.

using RowValues = std::vector<SqliteValue>;

// Why a row of the table's shape is not a row to keep, or nothing when it is.
using RowCheck =
    std::function<std::optional<std::string>(std::int64_t rowId, const RowValues& values)>;

struct RowCandidate {
  CellPlace place;
  bool onFreelist = false;
  RowValues values;
};
// Which of the cells, holding different values for one row id, holds the row (an index into
// `candidates`), or nothing when it cannot tell.
using RowTieBreak = std::function<std::optional<std::size_t>(
    std::int64_t rowId, const std::vector<RowCandidate>& candidates)>;

struct SalvagedRow {
  std::int64_t rowId = 0;
  CellPlace place;
  bool reachable = false;  // its page hangs from the table's root
};

struct RowConflict {
  enum class Decision {
    Reachable,  // the one cell that the table's b-tree reaches
    TieBreak,   // the caller's tie-break chose
    Undecided,  // nothing chose: the row is left out
  };
  std::int64_t rowId = 0;
  std::vector<CellPlace> cells;  // one of each different value, in page order
  std::optional<CellPlace> kept;
  Decision decision = Decision::Undecided;
};

struct SalvageLoss {
  enum class Kind { Pages, Cell };
  Kind kind = Kind::Pages;
  std::uint32_t firstPage = 0;
  std::uint32_t lastPage = 0;         // the same as firstPage but for a run of missing pages
  std::optional<std::uint16_t> cell;  // Cell: its index in the page
  std::optional<std::int64_t> rowId;  // Cell: the row id it holds, when it has one
  RowIdBounds rows;                   // Pages: the row ids held, as far as the page above tells
  std::string reason;
};

struct SalvageResult {
  std::optional<std::uint32_t> root;  // the table's root page, when the schema names it
  std::vector<SalvagedRow> rows;      // ascending row id
  std::vector<RowConflict> conflicts;
  std::vector<SalvageLoss> losses;  // in page order
};

// The table's rows, its conflicts and its losses. Without a tie-break, a conflict the b-tree
// does not decide leaves its row out.
SalvageResult SalvageRows(const SqlitePageReader& reader, const TableShape& shape,
                          const RowCheck& check, const RowTieBreak& tieBreak = {});

// The values of a salvaged row, the row id in the integer primary key's column.
RowValues ValuesOf(const SqlitePageReader& reader, const TableShape& shape, const SalvagedRow& row);

// One line for the user: "page 60: its first byte, 0x9c, is no b-tree page type (row ids 1201
// to 1221)", "page 40, cell 3 (row id 812): its record holds 16 values, the table 8 columns".
std::string DescribeLoss(const SalvageLoss& loss);
std::string DescribeConflict(const RowConflict& conflict);

}  // namespace lotto
