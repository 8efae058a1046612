// SPDX-License-Identifier: GPL-3.0-or-later
// The salvage of one table's rows from the cells the page reader decodes.
#include "data/store/row_salvage.h"

#include <algorithm>
#include <tuple>

namespace lotto {
namespace {

std::string TypeName(SqliteValueType type) {
  switch (type) {
    case SqliteValueType::Null:
      return "NULL";
    case SqliteValueType::Integer:
      return "an integer";
    case SqliteValueType::Real:
      return "a real number";
    case SqliteValueType::Text:
      return "text";
    case SqliteValueType::Blob:
      return "a blob";
  }
  return "a value";
}

// Why the record's values are not a row of the table's shape, or nothing.
std::optional<std::string> ShapeProblem(const TableShape& shape, const RowValues& values) {
  const std::size_t columns = shape.columns.size();
  if (values.size() > columns) {
    return "its record holds " + std::to_string(values.size()) + " values, the table " +
           std::to_string(columns) + " columns";
  }
  for (std::size_t i = 0; i < columns; ++i) {
    const ColumnRule& column = shape.columns[i];
    const SqliteValueType type = i < values.size() ? values[i].type : SqliteValueType::Null;
    if (i == shape.rowIdColumn) {
      if (type != SqliteValueType::Null) {
        return "its column " + column.name + " holds " + TypeName(type) +
               ", where the row id is kept as NULL";
      }
    } else if (!column.Allows(type)) {
      if (i >= values.size()) {
        return "its record holds " + std::to_string(values.size()) + " values, and " + column.name +
               " may not be NULL";
      }
      return "its column " + column.name + " holds " + TypeName(type);
    }
  }
  return std::nullopt;
}

RowValues Shaped(const TableShape& shape, std::int64_t rowId, RowValues values) {
  values.resize(shape.columns.size());
  if (shape.rowIdColumn) {
    SqliteValue& key = values[*shape.rowIdColumn];
    key.type = SqliteValueType::Integer;
    key.integer = rowId;
  }
  return values;
}

struct Found {
  std::int64_t rowId = 0;
  CellPlace place;
  bool reachable = false;
  bool onFreelist = false;
};

SalvageLoss CellLoss(const LeafCell& cell, std::string reason) {
  SalvageLoss loss;
  loss.kind = SalvageLoss::Kind::Cell;
  loss.firstPage = loss.lastPage = cell.place.page;
  loss.cell = cell.place.cell;
  if (cell.size != 0) loss.rowId = cell.rowId;
  loss.reason = std::move(reason);
  return loss;
}

// The cells of the table, page by page: the rows the check takes, and the losses. A cell that
// is not of the table's shape is a loss only on a page of the table: one its root reaches, or
// one where another cell has the table's shape.
class CellCollector {
 public:
  CellCollector(const SqlitePageReader& reader, const TableShape& shape, const RowCheck& check,
                std::optional<std::uint32_t> root)
      : reader_(reader), shape_(shape), check_(check), root_(root) {}

  void Visit(const LeafCell& cell) {
    if (cell.place.page != page_) EndPage(cell.place.page);
    const PageInfo& info = reader_.Page(page_);
    if (info.tree != 0 && info.tree != root_) return;
    if (!cell.Decoded()) {
      pending_.push_back(CellLoss(cell, cell.problem));
      return;
    }
    if (auto problem = ShapeProblem(shape_, cell.values)) {
      misshapen_.push_back(CellLoss(cell, *problem));
      return;
    }
    ++matched_;
    const RowValues values = Shaped(shape_, cell.rowId, cell.values);
    if (auto refused = check_ ? check_(cell.rowId, values) : std::nullopt) {
      losses.push_back(CellLoss(cell, *refused));
      return;
    }
    found.push_back({cell.rowId, cell.place, root_ && info.tree == *root_, info.onFreelist});
  }

  void EndPage(std::uint32_t next) {
    if (page_ != 0) {
      const bool ours = matched_ > 0 || (root_ && reader_.Page(page_).tree == *root_);
      losses.insert(losses.end(), pending_.begin(), pending_.end());
      if (ours) losses.insert(losses.end(), misshapen_.begin(), misshapen_.end());
    }
    page_ = next;
    matched_ = 0;
    pending_.clear();
    misshapen_.clear();
  }

  std::vector<Found> found;
  std::vector<SalvageLoss> losses;

 private:
  const SqlitePageReader& reader_;
  const TableShape& shape_;
  const RowCheck& check_;
  std::optional<std::uint32_t> root_;
  std::uint32_t page_ = 0;
  std::size_t matched_ = 0;
  std::vector<SalvageLoss> pending_;    // cells of this page that do not decode
  std::vector<SalvageLoss> misshapen_;  // cells of this page of another shape
};

// The pages that could not be read and may have held the table's rows: those its b-tree
// reaches and those no b-tree reaches, and the first page. A run of pages past the end of the file
// is one loss.
std::vector<SalvageLoss> PageLosses(const SqlitePageReader& reader,
                                    std::optional<std::uint32_t> root) {
  std::vector<SalvageLoss> losses;
  bool inMissingRun = false;
  for (std::uint32_t number = 1; number <= reader.PageCount(); ++number) {
    const PageInfo& info = reader.Page(number);
    const bool lost = info.kind == PageKind::Unreadable || info.kind == PageKind::Missing;
    const bool missing = info.kind == PageKind::Missing;
    // The first page holds the schema, which every table's rows are found by.
    if (!lost || (info.tree != 0 && info.tree != root && number != 1)) {
      inMissingRun = false;
      continue;
    }
    if (missing && inMissingRun) {
      SalvageLoss& run = losses.back();
      run.lastPage = number;
      // The run held the rows its pages held, as far as every page's bound is known.
      RowIdBounds& rows = run.rows;
      rows.above = rows.above && info.rows.above
                       ? std::optional(std::min(*rows.above, *info.rows.above))
                       : std::nullopt;
      rows.upTo = rows.upTo && info.rows.upTo ? std::optional(std::max(*rows.upTo, *info.rows.upTo))
                                              : std::nullopt;
      continue;
    }
    inMissingRun = missing;
    SalvageLoss loss;
    loss.firstPage = loss.lastPage = number;
    loss.rows = info.rows;
    loss.reason = missing ? "past the end of the file, which ends after page " +
                                std::to_string(reader.PagesInFile())
                          : info.problem;
    if (number == root) loss.reason += "; it is the root of the table";
    if (number == 1) loss.reason += "; it is the first page, which holds the schema";
    losses.push_back(std::move(loss));
  }
  return losses;
}

RowValues CandidateValues(const SqlitePageReader& reader, const TableShape& shape,
                          const Found& found) {
  const auto cell = reader.CellAt(found.place);
  return Shaped(shape, found.rowId, cell ? cell->values : RowValues{});
}

// One row id's cells: the row kept, and the conflict when their values differ.
void Resolve(const SqlitePageReader& reader, const TableShape& shape, const RowTieBreak& tieBreak,
             std::span<const Found> cells, SalvageResult& result) {
  std::vector<const Found*> distinct;
  std::vector<RowCandidate> candidates;
  for (const Found& cell : cells) {
    RowValues values = CandidateValues(reader, shape, cell);
    const auto same = std::find_if(candidates.begin(), candidates.end(),
                                   [&](const RowCandidate& c) { return c.values == values; });
    if (same == candidates.end()) {
      distinct.push_back(&cell);
      candidates.push_back({cell.place, cell.onFreelist, std::move(values)});
    } else if (cell.reachable) {
      distinct[static_cast<std::size_t>(same - candidates.begin())] = &cell;
      same->place = cell.place;
    }
  }
  const auto keep = [&](std::size_t index) {
    result.rows.push_back(
        {cells.front().rowId, distinct[index]->place, distinct[index]->reachable});
  };
  if (distinct.size() == 1) return keep(0);
  RowConflict conflict;
  conflict.rowId = cells.front().rowId;
  for (const RowCandidate& candidate : candidates) conflict.cells.push_back(candidate.place);
  const auto reachable = std::count_if(distinct.begin(), distinct.end(),
                                       [](const Found* cell) { return cell->reachable; });
  std::optional<std::size_t> chosen;
  if (reachable == 1) {
    chosen = static_cast<std::size_t>(
        std::find_if(distinct.begin(), distinct.end(), [](auto* cell) { return cell->reachable; }) -
        distinct.begin());
    conflict.decision = RowConflict::Decision::Reachable;
  } else if (tieBreak) {
    chosen = tieBreak(conflict.rowId, candidates);
    if (chosen && *chosen >= candidates.size()) chosen.reset();
    if (chosen) conflict.decision = RowConflict::Decision::TieBreak;
  }
  if (chosen) {
    conflict.kept = candidates[*chosen].place;
    keep(*chosen);
  }
  result.conflicts.push_back(std::move(conflict));
}

std::string RowsText(const RowIdBounds& rows) {
  if (rows.above && rows.upTo) {
    return " (row ids " + std::to_string(*rows.above + 1) + " to " + std::to_string(*rows.upTo) +
           ")";
  }
  if (rows.upTo) return " (row ids up to " + std::to_string(*rows.upTo) + ")";
  if (rows.above) return " (row ids from " + std::to_string(*rows.above + 1) + ")";
  return "";
}

std::string PlaceText(CellPlace place) {
  return "page " + std::to_string(place.page) + ", cell " + std::to_string(place.cell);
}

}  // namespace

bool ColumnRule::Allows(SqliteValueType type) const {
  return std::find(allowed.begin(), allowed.end(), type) != allowed.end();
}

SalvageResult SalvageRows(const SqlitePageReader& reader, const TableShape& shape,
                          const RowCheck& check, const RowTieBreak& tieBreak) {
  SalvageResult result;
  result.root = reader.RootOf(shape.table);
  CellCollector collector(reader, shape, check, result.root);
  reader.ForEachLeafCell([&](const LeafCell& cell) { collector.Visit(cell); });
  collector.EndPage(0);

  std::vector<Found>& found = collector.found;
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    return std::tie(a.rowId, a.place.page, a.place.cell) <
           std::tie(b.rowId, b.place.page, b.place.cell);
  });
  for (std::size_t first = 0; first < found.size();) {
    std::size_t end = first + 1;
    while (end < found.size() && found[end].rowId == found[first].rowId) ++end;
    Resolve(reader, shape, tieBreak, std::span(found).subspan(first, end - first), result);
    first = end;
  }

  result.losses = PageLosses(reader, result.root);
  result.losses.insert(result.losses.end(), collector.losses.begin(), collector.losses.end());
  std::stable_sort(result.losses.begin(), result.losses.end(),
                   [](const SalvageLoss& a, const SalvageLoss& b) {
                     return std::tie(a.firstPage, a.cell) < std::tie(b.firstPage, b.cell);
                   });
  return result;
}

RowValues ValuesOf(const SqlitePageReader& reader, const TableShape& shape,
                   const SalvagedRow& row) {
  return CandidateValues(reader, shape, {row.rowId, row.place, row.reachable, false});
}

std::string DescribeLoss(const SalvageLoss& loss) {
  switch (loss.kind) {
    case SalvageLoss::Kind::Pages:
      if (loss.firstPage != loss.lastPage) {
        return "pages " + std::to_string(loss.firstPage) + " to " + std::to_string(loss.lastPage) +
               ": " + loss.reason + RowsText(loss.rows);
      }
      return "page " + std::to_string(loss.firstPage) + ": " + loss.reason + RowsText(loss.rows);
    case SalvageLoss::Kind::Cell:
      return PlaceText({loss.firstPage, loss.cell.value_or(0)}) +
             (loss.rowId ? " (row id " + std::to_string(*loss.rowId) + ")" : "") + ": " +
             loss.reason;
  }
  return loss.reason;
}

std::string DescribeConflict(const RowConflict& conflict) {
  std::string text = "row id " + std::to_string(conflict.rowId) + " is held differently by ";
  for (std::size_t i = 0; i < conflict.cells.size(); ++i) {
    if (i > 0) text += i + 1 == conflict.cells.size() ? " and " : ", ";
    text += PlaceText(conflict.cells[i]);
  }
  switch (conflict.decision) {
    case RowConflict::Decision::Reachable:
      return text + "; kept " + PlaceText(*conflict.kept) + ", which the table's b-tree reaches";
    case RowConflict::Decision::TieBreak:
      return text + "; kept " + PlaceText(*conflict.kept);
    case RowConflict::Decision::Undecided:
      return text + "; none could be chosen, so the row is left out";
  }
  return text;
}

}  // namespace lotto
