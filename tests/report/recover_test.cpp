// SPDX-License-Identifier: GPL-3.0-or-later
// lotto-report recover on saved files the program refuses: the draws it can read written in the
// export format, the rows left out named with why, the file itself left as it was, and import
// --new bringing the written draws back as a saved history.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "data/history_store.h"
#include "report_run.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

void Exec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

const DrawHistory& Saved() {
  static const DrawHistory history = DatedHistory(DrawDays({1955, 1, 1}, 300, {6}));
  return history;
}

void WriteSaved(const fs::path& file) {
  HistoryStore store(file);
  ASSERT_TRUE(store.Load());
  ASSERT_TRUE(store.StartNewHistory(Saved()));
}

TEST(Recover, WritesTheDrawsItCanReadAndNamesWhatItLeftOut) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    int draws;         // written; -1: none, the recovery fails
    const char* told;  // in the summary, or in the error
    bool datedBySchedule = false;
  };
  const Case cases[] = {
      {"a draw missing",
       [](const fs::path& f) {
         WriteSaved(f);
         Exec(f, "DELETE FROM draws WHERE draw_index = 250");
       },
       299,
       "Left out:\n  draw 250 of the file is not in its readable pages (between Saturday October "
       "10, 1959 and Saturday October 24, 1959).\nA run of missing draws does not stop an "
       "import"},
      {"a newer version's file",
       [](const fs::path& f) {
         WriteSaved(f);
         Exec(f, ("PRAGMA user_version = " + std::to_string(kHistorySchemaVersion + 1)).c_str());
       },
       300, "import --new"},
      {"numbers twice in draw 6",
       [](const fs::path& f) {
         WriteSaved(f);
         Exec(f, "UPDATE draws SET n2 = n1 WHERE draw_index = 5");
       },
       299, "(row id 5): it holds no six different numbers 1 to 49."},
      {"a date that goes back",
       [](const fs::path& f) {
         WriteSaved(f);
         Exec(f, "UPDATE draws SET draw_date = 19540101 WHERE draw_index = 260");
       },
       299,
       "  draw 260 of the file is dated Friday January  1, 1954, out of order with the draws "
       "around it."},
      {"SQLite's reading stops where the first rows are fewer than the pages give",
       [](const fs::path& f) {
         WriteSaved(f);
         Exec(f, "DELETE FROM draws WHERE draw_index < 3");
       },
       297,
       "draws 0 to 2 of the file are not in its readable pages (before Saturday January 22, 1955)"},
      {"the first format, without dates",
       [](const fs::path& f) {
         fs::copy_file(fs::path(LOTTO_REPORT_FIXTURES) / "history-format-1.sqlite", f);
       },
       210, "import --new", true},
      {"not a database",
       [](const fs::path& f) {
         std::mt19937 random(7);
         std::string bytes(8192, '\0');
         for (char& byte : bytes) byte = static_cast<char>(random());
         WriteBytes(f, bytes);
       },
       -1, "no table of draws could be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir temporary;
    const fs::path folder = temporary.path().toStdString();
    const fs::path file = folder / "history.sqlite";
    c.make(file);
    const std::string bytes = ReadBytes(file);
    const fs::path out = folder / "draws.csv";

    const ReportRun run = RunInProcess({"recover", file.string(), "-o", out.string()});
    EXPECT_EQ(ReadBytes(file), bytes);  // the file is only read
    if (c.draws < 0) {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
      EXPECT_FALSE(fs::exists(out));
      continue;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Recovered " + std::to_string(c.draws) + " draws"), std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(c.told), std::string::npos) << run.out;
    const std::vector<std::string> lines = Lines(ReadBytes(out));
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.draws) + 1);
    EXPECT_EQ(lines[0], "index,date,n1,n2,n3,n4,n5,n6,bonus,extra,draw_number");

    // The written draws come back as they were, with their dates: each the saved draw of its
    // date, the draws left out missing between them.
    if (c.draws < 208) continue;
    const fs::path restored = folder / "restored" / "history.sqlite";
    const ReportRun imported = RunInProcess({"import", "--new", out.string()}, restored);
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    StartupHistory startup = LoadOrBuiltin(restored);
    ASSERT_FALSE(startup.message.has_value()) << *startup.message;
    ASSERT_EQ(startup.history.TotalDraws(), c.draws);
    if (c.datedBySchedule) {
      const DrawHistory expected = DrawHistory::FromArchive(startup.history.Archive());
      for (int index = 0; index < c.draws; ++index) {
        EXPECT_EQ(startup.history.DateOf(index), expected.DateOf(index)) << index;
      }
      continue;
    }
    for (int index = 0; index < c.draws; ++index) {
      const int saved = Saved().FirstDrawOnOrAfter(startup.history.DateOf(index));
      ASSERT_LT(saved, Saved().TotalDraws()) << index;
      EXPECT_EQ(Saved().DateOf(saved), startup.history.DateOf(index)) << index;
      EXPECT_EQ(startup.history.ArchiveDraw(index), Saved().ArchiveDraw(saved)) << index;
    }
  }
}

TEST(Recover, NeedsAFileAndAnOutput) {
  EXPECT_EQ(RunInProcess({"recover"}).exitCode, 2);
  EXPECT_EQ(RunInProcess({"recover", "history.sqlite"}).exitCode, 2);
  const ReportRun missing = RunInProcess({"recover", "/nonexistent/history.sqlite", "-o", "x.csv"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("not a file that can be read"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace lotto::test
