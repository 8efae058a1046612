// The history file's tables, header, statements and column values.
#include "data/store/file_format.h"

#include <string>
#include <string_view>

#include "data/store/connection.h"

namespace lotto::store {
namespace {

using Kind = StoreError::Kind;

// The checks repeat what the loader verifies anyway. The date has no CHECK: the quick check at
// every start would run it on every row, and the loader reads every date strictly. It comes last
// in each table, where the upgrade from the first format (which had none) adds it to the change
// log.
constexpr const char* kChangeLogTable = R"sql(
CREATE TABLE change_log (
  change_id INTEGER PRIMARY KEY,
  draw_index INTEGER NOT NULL,
  old_n1 INTEGER, old_n2 INTEGER, old_n3 INTEGER,
  old_n4 INTEGER, old_n5 INTEGER, old_n6 INTEGER,
  new_n1 INTEGER NOT NULL, new_n2 INTEGER NOT NULL, new_n3 INTEGER NOT NULL,
  new_n4 INTEGER NOT NULL, new_n5 INTEGER NOT NULL, new_n6 INTEGER NOT NULL,
  changed_at TEXT NOT NULL,
  draw_date INTEGER
);
)sql";

constexpr FileFormat kFormats[] = {
    {.version = kUndatedSchemaVersion,
     .dated = false,
     .loadDraws =
         "SELECT take_draw(draw_index, n1, n2, n3, n4, n5, n6) FROM draws ORDER BY draw_index",
     .loadArguments = 7,
     .readDraws = "SELECT draw_index, n1, n2, n3, n4, n5, n6 FROM draws ORDER BY draw_index",
     .readChanges = "SELECT draw_index, old_n1, old_n2, old_n3, old_n4, old_n5, old_n6, new_n1, "
                    "new_n2, new_n3, new_n4, new_n5, new_n6, changed_at FROM change_log "
                    "ORDER BY change_id"},
    {.version = kHistorySchemaVersion,
     .dated = true,
     .loadDraws = "SELECT take_draw(draw_index, n1, n2, n3, n4, n5, n6, draw_date) FROM draws "
                  "ORDER BY draw_index",
     .loadArguments = 8,
     .readDraws =
         "SELECT draw_index, n1, n2, n3, n4, n5, n6, draw_date FROM draws ORDER BY draw_index",
     .readChanges = "SELECT draw_index, old_n1, old_n2, old_n3, old_n4, old_n5, old_n6, new_n1, "
                    "new_n2, new_n3, new_n4, new_n5, new_n6, changed_at, draw_date FROM change_log "
                    "ORDER BY change_id"},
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
  draw_date INTEGER NOT NULL
);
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

Draw DrawAt(sqlite3_stmt* row, int firstColumn) {
  Draw draw{};
  for (int j = 0; j < kNumbersPerDraw; ++j) {
    draw[j] = static_cast<std::uint8_t>(NumberAt(row, firstColumn + j));
  }
  return draw;
}

}  // namespace lotto::store
