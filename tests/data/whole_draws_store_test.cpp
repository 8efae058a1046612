// SPDX-License-Identifier: GPL-3.0-or-later
// The saved history keeps each draw whole: its bonus number, extra digit and draw number,
// several draws on one date in their order, each prize class's winners and payout, the
// history's game and the file it came from, through a new history, corrections, added draws and
// restarts; the change log keeps the extras replaced; a file of the second format is upgraded
// with a copy kept beside it; and a value the draws' checks or the reader refuse is damage.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/games.h"
#include "data/history_store.h"
#include "support/fixtures.h"
#include "support/temporary_folder.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

const StoreOptions kQuickLocks{100, {}};
constexpr Draw kNewDraw{7, 14, 21, 28, 35, 42};

std::vector<std::string> Column(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  std::vector<std::string> values;
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  while (statement != nullptr && sqlite3_step(statement) == SQLITE_ROW) {
    std::string row;
    for (int i = 0; i < sqlite3_column_count(statement); ++i) {
      const auto* text = sqlite3_column_text(statement, i);
      row += (i > 0 ? "|" : "") +
             std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "NULL");
    }
    values.push_back(row);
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

// 300 draws of a game with a bonus number, an extra digit and draw numbers, two draws on its
// dates from index 100 to 103, payouts for its latest two draws, its game and its file.
DrawHistory GameHistory() {
  const DrawHistory even = DatedHistory(DrawDays({2001, 1, 3}, 298, {3, 6}));
  std::vector<DatedDraw> rows;
  for (int i = 0; i < even.TotalDraws(); ++i) {
    const Draw& numbers = even.ArchiveDraw(i);
    int bonus = 1;
    while (DrawContains(numbers, bonus)) ++bonus;
    const DrawExtras extras{static_cast<std::uint8_t>(bonus), static_cast<std::int8_t>(i % 10),
                            1000 + static_cast<int>(rows.size())};
    rows.push_back({even.DateOf(i), numbers, extras});
    if (i == 100 || i == 101) {
      rows.push_back({even.DateOf(i), Draw{44, 2, 13, 27, 38, 6}, {9, -1, 0}});
    }
  }
  DrawHistory history = DrawHistory::FromDatedDraws(rows);
  history.SetPayouts(298, {{1, 0, ClassPayout::kUnknown}, {2, 3, 12'345'678}, {9, 81'004, 600}});
  history.SetPayouts(299, {{1, 1, 999'999'999'999}});
  history.SetGame("germany-6aus49");
  history.SetSourceName("LOTTO6aus49.csv");
  return history;
}

StartupHistory Started(const fs::path& file) {
  StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
  EXPECT_FALSE(startup.message.has_value()) << startup.message.value_or("");
  return startup;
}

TEST(WholeDrawsStore, ANewHistoryKeepsEveryFieldThroughARestart) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / kHistoryFileName;
  const DrawHistory history = GameHistory();
  ASSERT_EQ(history.TotalDraws(), 300);
  HistoryStore store(file, kQuickLocks);
  ASSERT_TRUE(store.Load());
  ASSERT_TRUE(store.StartNewHistory(history));

  const StartupHistory startup = Started(file);
  EXPECT_EQ(WholeOf(startup.history), WholeOf(history));
  // The two draws of a date, in their order.
  EXPECT_EQ(startup.history.DateOf(100), startup.history.DateOf(101));
  EXPECT_LT(startup.history.DateOf(101), startup.history.DateOf(102));
  EXPECT_EQ(startup.history.PlaceInDate(100), 0);
  EXPECT_EQ(startup.history.PlaceInDate(101), 1);
  EXPECT_EQ(startup.history.PlaceInDate(102), 0);
  EXPECT_EQ(startup.history.ArchiveDraw(101), (Draw{44, 2, 13, 27, 38, 6}));
  EXPECT_EQ(startup.history.ExtrasOf(101), (DrawExtras{9, -1, 0}));
  // The file holds NULL for what a draw lacks, and the facts by name.
  EXPECT_EQ(Column(file, "SELECT bonus, extra, draw_number FROM draws WHERE draw_index = 101"),
            std::vector<std::string>{"9|NULL|NULL"});
  EXPECT_EQ(Column(file, "SELECT * FROM payouts WHERE draw_index = 298"),
            (std::vector<std::string>{"298|1|0|NULL", "298|2|3|12345678", "298|9|81004|600"}));
  EXPECT_EQ(Column(file, "SELECT name, value FROM history_facts ORDER BY name"),
            (std::vector<std::string>{"game|germany-6aus49", "source|LOTTO6aus49.csv"}));
}

TEST(WholeDrawsStore, CorrectionsKeepTheExtrasAndTheLogTheOnesReplaced) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / kHistoryFileName;
  DrawHistory history = GameHistory();
  HistoryStore store(file, kQuickLocks);
  ASSERT_TRUE(store.Load());
  ASSERT_TRUE(store.StartNewHistory(history));
  const DrawExtras before = history.ExtrasOf(50);

  // New extras for the same numbers are a change; the same ones are none.
  const DrawExtras corrected{48, 0, 77};
  auto saved = store.SaveDraw(history, 50, history.ArchiveDraw(50), corrected);
  ASSERT_TRUE(saved) << saved.Error().reason;
  EXPECT_EQ(saved.Value(), SaveOutcome::Written);
  ApplyDrawChange(history, 50, history.ArchiveDraw(50), corrected);
  EXPECT_EQ(store.SaveDraw(history, 50, history.ArchiveDraw(50), corrected).Value(),
            SaveOutcome::Unchanged);
  // The entry screen's save passes the numbers alone: the draw keeps its extras.
  const Draw numbers{2, 3, 4, 5, 6, 8};
  ASSERT_TRUE(store.SaveDraw(history, 60, numbers));
  ApplyDrawChange(history, 60, numbers);
  // A new draw with its extras.
  ASSERT_TRUE(store.SaveDraw(history, 300, kNewDraw, {1, 5, 4711}));
  ApplyDrawChange(history, 300, kNewDraw, {1, 5, 4711});

  const StartupHistory startup = Started(file);
  EXPECT_EQ(WholeOf(startup.history), WholeOf(history));
  EXPECT_EQ(startup.history.ExtrasOf(50), corrected);
  EXPECT_EQ(startup.history.ExtrasOf(60), GameHistory().ExtrasOf(60));
  auto log = HistoryStore(file, kQuickLocks).ReadChangeLogAlone();
  ASSERT_TRUE(log && log.Value());
  ASSERT_EQ(log.Value()->size(), 3u);
  const ChangeRecord& first = log.Value()->front();
  EXPECT_EQ(first.drawIndex, 50);
  EXPECT_EQ(first.old, history.ArchiveDraw(50));
  EXPECT_EQ(first.oldExtras, before);
  EXPECT_EQ(first.extras, corrected);
  EXPECT_EQ(log.Value()->back().old, std::nullopt);
  EXPECT_EQ(log.Value()->back().extras, (DrawExtras{1, 5, 4711}));
}

TEST(WholeDrawsStore, ASaveWhoseExtrasDoNotFitIsRefusedAndWritesNothing) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / kHistoryFileName;
  const DrawHistory history = GameHistory();
  HistoryStore store(file, kQuickLocks);
  ASSERT_TRUE(store.Load());
  ASSERT_TRUE(store.StartNewHistory(history));
  const std::string bytes = ReadBytes(file);
  const int bonus = history.ExtrasOf(10).bonus;
  const Draw withTheBonus{static_cast<std::uint8_t>(bonus), 20, 30, 40, 45, 49};
  struct Case {
    const char* name;
    std::function<StoreResult<SaveOutcome>()> save;
    std::string reason;
  };
  const Case cases[] = {
      {"the stored bonus among new numbers",
       [&] { return store.SaveDraw(history, 10, withTheBonus); },
       "the draw's bonus number " + std::to_string(bonus) + " is one of the new numbers"},
      {"a bonus among the six",
       [&] {
         return store.SaveDraw(history, 10, kNewDraw, {7, -1, 0});
       },
       "the bonus number 7 is not a number from 1 to 49 apart from the six"},
      {"a bonus of 50",
       [&] {
         return store.SaveDraw(history, 10, kNewDraw, {50, -1, 0});
       },
       "the bonus number 50 is not"},
      {"an extra digit of 10",
       [&] {
         return store.SaveDraw(history, 10, kNewDraw, {0, 10, 0});
       },
       "the extra digit 10 is not a digit from 0 to 9"},
      {"an added draw's payouts out of order",
       [&] {
         AddedDraws added;
         added.draws.push_back({history.DateOf(299), kNewDraw, {}});
         added.payouts.push_back({{2, 1, 5}, {1, 1, 5}});
         return store.AppendDatedDraws(history, added);
       },
       "draw 301: its payouts are not one row a prize class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto refused = c.save();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.Error().kind, StoreError::Kind::NotSaved);
    EXPECT_NE(refused.Error().reason.find(c.reason), std::string::npos) << refused.Error().reason;
    EXPECT_EQ(ReadBytes(file), bytes);
  }
}

// The next file a game publishes: a further draw of the latest date and a later one, with their
// extras and payouts, in one transaction that names the file.
TEST(WholeDrawsStore, AddedDrawsMayShareTheLatestDateAndKeepTheirPayouts) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / kHistoryFileName;
  DrawHistory history = GameHistory();
  HistoryStore store(file, kQuickLocks);
  ASSERT_TRUE(store.Load());
  ASSERT_TRUE(store.StartNewHistory(history));
  const CivilDate latest = history.DateOf(299);
  const AddedDraws added{
      {{latest, kNewDraw, {1, 3, 2001}}, {AddDays(latest, 4), Draw{8, 9, 10, 11, 12, 13}, {}}},
      {{{1, 2, 100'00}, {2, ClassPayout::kUnknown, 5'50}}},
      "next.csv"};
  auto saved = store.AppendDatedDraws(history, added);
  ASSERT_TRUE(saved) << saved.Error().reason;
  ApplyAddedDraws(history, added);
  EXPECT_EQ(history.PlaceInDate(300), 1);
  EXPECT_EQ(history.SourceName(), "next.csv");

  const StartupHistory startup = Started(file);
  EXPECT_EQ(WholeOf(startup.history), WholeOf(history));
  EXPECT_EQ(startup.history.PayoutsOf(300).size(), 2u);
  EXPECT_TRUE(startup.history.PayoutsOf(301).empty());
  EXPECT_EQ(startup.history.SourceName(), "next.csv");
}

TEST(WholeDrawsStore, TheGameIsSetInTheFileAndPlainRemovesIt) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / kHistoryFileName;
  DrawHistory history = EvenHistory(300);
  HistoryStore store(file, kQuickLocks);
  ASSERT_TRUE(store.Load());
  ASSERT_TRUE(store.StartNewHistory(history));
  EXPECT_EQ(Started(file).history.Game(), "");

  auto saved = store.SaveGame(history, "canada-649");
  ASSERT_TRUE(saved) << saved.Error().reason;
  EXPECT_EQ(saved.Value(), SaveOutcome::Written);
  history.SetGame("canada-649");
  EXPECT_EQ(store.SaveGame(history, "canada-649").Value(), SaveOutcome::Unchanged);
  EXPECT_EQ(Started(file).history.Game(), "canada-649");
  // The change log records draws only.
  auto log = store.ReadChangeLog();
  ASSERT_TRUE(log);
  EXPECT_TRUE(log.Value().empty());

  ASSERT_TRUE(store.SaveGame(history, std::string(kPlainGame)));
  history.SetGame("");
  EXPECT_EQ(Started(file).history.Game(), "");
  EXPECT_TRUE(Column(file, "SELECT * FROM history_facts").empty());
}

// The second format's file as the store of that time wrote it: 211 draws on dates of its own,
// one correction and two added draws in its change log.
TEST(WholeDrawsStore, AFileOfTheSecondFormatIsUpgradedOnceWithACopyKeptBesideIt) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / kHistoryFileName;
  fs::copy_file(fs::path(LOTTO_DATA_FIXTURES) / "history-format-2.sqlite", file);
  const std::string original = ReadBytes(file);
  ASSERT_EQ(Column(file, "PRAGMA user_version"), std::vector<std::string>{"2"});
  auto before = HistoryStore(file, kQuickLocks).ReadChangeLogAlone();
  ASSERT_TRUE(before && before.Value()) << (before ? "" : before.Error().reason);
  ASSERT_EQ(before.Value()->size(), 3u);
  EXPECT_EQ(ReadBytes(file), original);

  StartupHistory startup = Started(file);
  const DrawHistory& history = startup.history;
  ASSERT_EQ(history.TotalDraws(), 211);
  EXPECT_EQ(history.ArchiveDraw(0), (Draw{48, 23, 3, 12, 10, 49}));  // the drawn order stays
  EXPECT_EQ(history.ArchiveDraw(100), (Draw{3, 9, 17, 25, 33, 41}));
  EXPECT_EQ(history.DateOf(0), (CivilDate{2021, 1, 2}));
  EXPECT_EQ(history.DateOf(207), (CivilDate{2022, 12, 29}));  // its own dates, not the schedule's
  EXPECT_EQ(history.DateOf(208), (CivilDate{2023, 1, 1}));
  EXPECT_EQ(history.DateOf(210), (CivilDate{2023, 1, 11}));
  EXPECT_FALSE(history.KeepsBonus());
  EXPECT_EQ(history.Game(), "");
  EXPECT_EQ(history.SourceName(), "");

  ASSERT_TRUE(startup.store.UpgradeCopy().has_value());
  const std::string copy = startup.store.UpgradeCopy()->filename();
  EXPECT_TRUE(std::regex_match(copy, std::regex(R"(history\.sqlite\.format-2-\d{8}-\d{6})")))
      << copy;
  EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{kHistoryFileName, copy}));
  EXPECT_EQ(ReadBytes(folder.Path() / copy), original);
  EXPECT_EQ(Column(file, "PRAGMA user_version"),
            std::vector<std::string>{std::to_string(kHistorySchemaVersion)});
  EXPECT_EQ(Column(file, "PRAGMA quick_check"), std::vector<std::string>{"ok"});
  auto log = startup.store.ReadChangeLog();
  ASSERT_TRUE(log);
  ASSERT_EQ(log.Value().size(), 3u);
  EXPECT_EQ(log.Value()[1].drawIndex, 100);
  EXPECT_EQ(log.Value()[1].old, (Draw{17, 22, 18, 26, 45, 36}));
  EXPECT_EQ(log.Value()[1].date, (CivilDate{2021, 12, 18}));
  EXPECT_EQ(log.Value()[1].oldExtras, DrawExtras{});
  EXPECT_EQ(log.Value()[2].numbers, (Draw{1, 2, 3, 4, 5, 49}));

  // Saves of whole draws go on in the new format; the next start upgrades nothing.
  DrawHistory memory = history;
  ASSERT_TRUE(startup.store.SaveDraw(memory, 5, memory.ArchiveDraw(5), {45, 3, 12}));
  ApplyDrawChange(memory, 5, memory.ArchiveDraw(5), {45, 3, 12});
  ASSERT_TRUE(startup.store.AppendDatedDraws(memory, {{memory.DateOf(210), kNewDraw, {}}}));
  memory.AppendDraw(kNewDraw, memory.DateOf(210));
  ASSERT_TRUE(startup.store.SaveGame(memory, "uk-lotto"));
  memory.SetGame("uk-lotto");
  StartupHistory again = Started(file);
  EXPECT_FALSE(again.store.UpgradeCopy().has_value());
  EXPECT_EQ(WholeOf(again.history), WholeOf(memory));
  EXPECT_EQ(NamesIn(folder.Path()), (std::set<std::string>{kHistoryFileName, copy}));
}

TEST(WholeDrawsStore, AFileOfTheFirstFormatIsUpgradedToWholeDraws) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / kHistoryFileName;
  fs::copy_file(fs::path(LOTTO_DATA_FIXTURES) / "history-format-1.sqlite", file);
  StartupHistory startup = Started(file);
  ASSERT_EQ(startup.history.TotalDraws(), 210);
  EXPECT_EQ(Column(file, "PRAGMA user_version"),
            std::vector<std::string>{std::to_string(kHistorySchemaVersion)});
  DrawHistory memory = startup.history;
  std::uint8_t bonus = 1;
  while (DrawContains(memory.ArchiveDraw(3), bonus)) ++bonus;
  ASSERT_TRUE(startup.store.SaveDraw(memory, 3, memory.ArchiveDraw(3), {bonus, 1, 3}));
  ApplyDrawChange(memory, 3, memory.ArchiveDraw(3), {bonus, 1, 3});
  EXPECT_EQ(WholeOf(Started(file).history), WholeOf(memory));
}

// Every value the draws table's checks would refuse is damage: the check beside the reading
// leaves those checks out, so the load finds it only because it refuses the row itself (and then
// runs the whole check, whose words the user reads). What no check can see (a bonus among the
// six or of another type, a payout of a draw that is not there, a game that is not text) the
// load names in its own words.
TEST(WholeDrawsStore, ExtrasPayoutsAndFactsThatAreNotSoundAreDamage) {
  struct Case {
    const char* name;
    const char* sql;
    const char* reason;
  };
  const Case cases[] = {
      {"a bonus of 50",
       "PRAGMA ignore_check_constraints = ON; UPDATE draws SET bonus = 50 WHERE draw_index = 20",
       "CHECK constraint failed in draws"},
      {"a bonus of 0",
       "PRAGMA ignore_check_constraints = ON; UPDATE draws SET bonus = 0 WHERE draw_index = 20",
       "CHECK constraint failed in draws"},
      {"a bonus among the six", "UPDATE draws SET bonus = n3 WHERE draw_index = 20",
       "the bonus number of draw 21 is not a number from 1 to 49 apart from its six"},
      {"a bonus kept as a real", "UPDATE draws SET bonus = 7.5 WHERE draw_index = 20",
       "the bonus number of draw 21 is not"},
      {"an extra digit of 10",
       "PRAGMA ignore_check_constraints = ON; UPDATE draws SET extra = 10 WHERE draw_index = 30",
       "CHECK constraint failed in draws"},
      {"an extra digit of -1",
       "PRAGMA ignore_check_constraints = ON; UPDATE draws SET extra = -1 WHERE draw_index = 30",
       "CHECK constraint failed in draws"},
      {"an extra digit kept as text",
       "PRAGMA ignore_check_constraints = ON; UPDATE draws SET extra = 'x' WHERE draw_index = 30",
       "CHECK constraint failed in draws"},
      {"a draw number of 0",
       "PRAGMA ignore_check_constraints = ON; UPDATE draws SET draw_number = 0 WHERE draw_index "
       "= 40",
       "CHECK constraint failed in draws"},
      {"a draw number past 32 bits",
       "PRAGMA ignore_check_constraints = ON; UPDATE draws SET draw_number = 2147483648 WHERE "
       "draw_index = 40",
       "CHECK constraint failed in draws"},
      {"a payout of a draw the file does not hold", "INSERT INTO payouts VALUES (300, 1, 0, 0)",
       "for draw 301) is not a draw it holds"},
      {"a payout of class 0", "INSERT INTO payouts VALUES (5, 0, 0, 0)",
       "for draw 6) is not a draw it holds, a prize class"},
      {"a payout as text", "UPDATE payouts SET payout_cents = '12,50' WHERE prize_class = 2",
       "for draw 299) is not"},
      {"negative winners", "UPDATE payouts SET winners = -3 WHERE prize_class = 9",
       "for draw 299) is not"},
      {"a game kept as a blob", "UPDATE history_facts SET value = x'363439' WHERE name = 'game'",
       "the history's game in it is not a name"},
      {"the payouts' table dropped", "DROP TABLE payouts",
       "its tables are not those of saved draws"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    const fs::path file = folder.Path() / kHistoryFileName;
    {
      HistoryStore store(file, kQuickLocks);
      ASSERT_TRUE(store.Load());
      ASSERT_TRUE(store.StartNewHistory(GameHistory()));
    }
    Exec(file, c.sql);
    const std::string bytes = ReadBytes(file);
    StartupHistory startup = LoadOrBuiltin(file, kQuickLocks);
    ASSERT_TRUE(startup.message.has_value());
    EXPECT_TRUE(startup.askAboutDamage);
    EXPECT_NE(startup.message->find(c.reason), std::string::npos) << *startup.message;
    EXPECT_EQ(ReadBytes(file), bytes);
  }
}

// A game this version does not know (a later version's) is kept as it is, not taken for damage.
TEST(WholeDrawsStore, AGameOfALaterVersionIsKeptAsItIs) {
  TemporaryFolder folder;
  const fs::path file = folder.Path() / kHistoryFileName;
  {
    HistoryStore store(file, kQuickLocks);
    ASSERT_TRUE(store.Load());
    ASSERT_TRUE(store.StartNewHistory(EvenHistory(250)));
  }
  Exec(file, "INSERT INTO history_facts VALUES ('game', 'atlantis-649'), ('later', 'x')");
  StartupHistory startup = Started(file);
  EXPECT_EQ(startup.history.Game(), "atlantis-649");
  ASSERT_TRUE(startup.store.SaveDraw(startup.history, 250, kNewDraw));
  EXPECT_EQ(Column(file, "SELECT value FROM history_facts ORDER BY name"),
            (std::vector<std::string>{"atlantis-649", "x"}));
}

}  // namespace
}  // namespace lotto::test
