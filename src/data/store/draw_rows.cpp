// SPDX-License-Identifier: GPL-3.0-or-later
// The draws of a file read through the load's SQL function, and the rows of the change log.
#include "data/store/draw_rows.h"

#include <exception>
#include <limits>
#include <string_view>

#include "data/games.h"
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

// The values a row's function call receives, each read after its type.
DrawRow RowOf(sqlite3_value** values, const FileFormat& format) {
  DrawRow row;
  if (sqlite3_value_type(values[0]) == SQLITE_INTEGER) row.index = sqlite3_value_int64(values[0]);
  for (int j = 0; j < kNumbersPerDraw; ++j) {
    sqlite3_value* value = values[1 + j];
    const int type = sqlite3_value_type(value);
    row.numbers[j] = static_cast<std::uint8_t>(NumberFrom(type, sqlite3_value_int64(value)));
  }
  if (format.dated) {
    sqlite3_value* value = values[1 + kNumbersPerDraw];
    const int type = sqlite3_value_type(value);
    row.date = DateFrom(type, sqlite3_value_int64(value));
  }
  if (format.whole) {
    int types[kExtrasColumns];
    sqlite3_int64 extras[kExtrasColumns];
    for (int j = 0; j < kExtrasColumns; ++j) {
      sqlite3_value* value = values[2 + kNumbersPerDraw + j];
      types[j] = sqlite3_value_type(value);
      extras[j] = types[j] == SQLITE_NULL ? 0 : sqlite3_value_int64(value);
    }
    row.extras = ExtrasFrom(row.numbers, types, extras);
  }
  return row;
}

// The draws as the load's function takes them, row after row, until the first faulty one.
class DrawTaker {
 public:
  explicit DrawTaker(const FileFormat& format) : format_(format), dated_(format.dated) {}

  // The SQL function: one call a row, its arguments the row's values.
  static void Take(sqlite3_context* context, int, sqlite3_value** values) {
    auto* taker = static_cast<DrawTaker*>(sqlite3_user_data(context));
    if (taker->Stopped()) return;
    try {
      taker->Add(RowOf(values, taker->format_));
    } catch (...) {
      // Nothing may be thrown through SQLite: the statement stops and the caller throws it.
      taker->thrown_ = std::current_exception();
      sqlite3_result_error(context, "the draws could not be taken", -1);
    }
  }

  void Reserve(int room) {
    if (dated_) {
      history_.Reserve(room);
    } else {
      undated_.reserve(static_cast<std::size_t>(room));
    }
  }
  bool Stopped() const { return fault_ != RowFault::None || thrown_ != nullptr; }
  void Rethrow() const {
    if (thrown_ != nullptr) std::rethrow_exception(thrown_);
  }
  RowFault Fault() const { return fault_; }
  // The draw (1 for the first) that the fault is in.
  sqlite3_int64 FaultyDraw() const { return taken_ + 1; }
  DrawHistory History() {
    if (!dated_) return DrawHistory::FromArchive(std::move(undated_));
    return std::move(history_);
  }

 private:
  void Add(const DrawRow& row) {
    fault_ = CheckRow(row, taken_, dated_, previous_);
    if (fault_ != RowFault::None) return;
    if (dated_) {
      history_.AppendDraw(row.numbers, *row.date, row.extras.extras);
      previous_ = row.date;
    } else {
      undated_.push_back(row.numbers);
    }
    ++taken_;
  }

  const FileFormat& format_;
  bool dated_;
  DrawHistory history_;
  std::vector<Draw> undated_;
  std::optional<CivilDate> previous_;
  sqlite3_int64 taken_ = 0;
  RowFault fault_ = RowFault::None;
  std::exception_ptr thrown_;
};

// The load's function on a connection for as long as the object lives.
class TakeDrawFunction {
 public:
  TakeDrawFunction(sqlite3* db, int arguments, DrawTaker& taker) : db_(db), arguments_(arguments) {
    code_ = sqlite3_create_function_v2(db, kTakeDrawFunction, arguments,
                                       SQLITE_UTF8 | SQLITE_DIRECTONLY, &taker, &DrawTaker::Take,
                                       nullptr, nullptr, nullptr);
  }
  ~TakeDrawFunction() {
    sqlite3_create_function_v2(db_, kTakeDrawFunction, arguments_, SQLITE_UTF8, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
  }
  TakeDrawFunction(const TakeDrawFunction&) = delete;
  TakeDrawFunction& operator=(const TakeDrawFunction&) = delete;
  int Code() const { return code_; }

 private:
  sqlite3* db_;
  int arguments_;
  int code_;
};

// The value of the column when it is an INTEGER from `low` to `high`.
std::optional<sqlite3_int64> IntegerIn(sqlite3_stmt* row, int column, sqlite3_int64 low,
                                       sqlite3_int64 high) {
  if (sqlite3_column_type(row, column) != SQLITE_INTEGER) return std::nullopt;
  const sqlite3_int64 value = sqlite3_column_int64(row, column);
  if (value < low || value > high) return std::nullopt;
  return value;
}

// A count or a sum of cents of a payout row: NULL is kUnknown, and none is a fault.
std::optional<std::int64_t> AmountAt(sqlite3_stmt* row, int column) {
  // The reader takes no sum above this many cents.
  constexpr sqlite3_int64 kLargestAmount = 1'000'000'000'000'000'000;
  if (sqlite3_column_type(row, column) == SQLITE_NULL) return ClassPayout::kUnknown;
  return IntegerIn(row, column, 0, kLargestAmount);
}

std::optional<StoreError> ReadPayouts(sqlite3* db, DrawHistory& history) {
  Statement select(db, kSelectPayouts);
  if (!select.Prepared()) {
    return StoreError{Kind::Damaged, {}, "it has no table of payouts (" + LastMessage(db) + ")"};
  }
  int current = -1;
  std::vector<ClassPayout> payouts;
  while (select.Step() == SQLITE_ROW) {
    sqlite3_stmt* row = select.Get();
    const auto index = IntegerIn(row, 0, 0, history.TotalDraws() - 1);
    const auto prizeClass = IntegerIn(row, 1, 1, kMostPrizeClasses);
    const auto winners = AmountAt(row, 2);
    const auto cents = AmountAt(row, 3);
    if (!index || !prizeClass || !winners || !cents) {
      const auto named = IntegerIn(row, 0, 0, std::numeric_limits<std::int32_t>::max());
      return StoreError{Kind::Damaged, {}, PayoutFaultReason(named ? *named + 1 : 0)};
    }
    if (*index != current) {
      if (current >= 0) history.SetPayouts(current, std::move(payouts));
      payouts.clear();
      current = static_cast<int>(*index);
    }
    payouts.push_back({static_cast<int>(*prizeClass), *winners, *cents});
  }
  if (select.Code() != SQLITE_DONE) return CodeError(db, select.Code());
  if (current >= 0) history.SetPayouts(current, std::move(payouts));
  return std::nullopt;
}

std::optional<StoreError> ReadFacts(sqlite3* db, DrawHistory& history) {
  Statement select(db, kSelectFacts);
  if (!select.Prepared()) {
    return StoreError{
        Kind::Damaged, {}, "it has no table of the history's facts (" + LastMessage(db) + ")"};
  }
  while (select.Step() == SQLITE_ROW) {
    sqlite3_stmt* row = select.Get();
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    if (name == nullptr) continue;
    const std::string_view fact = name;
    // A fact this version does not know is left as it is.
    if (fact != kGameFact && fact != kSourceFact) continue;
    // The type first: reading the value as text would convert it.
    const int type = sqlite3_column_type(row, 1);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    const auto bytes = static_cast<std::size_t>(sqlite3_column_bytes(row, 1));
    if (type != SQLITE_TEXT || text == nullptr || bytes > kLongestFact ||
        std::string_view(text, bytes).find('\0') != std::string_view::npos) {
      return StoreError{Kind::Damaged, {}, FactFaultReason(fact)};
    }
    std::string value(text, bytes);
    if (fact == kGameFact) {
      history.SetGame(value == kPlainGame ? std::string() : std::move(value));
    } else {
      history.SetSourceName(std::move(value));
    }
  }
  if (select.Code() != SQLITE_DONE) return CodeError(db, select.Code());
  return std::nullopt;
}

}  // namespace

RowFault CheckRow(const DrawRow& row, sqlite3_int64 expected, bool checkDate,
                  const std::optional<CivilDate>& previous) {
  if (row.index != expected) return RowFault::Missing;
  if (!IsValidDraw(row.numbers)) return RowFault::NotSixNumbers;
  if (checkDate) {
    if (!row.date || !IsValidDate(*row.date)) return RowFault::NoDate;
    if (previous && *row.date < *previous) return RowFault::NotLater;
  }
  if (!row.extras.bonusFits) return RowFault::BadBonus;
  if (!row.extras.extraFits) return RowFault::BadExtra;
  if (!row.extras.drawNumberFits) return RowFault::BadDrawNumber;
  return RowFault::None;
}

StoreResult<DrawHistory> ReadDraws(sqlite3* db, const FileFormat& format) {
  DrawTaker taker(format);
  // The function goes after the statement that calls it is finalized.
  const TakeDrawFunction function(db, format.loadArguments, taker);
  if (function.Code() != SQLITE_OK) return CodeError(db, function.Code());
  Statement select(db, format.loadDraws);
  if (!select.Prepared()) {
    return StoreError{Kind::Damaged, {}, "it has no table of draws (" + LastMessage(db) + ")"};
  }
  taker.Reserve(DrawsAnnounced(db));
  while (select.Step() == SQLITE_ROW && !taker.Stopped()) {
  }
  taker.Rethrow();
  if (taker.Fault() != RowFault::None) {
    return StoreError{Kind::Damaged, {}, LoadFaultReason(taker.Fault(), taker.FaultyDraw())};
  }
  if (select.Code() != SQLITE_DONE) return CodeError(db, select.Code());
  return taker.History();
}

std::optional<StoreError> ReadPayoutsAndFacts(sqlite3* db, const FileFormat& format,
                                              DrawHistory& history) {
  if (!format.whole) return std::nullopt;
  if (auto problem = ReadPayouts(db, history)) return problem;
  return ReadFacts(db, history);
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
    if (format.whole) {
      if (record.old) record.oldExtras = ExtrasAt(row, 15, *record.old).extras;
      record.extras = ExtrasAt(row, 18, record.numbers).extras;
    }
    records.push_back(std::move(record));
  }
  if (select.Code() != SQLITE_DONE) {
    return StoreError{Kind::Unreadable, {}, SqliteReason(db, select.Code())};
  }
  return records;
}

}  // namespace lotto::store
