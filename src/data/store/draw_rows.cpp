// The draws of a file read through the load's SQL function, and the rows of the change log.
#include "data/store/draw_rows.h"

#include "data/store/connection.h"
#include "data/store/messages.h"

namespace lotto::store {
namespace {

using Kind = StoreError::Kind;

// Room for as many draws as the highest index announces, so that a long history is not copied
// again and again while it grows (nor held twice at its peak). A damaged index only asks for
// less or more room, never for a wrong archive; past a bound the history grows as it must.
int DrawsAnnounced(sqlite3* db) {
  constexpr sqlite3_int64 kLargestReserve = sqlite3_int64{1} << 24;
  Statement last(db, kLastIndex);
  if (!last.Prepared() || last.Step() != SQLITE_ROW ||
      sqlite3_column_type(last.Get(), 0) != SQLITE_INTEGER) {
    return 0;
  }
  const sqlite3_int64 count = sqlite3_column_int64(last.Get(), 0) + 1;
  return count > 0 && count <= kLargestReserve ? static_cast<int>(count) : 0;
}

// The row the statement stands on, each value read after its type.
DrawRow RowAt(sqlite3_stmt* select, bool dated) {
  DrawRow row;
  if (sqlite3_column_type(select, 0) == SQLITE_INTEGER) row.index = sqlite3_column_int64(select, 0);
  row.numbers = DrawAt(select, 1);
  if (dated) row.date = DateAt(select, 1 + kNumbersPerDraw);
  return row;
}

}  // namespace

RowFault CheckRow(const DrawRow& row, sqlite3_int64 expected, bool checkDate,
                  const std::optional<CivilDate>& previous) {
  if (row.index != expected) return RowFault::Missing;
  if (!IsValidDraw(row.numbers)) return RowFault::NotSixNumbers;
  if (!checkDate) return RowFault::None;
  if (!row.date || !IsValidDate(*row.date)) return RowFault::NoDate;
  if (previous && !(*previous < *row.date)) return RowFault::NotLater;
  return RowFault::None;
}

// One pass in index order through one prepared statement, so that a million draws load fast.
StoreResult<DrawHistory> ReadDraws(sqlite3* db, const FileFormat& format) {
  Statement select(db, format.readDraws);
  if (!select.Prepared()) {
    return StoreError{Kind::Damaged, {}, "it has no table of draws (" + LastMessage(db) + ")"};
  }
  DrawHistory history;
  std::vector<Draw> undated;
  const int room = DrawsAnnounced(db);
  if (format.dated) {
    history.Reserve(room);
  } else {
    undated.reserve(static_cast<std::size_t>(room));
  }
  std::optional<CivilDate> previous;
  for (sqlite3_int64 expected = 0; select.Step() == SQLITE_ROW; ++expected) {
    const DrawRow row = RowAt(select.Get(), format.dated);
    if (const RowFault fault = CheckRow(row, expected, format.dated, previous);
        fault != RowFault::None) {
      return StoreError{Kind::Damaged, {}, LoadFaultReason(fault, expected + 1)};
    }
    if (format.dated) {
      history.AppendDraw(row.numbers, *row.date);
      previous = row.date;
    } else {
      undated.push_back(row.numbers);
    }
  }
  if (select.Code() != SQLITE_DONE) return CodeError(db, select.Code());
  if (!format.dated) return DrawHistory::FromArchive(std::move(undated));
  return history;
}

StoreResult<std::vector<ChangeRecord>> ReadChangeRows(sqlite3* db, const FileFormat& format) {
  Statement select(db, format.readChanges);
  if (!select.Prepared()) {
    return StoreError{Kind::Unreadable, {}, SqliteReason(db, select.Code())};
  }
  std::vector<ChangeRecord> records;
  while (select.Step() == SQLITE_ROW) {
    sqlite3_stmt* row = select.Get();
    ChangeRecord record;
    record.drawIndex = sqlite3_column_int(row, 0);
    if (sqlite3_column_type(row, 1) != SQLITE_NULL) record.old = DrawAt(row, 1);
    record.numbers = DrawAt(row, 7);
    const auto* time = reinterpret_cast<const char*>(sqlite3_column_text(row, 13));
    record.time = time != nullptr ? time : "";
    if (format.dated) record.date = DateAt(row, 14);
    records.push_back(std::move(record));
  }
  if (select.Code() != SQLITE_DONE) {
    return StoreError{Kind::Unreadable, {}, SqliteReason(db, select.Code())};
  }
  return records;
}

}  // namespace lotto::store
