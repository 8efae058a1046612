// SPDX-License-Identifier: GPL-3.0-or-later
// The saved history's dates: every draw keeps its own date through saves and restarts, a new
// draw gets the next draw date, dates that are not real or do not rise are damage, and a file of
// the first format (no dates) is upgraded once, with a copy of it kept beside it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "data/builtin_history.h"
#include "data/history_store.h"
#include "support/child_with_file_limit.h"
#include "support/fixtures.h"
#include "support/temporary_folder.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

const StoreOptions kQuickLocks{100, {}};
constexpr Draw kCorrection{1, 2, 3, 4, 5, 6};
constexpr Draw kNewDraw{7, 14, 21, 28, 35, 42};

std::vector<std::string> Column(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<std::string> values;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
    const auto* text = sqlite3_column_text(statement, 0);
    values.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return values;
}

void Exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

std::vector<CivilDate> DatesOf(const DrawHistory& history) {
  std::vector<CivilDate> dates;
  for (int index = 0; index < history.TotalDraws(); ++index) dates.push_back(history.DateOf(index));
  return dates;
}

DrawHistory Restart(const fs::path& file) {
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  EXPECT_FALSE(startup.message.has_value()) << startup.message.value_or("");
  return std::move(startup.history);
}

// Weekly on Saturdays from 1955, and a history that ends in 2399.
TEST(DatedStore, EveryDrawKeepsItsDateThroughSavesAndRestarts) {
  struct Case {
    const char* name;
    DrawHistory history;
    const char* firstStored;  // as any SQLite tool shows it
  };
  const Case cases[] = {
      {"weekly from 1955", DatedHistory(DrawDays({1955, 1, 1}, 300, {6})), "19550101"},
      {"ending in 2399", DatedHistory(DrawDays({2396, 3, 1}, 300, {2, 5})), "23960301"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    const fs::path file = folder.Path() / kHistoryFileName;
    DrawHistory history = c.history;
    HistoryStore store(file, kQuickLocks);
    ASSERT_TRUE(store.Load());
    // A correction keeps the draw's date; a new draw gets the next draw date; imported draws
    // keep their own.
    ASSERT_TRUE(store.SaveDraw(history, 100, kCorrection));
    ApplyDrawChange(history, 100, kCorrection);
    const CivilDate next = history.NextDrawDate();
    ASSERT_TRUE(store.SaveDraw(history, 300, kNewDraw));
    ApplyDrawChange(history, 300, kNewDraw);
    const std::vector<DatedDraw> imported = {{AddDays(next, 10), kCorrection},
                                             {AddDays(next, 11), kNewDraw}};
    ASSERT_TRUE(store.AppendDatedDraws(history, imported));
    for (const DatedDraw& draw : imported) history.AppendDraw(draw.numbers, draw.date);

    const DrawHistory restarted = Restart(file);
    EXPECT_EQ(restarted.Archive(), history.Archive());
    EXPECT_EQ(DatesOf(restarted), DatesOf(history));
    EXPECT_EQ(restarted.DateOf(300), next);
    EXPECT_EQ(restarted.DateOf(302), AddDays(next, 11));
    EXPECT_EQ(Column(file, "SELECT draw_date FROM draws WHERE draw_index = 0"),
              std::vector<std::string>{c.firstStored});
    auto log = store.ReadChangeLog();
    ASSERT_TRUE(log);
    ASSERT_EQ(log.Value().size(), 4u);
    EXPECT_EQ(log.Value()[0].date, c.history.DateOf(100));
    EXPECT_EQ(log.Value()[3].date, AddDays(next, 11));
  }
}

TEST(DatedStore, DrawsThatCannotBeDatedAreRefused) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / kHistoryFileName;
  DrawHistory history = DatedHistory(DrawDays({9995, 1, 1}, 300, {1, 4}));
  HistoryStore store(file, kQuickLocks);
  ASSERT_TRUE(store.Load());
  ASSERT_TRUE(store.SaveDraw(history, 5, kCorrection));
  ApplyDrawChange(history, 5, kCorrection);
  const std::string bytes = ReadBytes(file);
  const CivilDate latest = history.DateOf(299);
  struct Case {
    const char* name;
    std::vector<DatedDraw> draws;
    const char* reason;
  };
  const Case cases[] = {
      {"the day before the latest",
       {{AddDays(latest, -1), kNewDraw}},
       "draw 301 is not dated after"},
      {"an earlier date",
       {{AddDays(latest, 3), kNewDraw}, {AddDays(latest, 2), kCorrection}},
       "draw 302 is not dated after"},
      {"after 9999", {{CivilDate{10000, 1, 1}, kNewDraw}}, "draw 301 is not dated after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto refused = store.AppendDatedDraws(history, c.draws);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Error().reason.find(c.reason), std::string::npos) << refused.Error().reason;
    EXPECT_EQ(ReadBytes(file), bytes);
  }
  // A history whose next draw date would pass December 31, 9999 takes no new draw.
  DrawHistory full = DatedHistory(DrawDays({9999, 12, 31}, 1, {0, 1, 2, 3, 4, 5, 6}));
  std::vector<DatedDraw> rows;
  for (int k = 0; k < 300; ++k)
    rows.push_back({AddDays(CivilDate{9999, 12, 31}, k - 299), kNewDraw});
  full = DrawHistory::FromDatedDraws(rows);
  ASSERT_FALSE(full.HasNextDrawDate());
  const auto refused = store.SaveDraw(full, 300, kCorrection);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.Error().reason.find("no later date"), std::string::npos)
      << refused.Error().reason;
  // The built-in schedule goes past 9999 for a million draws: the first save says which draw.
  TemporaryFolder other;
  HistoryStore fresh(other.Path() / kHistoryFileName, kQuickLocks);
  const auto tooLate = fresh.SaveDraw(EvenHistory(1'000'000), 5, kCorrection);
  ASSERT_FALSE(tooLate);
  EXPECT_NE(tooLate.Error().reason.find("has no date from January 1, 1901 to December 31, 9999"),
            std::string::npos)
      << tooLate.Error().reason;
  EXPECT_TRUE(NamesIn(other.Path()).empty());
}

TEST(DatedStore, DatesThatAreNotRealOrDoNotRiseAreDamage) {
  struct Case {
    const char* name;
    const char* sql;
    const char* reason;
  };
  const Case cases[] = {
      {"February 30", "UPDATE draws SET draw_date = 20010230 WHERE draw_index = 10",
       "draw 11 has no date from January 1, 1901"},
      {"before 1901", "UPDATE draws SET draw_date = 19001231 WHERE draw_index = 0",
       "draw 1 has no date from January 1, 1901"},
      {"not rising", "UPDATE draws SET draw_date = 19900101 WHERE draw_index = 150",
       "the date of draw 152 is not later than the one before"},
      {"a text for a date", "UPDATE draws SET draw_date = '1990-01-01' WHERE draw_index = 7",
       "draw 8 has no date from January 1, 1901"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    const fs::path file = folder.Path() / kHistoryFileName;
    DrawHistory history = DatedHistory(DrawDays({1980, 1, 1}, 300, {3, 6}));
    {
      HistoryStore store(file, kQuickLocks);
      ASSERT_TRUE(store.Load());
      ASSERT_TRUE(store.SaveDraw(history, 5, kCorrection));
    }
    Exec(file, c.sql);
    StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
    ASSERT_TRUE(startup.message.has_value());
    EXPECT_TRUE(startup.askAboutDamage);
    EXPECT_NE(startup.message->find(c.reason), std::string::npos) << *startup.message;
  }
}

// The bytes of a value as SQLite keeps it in a record: a real as a big-endian double.
std::string RealBytes(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  std::string bytes;
  for (int shift = 56; shift >= 0; shift -= 8) bytes += static_cast<char>(bits >> shift & 0xff);
  return bytes;
}

// A value of any type but INTEGER is damage, even one that would read as a valid number or date:
// a whole number or a date kept as a real, a date kept as a text of digits. SQLite stores these
// only when the file's bytes are changed, so each is written as a value of the same length that
// SQLite keeps, then its bytes are changed in the file; the file stays well-formed. SQLite's own
// check finds the text of digits; the load refuses the reals itself.
TEST(DatedStore, ValuesOfAnotherTypeAreDamageThoughTheyReadAsNumbers) {
  struct Case {
    const char* name;
    const char* column;
    // The SQL value written first, and its bytes in the file before and after the change.
    std::function<std::string(long long value)> written, before, after;
    const char* reason;
  };
  const Case cases[] = {
      {"a number kept as a fraction", "n3", [](long long n) { return std::to_string(n) + ".5"; },
       [](long long n) { return RealBytes(static_cast<double>(n) + 0.5); },
       [](long long n) { return RealBytes(static_cast<double>(n) + 0.5); },
       "draw 41 is not six different numbers from 1 to 49"},
      {"a whole number kept as a real", "n1", [](long long n) { return std::to_string(n) + ".5"; },
       [](long long n) { return RealBytes(static_cast<double>(n) + 0.5); },
       [](long long n) { return RealBytes(static_cast<double>(n)); },
       "draw 41 is not six different numbers from 1 to 49"},
      {"a date kept as a real", "draw_date",
       [](long long date) { return std::to_string(date) + ".5"; },
       [](long long date) { return RealBytes(static_cast<double>(date) + 0.5); },
       [](long long date) { return RealBytes(static_cast<double>(date)); },
       "draw 41 has no date from January 1, 1901"},
      {"a date kept as a text of digits", "draw_date",
       [](long long) { return std::string("'abcdefgh'"); },
       [](long long) { return std::string("abcdefgh"); },
       [](long long date) { return std::to_string(date); },
       "found damage (TEXT value in draws.draw_date)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    const fs::path file = folder.Path() / kHistoryFileName;
    {
      DrawHistory history = DatedHistory(DrawDays({1980, 1, 1}, 300, {3, 6}));
      HistoryStore store(file, kQuickLocks);
      ASSERT_TRUE(store.Load());
      ASSERT_TRUE(store.SaveDraw(history, 5, kCorrection));
    }
    const std::string column = c.column;
    const long long value = std::stoll(
        Column(file, ("SELECT " + column + " FROM draws WHERE draw_index = 40").c_str()).at(0));
    Exec(file, ("UPDATE draws SET " + column + " = " + c.written(value) + " WHERE draw_index = 40")
                   .c_str());
    std::string bytes = ReadBytes(file);
    const std::string before = c.before(value);
    const std::size_t at = bytes.find(before);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(before, at + 1), std::string::npos) << "the value's bytes are not unique";
    bytes.replace(at, before.size(), c.after(value));
    WriteBytes(file, bytes);

    StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
    ASSERT_TRUE(startup.message.has_value());
    EXPECT_TRUE(startup.askAboutDamage);
    EXPECT_NE(startup.message->find(c.reason), std::string::npos) << *startup.message;
    EXPECT_EQ(ReadBytes(file), bytes);
  }
}

// The first format's file as the store of that time wrote it: 210 draws, one correction and one
// added draw in its change log.
TEST(DatedStore, AFileOfTheFirstFormatIsUpgradedOnceWithACopyKeptBesideIt) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / kHistoryFileName;
  fs::copy_file(fs::path(LOTTO_DATA_FIXTURES) / "history-format-1.sqlite", file);
  const std::string original = ReadBytes(file);
  ASSERT_EQ(Column(file, "PRAGMA user_version"), std::vector<std::string>{"1"});
  // Its log reads without the upgrade, with no dates yet.
  auto before = HistoryStore(file, kQuickLocks).ReadChangeLogAlone();
  ASSERT_TRUE(before && before.Value()) << (before ? "" : before.Error().reason);
  ASSERT_EQ(before.Value()->size(), 2u);
  EXPECT_FALSE(before.Value()->front().date.has_value());
  EXPECT_EQ(ReadBytes(file), original);

  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  ASSERT_FALSE(startup.message.has_value()) << *startup.message;
  const DrawHistory& history = startup.history;
  ASSERT_EQ(history.TotalDraws(), 210);
  EXPECT_EQ(history.ArchiveDraw(100), (Draw{3, 9, 17, 25, 33, 41}));
  EXPECT_EQ(history.ArchiveDraw(209), (Draw{44, 2, 13, 27, 38, 6}));  // the stored order stays
  // Its draws keep the schedule's dates, which the program showed for them.
  EXPECT_EQ(history.DateOf(0), BuiltinHistory().DateOf(0));
  EXPECT_EQ(history.DateOf(209), BuiltinHistory().DateOf(209));
  EXPECT_EQ(DatesOf(history), DatesOf(DrawHistory::FromArchive(history.Archive())));

  // The copy holds the file as it was; the file is of the new format, its log kept and dated.
  ASSERT_TRUE(startup.store.UpgradeCopy().has_value());
  const std::string copy = startup.store.UpgradeCopy()->filename();
  EXPECT_TRUE(std::regex_match(copy, std::regex(R"(history\.sqlite\.format-1-\d{8}-\d{6})")))
      << copy;
  EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{kHistoryFileName, copy}));
  EXPECT_EQ(ReadBytes(folder.Path() / copy), original);
  EXPECT_EQ(Column(file, "PRAGMA user_version"),
            std::vector<std::string>{std::to_string(kHistorySchemaVersion)});
  auto log = startup.store.ReadChangeLog();
  ASSERT_TRUE(log);
  ASSERT_EQ(log.Value().size(), 2u);
  EXPECT_EQ(log.Value()[0].drawIndex, 100);
  EXPECT_EQ(log.Value()[0].old, (Draw{2, 13, 15, 26, 35, 46}));
  EXPECT_EQ(log.Value()[0].time, "2026-12-24T03:39:41Z");
  EXPECT_EQ(log.Value()[0].date, history.DateOf(100));
  EXPECT_EQ(log.Value()[1].date, history.DateOf(209));
  auto alone = HistoryStore(file, kQuickLocks).ReadChangeLogAlone();
  ASSERT_TRUE(alone && alone.Value());
  EXPECT_EQ(alone.Value()->back().date, history.DateOf(209));

  // Saves go on in the new format; the next start upgrades nothing and copies nothing.
  DrawHistory memory = history;
  ASSERT_TRUE(startup.store.SaveDraw(memory, 210, kNewDraw));
  ApplyDrawChange(memory, 210, kNewDraw);
  StartupHistory again = LoadOrBuiltin(file, kQuickLocks);
  EXPECT_FALSE(again.message.has_value());
  EXPECT_FALSE(again.store.UpgradeCopy().has_value());
  EXPECT_EQ(again.history.Archive(), memory.Archive());
  EXPECT_EQ(DatesOf(again.history), DatesOf(memory));
  EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{kHistoryFileName, copy}));
}

// A file of the first format long enough for the schedule to pass 9999 has no dates to keep:
// it is neither copied nor changed, and its draws are shown read-only.
TEST(DatedStore, AFileOfTheFirstFormatPastTheLastDateIsNotUpgraded) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / kHistoryFileName;
  fs::copy_file(fs::path(LOTTO_DATA_FIXTURES) / "history-format-1.sqlite", file);
  Exec(file,
       "DELETE FROM draws; WITH RECURSIVE k(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM k "
       "WHERE i < 899999) INSERT INTO draws SELECT i, 1 + i % 40, 2 + i % 40, 3 + i % 40, "
       "4 + i % 40, 5 + i % 40, 49 FROM k");
  const std::string bytes = ReadBytes(file);
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  ASSERT_TRUE(startup.message.has_value());
  EXPECT_NE(startup.message->find("falls after December 31, 9999 on the schedule"),
            std::string::npos)
      << *startup.message;
  EXPECT_FALSE(startup.askAboutDamage);
  EXPECT_EQ(startup.history.TotalDraws(), 900'000);  // read-only, not the built-in draws
  EXPECT_FALSE(startup.store.SaveDraw(startup.history, 5, kCorrection));
  EXPECT_EQ(ReadBytes(file), bytes);
  EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{kHistoryFileName});
}

// When the copy cannot be made (here the disk refuses to let a file grow), the file stays as
// it was, its draws are shown read-only and every save is refused.
TEST(DatedStore, AnUpgradeThatCannotBeDoneLeavesTheFileAsItWas) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / kHistoryFileName;
  fs::copy_file(fs::path(LOTTO_DATA_FIXTURES) / "history-format-1.sqlite", file);
  const std::string original = ReadBytes(file);
  const std::string text = InChildWithFileLimit(4096, [&] {
    StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
    DrawHistory memory = startup.history;
    const auto saved = startup.store.SaveDraw(memory, memory.TotalDraws(), kNewDraw);
    return std::to_string(startup.history.TotalDraws()) + "|" + startup.message.value_or("") + "|" +
           (saved ? "saved" : saved.Error().reason);
  });
  EXPECT_EQ(text.substr(0, 4), "210|") << text;  // the file's draws, not the built-in ones
  EXPECT_NE(text.find("could not be brought to this version's format"), std::string::npos) << text;
  EXPECT_NE(text.find("no copy of the file could be made"), std::string::npos) << text;
  EXPECT_NE(text.find("so it is not replaced in this run"), std::string::npos) << text;
  EXPECT_EQ(ReadBytes(file), original);
  EXPECT_EQ(NamesIn(folder.Path()), std::set<std::string>{kHistoryFileName});
}

}  // namespace
}  // namespace lotto::test
