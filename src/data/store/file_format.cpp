// SPDX-License-Identifier: GPL-3.0-or-later
// The history file's tables, header, statements and column values.
#include "data/store/file_format.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "data/store/connection.h"

namespace lotto::store {
namespace {

using Kind = StoreError::Kind;

// The checks repeat what the loader verifies anyway (each of them, see ExtrasFrom and
// draw_rows.cpp, so that the quick check may leave them out). The date has no CHECK: the quick
// check at every start would run it on every row, and the loader reads every date strictly. In
// the change log the date, then the extras come last, where the upgrades from the earlier formats
// add them.
constexpr const char* kChangeLogTable = R"sql(
CREATE TABLE change_log (
  change_id INTEGER PRIMARY KEY,
  draw_index INTEGER NOT NULL,
  old_n1 INTEGER, old_n2 INTEGER, old_n3 INTEGER,
  old_n4 INTEGER, old_n5 INTEGER, old_n6 INTEGER,
  new_n1 INTEGER NOT NULL, new_n2 INTEGER NOT NULL, new_n3 INTEGER NOT NULL,
  new_n4 INTEGER NOT NULL, new_n5 INTEGER NOT NULL, new_n6 INTEGER NOT NULL,
  changed_at TEXT NOT NULL,
  draw_date INTEGER,
  old_bonus INTEGER, old_extra INTEGER, old_draw_number INTEGER,
  new_bonus INTEGER, new_extra INTEGER, new_draw_number INTEGER
);
)sql";

constexpr FileFormat kFormats[] = {
    {.version = kUndatedSchemaVersion,
     .dated = false,
     .whole = false,
     .loadDraws =
         "SELECT take_draw(draw_index, n1, n2, n3, n4, n5, n6) FROM draws ORDER BY draw_index",
     .loadArguments = 7,
     .readDraws = "SELECT draw_index, n1, n2, n3, n4, n5, n6 FROM draws ORDER BY draw_index",
     .readChanges = "SELECT draw_index, old_n1, old_n2, old_n3, old_n4, old_n5, old_n6, new_n1, "
                    "new_n2, new_n3, new_n4, new_n5, new_n6, changed_at FROM change_log "
                    "ORDER BY change_id"},
    {.version = kDatedSchemaVersion,
     .dated = true,
     .whole = false,
     .loadDraws = "SELECT take_draw(draw_index, n1, n2, n3, n4, n5, n6, draw_date) FROM draws "
                  "ORDER BY draw_index",
     .loadArguments = 8,
     .readDraws =
         "SELECT draw_index, n1, n2, n3, n4, n5, n6, draw_date FROM draws ORDER BY draw_index",
     .readChanges = "SELECT draw_index, old_n1, old_n2, old_n3, old_n4, old_n5, old_n6, new_n1, "
                    "new_n2, new_n3, new_n4, new_n5, new_n6, changed_at, draw_date FROM change_log "
                    "ORDER BY change_id"},
    {.version = kHistorySchemaVersion,
     .dated = true,
     .whole = true,
     .loadDraws = "SELECT take_draw(draw_index, n1, n2, n3, n4, n5, n6, draw_date, bonus, extra, "
                  "draw_number) FROM draws ORDER BY draw_index",
     .loadArguments = 11,
     .readDraws = "SELECT draw_index, n1, n2, n3, n4, n5, n6, draw_date, bonus, extra, "
                  "draw_number FROM draws ORDER BY draw_index",
     .readChanges = "SELECT draw_index, old_n1, old_n2, old_n3, old_n4, old_n5, old_n6, new_n1, "
                    "new_n2, new_n3, new_n4, new_n5, new_n6, changed_at, draw_date, old_bonus, "
                    "old_extra, old_draw_number, new_bonus, new_extra, new_draw_number "
                    "FROM change_log ORDER BY change_id"},
};

}  // namespace

const char* const kDrawsTable = R"sql(
CREATE TABLE draws (
  draw_index INTEGER PRIMARY KEY CHECK (draw_index >= 0),
  n1 INTEGER NOT NULL CHECK (n1 BETWEEN 1 AND 49),
  n2 INTEGER NOT NULL CHECK (n2 BETWEEN 1 AND 49),
  n3 INTEGER NOT NULL CHECK (n3 BETWEEN 1 AND 49),
  n4 INTEGER NOT NULL CHECK (n4 BETWEEN 1 AND 49),
  n5 INTEGER NOT NULL CHECK (n5 BETWEEN 1 AND 49),
  n6 INTEGER NOT NULL CHECK (n6 BETWEEN 1 AND 49),
  draw_date INTEGER NOT NULL,
  bonus INTEGER CHECK (bonus BETWEEN 1 AND 49),
  extra INTEGER CHECK (extra BETWEEN 0 AND 9),
  draw_number INTEGER CHECK (draw_number BETWEEN 1 AND 2147483647)
);
)sql";

// A draw's winners and payout of each prize class, as the game's file gave them: NULL where it
// gave none. No CHECK: the loader reads every row strictly.
const char* const kPayoutsTable = R"sql(
CREATE TABLE payouts (
  draw_index INTEGER NOT NULL,
  prize_class INTEGER NOT NULL,
  winners INTEGER,
  payout_cents INTEGER,
  PRIMARY KEY (draw_index, prize_class)
) WITHOUT ROWID;
)sql";

// The history's facts by name: "game" (a name from the table of games; none for the plain game)
// and "source" (the name of the file the history was last imported from).
const char* const kFactsTable = R"sql(
CREATE TABLE history_facts (
  name TEXT PRIMARY KEY,
  value TEXT NOT NULL
) WITHOUT ROWID;
)sql";

const FileFormat* FormatOf(int version) {
  for (const FileFormat& format : kFormats) {
    if (format.version == version) return &format;
  }
  return nullptr;
}

bool OnlyTheDrawsChecks(sqlite3* db) {
  Statement others(
      db, "SELECT count(*) FROM sqlite_schema WHERE name <> 'draws' AND sql LIKE '%check%'");
  if (!others.Prepared() || others.Step() != SQLITE_ROW ||
      sqlite3_column_int64(others.Get(), 0) != 0) {
    return false;
  }
  Statement draws(db, "SELECT sql FROM sqlite_schema WHERE name = 'draws'");
  if (!draws.Prepared() || draws.Step() != SQLITE_ROW) return false;
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(draws.Get(), 0));
  if (text == nullptr) return false;
  // SQLite keeps a table's statement from CREATE to its closing parenthesis.
  std::string_view ours = kDrawsTable;
  ours.remove_prefix(ours.find("CREATE"));
  ours.remove_suffix(ours.size() - ours.rfind(')') - 1);
  return ours == text && draws.Step() == SQLITE_DONE;
}

StoreResult<int> CheckHeader(sqlite3* db) {
  auto applicationId = ReadPragmaInt(db, "PRAGMA application_id");
  if (!applicationId) return applicationId.Error();
  if (applicationId.Value() != kHistoryApplicationId) {
    return StoreError{Kind::Damaged, {}, "it is not a file of saved draws of this program"};
  }
  auto version = ReadPragmaInt(db, "PRAGMA user_version");
  if (!version) return version.Error();
  if (version.Value() > kHistorySchemaVersion) {
    return StoreError{Kind::NewerVersion,
                      {},
                      "it was written by a newer version of this program (format " +
                          std::to_string(version.Value()) + ")"};
  }
  if (version.Value() < 0 || FormatOf(static_cast<int>(version.Value())) == nullptr) {
    return StoreError{
        Kind::Damaged, {}, "its format " + std::to_string(version.Value()) + " is not known"};
  }
  return static_cast<int>(version.Value());
}

int CreateCurrentFormat(sqlite3* db) {
  // Pragmas take no parameters; these are the program's own constants.
  const std::string header = "PRAGMA application_id = " + std::to_string(kHistoryApplicationId) +
                             "; PRAGMA user_version = " + std::to_string(kHistorySchemaVersion) +
                             ";";
  int code = Exec(db, header.c_str());
  if (code == SQLITE_OK) code = Exec(db, kDrawsTable);
  if (code == SQLITE_OK) code = Exec(db, kChangeLogTable);
  if (code == SQLITE_OK) code = Exec(db, kPayoutsTable);
  if (code == SQLITE_OK) code = Exec(db, kFactsTable);
  return code;
}

int SetFormatVersion(sqlite3* db, int version) {
  const std::string sql = "PRAGMA user_version = " + std::to_string(version);
  return Exec(db, sql.c_str());
}

sqlite3_int64 DateNumber(const CivilDate& date) {
  return static_cast<sqlite3_int64>(date.year) * 10000 + date.month * 100 + date.day;
}

int NumberFrom(int type, sqlite3_int64 value) {
  if (type != SQLITE_INTEGER) return 0;
  return value >= 1 && value <= kHighestNumber ? static_cast<int>(value) : 0;
}

std::optional<CivilDate> DateFrom(int type, sqlite3_int64 value) {
  if (type != SQLITE_INTEGER || value < 0 || value > 99991231) return std::nullopt;
  const CivilDate date{static_cast<int>(value / 10000), static_cast<int>(value / 100 % 100),
                       static_cast<int>(value % 100)};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

int NumberAt(sqlite3_stmt* row, int column) {
  const int type = sqlite3_column_type(row, column);
  return NumberFrom(type, sqlite3_column_int64(row, column));
}

std::optional<CivilDate> DateAt(sqlite3_stmt* row, int column) {
  const int type = sqlite3_column_type(row, column);
  return DateFrom(type, sqlite3_column_int64(row, column));
}

ExtrasRead ExtrasFrom(const Draw& numbers, const int types[kExtrasColumns],
                      const sqlite3_int64 values[kExtrasColumns]) {
  // Each as its CHECK in kDrawsTable holds it, and of type INTEGER; NULL is none.
  ExtrasRead read;
  if (types[0] != SQLITE_NULL) {
    read.bonusFits = types[0] == SQLITE_INTEGER && values[0] >= 1 && values[0] <= kHighestNumber &&
                     !DrawContains(numbers, static_cast<int>(values[0]));
    if (read.bonusFits) read.extras.bonus = static_cast<std::uint8_t>(values[0]);
  }
  if (types[1] != SQLITE_NULL) {
    read.extraFits = types[1] == SQLITE_INTEGER && values[1] >= 0 && values[1] <= 9;
    if (read.extraFits) read.extras.extra = static_cast<std::int8_t>(values[1]);
  }
  if (types[2] != SQLITE_NULL) {
    read.drawNumberFits = types[2] == SQLITE_INTEGER && values[2] >= 1 &&
                          values[2] <= std::numeric_limits<std::int32_t>::max();
    if (read.drawNumberFits) read.extras.drawNumber = static_cast<std::int32_t>(values[2]);
  }
  return read;
}

ExtrasRead ExtrasAt(sqlite3_stmt* row, int firstColumn, const Draw& numbers) {
  int types[kExtrasColumns];
  sqlite3_int64 values[kExtrasColumns];
  for (int j = 0; j < kExtrasColumns; ++j) {
    types[j] = sqlite3_column_type(row, firstColumn + j);
    values[j] = sqlite3_column_int64(row, firstColumn + j);
  }
  return ExtrasFrom(numbers, types, values);
}

Draw DrawAt(sqlite3_stmt* row, int firstColumn) {
  Draw draw{};
  for (int j = 0; j < kNumbersPerDraw; ++j) {
    draw[j] = static_cast<std::uint8_t>(NumberAt(row, firstColumn + j));
  }
  return draw;
}

}  // namespace lotto::store
