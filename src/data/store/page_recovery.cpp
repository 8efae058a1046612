// SPDX-License-Identifier: GPL-3.0-or-later
// RecoverFromPages: the draws of a damaged history from its pages.
#include "data/store/page_recovery.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "data/draw_calendar.h"
#include "data/store/file_format.h"
#include "data/store/hot_journal.h"
#include "data/store/row_salvage.h"
#include "data/store/sqlite_page_reader.h"

namespace lotto::store {
namespace {

using Type = SqliteValueType;

ColumnRule Column(std::string name, std::vector<Type> allowed) {
  return ColumnRule{std::move(name), std::move(allowed)};
}

// The draws table of every format this program wrote: the index is the row id, and a column a
// format added later reads as NULL in an older file's rows (the first format kept no date, the
// first two no bonus number, extra digit or draw number).
TableShape DrawsShape() {
  TableShape shape{"draws", {Column("draw_index", {Type::Null})}, 0};
  for (const char* name : {"n1", "n2", "n3", "n4", "n5", "n6"}) {
    shape.columns.push_back(Column(name, {Type::Integer}));
  }
  for (const char* name : {"draw_date", "bonus", "extra", "draw_number"}) {
    shape.columns.push_back(Column(name, {Type::Integer, Type::Null}));
  }
  return shape;
}

TableShape ChangeLogShape() {
  TableShape shape{
      "change_log", {Column("change_id", {Type::Null}), Column("draw_index", {Type::Integer})}, 0};
  for (const char* name : {"old_n1", "old_n2", "old_n3", "old_n4", "old_n5", "old_n6"}) {
    shape.columns.push_back(Column(name, {Type::Integer, Type::Null}));
  }
  for (const char* name : {"new_n1", "new_n2", "new_n3", "new_n4", "new_n5", "new_n6"}) {
    shape.columns.push_back(Column(name, {Type::Integer}));
  }
  shape.columns.push_back(Column("changed_at", {Type::Text}));
  for (const char* name : {"draw_date", "old_bonus", "old_extra", "old_draw_number", "new_bonus",
                           "new_extra", "new_draw_number"}) {
    shape.columns.push_back(Column(name, {Type::Integer, Type::Null}));
  }
  return shape;
}

constexpr std::size_t kFirstNumber = 1;  // in the draws' and the change log's new numbers: 1, 8
constexpr std::size_t kDateColumn = 7;
constexpr std::size_t kFirstExtrasColumn = 8;  // bonus, extra, draw_number
constexpr std::size_t kChangeDrawIndex = 1;
constexpr std::size_t kFirstNewNumber = 8;

std::optional<Draw> DrawIn(const RowValues& values, std::size_t first) {
  Draw draw{};
  for (std::size_t j = 0; j < draw.size(); ++j) {
    const SqliteValue& value = values[first + j];
    if (value.type != Type::Integer || value.integer < 1 || value.integer > kHighestNumber) {
      return std::nullopt;
    }
    draw[j] = static_cast<std::uint8_t>(value.integer);
  }
  if (!IsValidDraw(draw)) return std::nullopt;
  return draw;
}

// The draw's date, or the schedule's for a row of a file without dates; nothing for a value
// that is no date.
std::optional<CivilDate> DateIn(const RowValues& values, std::int64_t index) {
  const SqliteValue& value = values[kDateColumn];
  if (value.type == Type::Null) {
    return DateFromDayNumber(ScheduleDayNumberOf(
        static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(index, 0), 1'000'000'000))));
  }
  return DateFrom(SQLITE_INTEGER, value.integer);
}

// The bonus number, extra digit and draw number, as the loader reads them.
ExtrasRead ExtrasIn(const RowValues& values, const Draw& numbers) {
  int types[kExtrasColumns];
  sqlite3_int64 integers[kExtrasColumns];
  for (int j = 0; j < kExtrasColumns; ++j) {
    const SqliteValue& value = values[kFirstExtrasColumn + static_cast<std::size_t>(j)];
    types[j] = value.type == Type::Null      ? SQLITE_NULL
               : value.type == Type::Integer ? SQLITE_INTEGER
                                             : SQLITE_BLOB;
    integers[j] = value.integer;
  }
  return ExtrasFrom(numbers, types, integers);
}

std::optional<std::string> DrawProblem(std::int64_t rowId, const RowValues& values) {
  if (rowId < 0) return "its index " + std::to_string(rowId) + " is below 0";
  const std::optional<Draw> numbers = DrawIn(values, kFirstNumber);
  if (!numbers) return std::string("it holds no six different numbers 1 to 49");
  if (!DateIn(values, rowId)) return std::string("it holds no date");
  const ExtrasRead extras = ExtrasIn(values, *numbers);
  if (!extras.bonusFits) return std::string("its bonus number is none a draw can have");
  if (!extras.extraFits) return std::string("its extra digit is not 0 to 9");
  if (!extras.drawNumberFits) return std::string("its draw number is below 1 or too large");
  return std::nullopt;
}

// The numbers each draw was last given in the change log, by draw index: where two cells hold
// one draw, the one that agrees with the latest change is the draw.
std::map<std::int64_t, Draw> LatestChanges(const SqlitePageReader& reader) {
  const TableShape shape = ChangeLogShape();
  const auto check = [](std::int64_t, const RowValues& values) -> std::optional<std::string> {
    if (values[kChangeDrawIndex].type != Type::Integer) return std::string("no draw index");
    if (!DrawIn(values, kFirstNewNumber)) return std::string("no numbers");
    return std::nullopt;
  };
  std::map<std::int64_t, Draw> latest;
  // Rows come by ascending change id: a later change of a draw replaces an earlier one.
  for (const SalvagedRow& row : SalvageRows(reader, shape, check).rows) {
    const RowValues values = ValuesOf(reader, shape, row);
    latest[values[kChangeDrawIndex].integer] = *DrawIn(values, kFirstNewNumber);
  }
  return latest;
}

bool SameNumbers(Draw a, Draw b) {
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

RowTieBreak ByLatestChange(const std::map<std::int64_t, Draw>& latest) {
  return [&latest](std::int64_t rowId,
                   const std::vector<RowCandidate>& candidates) -> std::optional<std::size_t> {
    const auto change = latest.find(rowId);
    if (change == latest.end()) return std::nullopt;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
      const std::optional<Draw> numbers = DrawIn(candidates[i].values, kFirstNumber);
      if (numbers && SameNumbers(*numbers, change->second)) return i;
    }
    return std::nullopt;
  };
}

std::string Run(std::int64_t first, std::int64_t last) {
  return first == last ? "draw " + std::to_string(first)
                       : "draws " + std::to_string(first) + " to " + std::to_string(last);
}

struct FoundDraw {
  std::int64_t index = 0;
  CivilDate date;
  Draw numbers{};
  DrawExtras extras{};
};

// The most draws, in index order, whose dates never fall back (a longest such run, found by
// patience sorting): a cell whose date a fault changed into another valid one would otherwise
// put its draw in the wrong place. The others are told apart.
std::vector<FoundDraw> InDateOrder(const std::vector<FoundDraw>& byIndex,
                                   std::vector<std::string>& notes) {
  std::vector<std::size_t> tails;  // for each length, the found draw that ends the best run
  std::vector<std::size_t> before(byIndex.size(), byIndex.size());
  for (std::size_t i = 0; i < byIndex.size(); ++i) {
    const auto at = std::upper_bound(
        tails.begin(), tails.end(), byIndex[i].date,
        [&byIndex](const CivilDate& date, std::size_t tail) { return date < byIndex[tail].date; });
    if (at != tails.begin()) before[i] = *(at - 1);
    if (at == tails.end()) {
      tails.push_back(i);
    } else {
      *at = i;
    }
  }
  std::vector<bool> kept(byIndex.size(), false);
  for (std::size_t i = tails.empty() ? byIndex.size() : tails.back(); i < byIndex.size();
       i = before[i]) {
    kept[i] = true;
  }
  std::vector<FoundDraw> ordered;
  for (std::size_t i = 0; i < byIndex.size(); ++i) {
    if (kept[i]) {
      ordered.push_back(byIndex[i]);
    } else {
      notes.push_back("draw " + std::to_string(byIndex[i].index) + " of the file is dated " +
                      DrawDateText(byIndex[i].date) + ", out of order with the draws around it");
    }
  }
  return ordered;
}

// The runs of indices missing between the draws recovered, with the dates on either side; the
// draws told apart already (refused, or out of order) are not missing.
void NoteMissingRuns(const std::vector<FoundDraw>& ordered, const std::set<std::int64_t>& told,
                     std::vector<std::string>& notes) {
  std::int64_t expected = 0;
  std::optional<CivilDate> before;
  for (const FoundDraw& draw : ordered) {
    std::int64_t first = expected;
    while (first < draw.index) {
      while (first < draw.index && told.count(first) != 0) ++first;
      std::int64_t last = first;
      while (last + 1 < draw.index && told.count(last + 1) == 0) ++last;
      if (first >= draw.index) break;
      notes.push_back(Run(first, last) + " of the file " + (first == last ? "is" : "are") +
                      " not in its readable pages (" +
                      (before ? "between " + DrawDateText(*before) + " and " : "before ") +
                      DrawDateText(draw.date) + ")");
      first = last + 1;
    }
    expected = draw.index + 1;
    before = draw.date;
  }
}

}  // namespace

PageRecovery RecoverFromPages(std::vector<std::uint8_t> file,
                              std::span<const std::uint8_t> journal) {
  PageRecovery recovery;
  PlayedBackFile played = PlayBackJournal(std::move(file), journal);
  recovery.journalPlayedBack = played.playback.hot;
  for (const std::string& note : played.playback.notes) recovery.notes.push_back(note);
  const SqlitePageReader reader(std::move(played.file));
  const std::map<std::int64_t, Draw> latest = LatestChanges(reader);
  const TableShape shape = DrawsShape();
  const SalvageResult salvaged = SalvageRows(reader, shape, &DrawProblem, ByLatestChange(latest));
  std::vector<FoundDraw> byIndex;
  for (const SalvagedRow& row : salvaged.rows) {
    const RowValues values = ValuesOf(reader, shape, row);
    const Draw numbers = *DrawIn(values, kFirstNumber);
    byIndex.push_back(
        {row.rowId, *DateIn(values, row.rowId), numbers, ExtrasIn(values, numbers).extras});
  }
  std::vector<std::string> outOfOrder;
  const std::vector<FoundDraw> ordered = InDateOrder(byIndex, outOfOrder);
  std::set<std::int64_t> told;
  for (const FoundDraw& draw : byIndex) told.insert(draw.index);
  for (const SalvageLoss& loss : salvaged.losses) {
    if (loss.kind == SalvageLoss::Kind::Cell && loss.rowId) told.insert(*loss.rowId);
  }
  for (const FoundDraw& draw : ordered) told.erase(draw.index);
  NoteMissingRuns(ordered, told, recovery.notes);
  recovery.notes.insert(recovery.notes.end(), outOfOrder.begin(), outOfOrder.end());
  for (const SalvageLoss& loss : salvaged.losses) recovery.notes.push_back(DescribeLoss(loss));
  for (const RowConflict& conflict : salvaged.conflicts) {
    recovery.notes.push_back(DescribeConflict(conflict));
  }
  for (const FoundDraw& draw : ordered) {
    recovery.draws.push_back({draw.date, draw.numbers, draw.extras});
    recovery.index.push_back(draw.index);
  }
  return recovery;
}

}  // namespace lotto::store
