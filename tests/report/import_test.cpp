// SPDX-License-Identifier: GPL-3.0-or-later
// Import: files of draws held against a saved history in a real SQLite file in a temporary
// folder: new draws added with their dates, stored draws checked and left alone, every kind of
// bad row refused with its line and the file left exactly as it was, a round trip through
// export.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>

#include "data/builtin_history.h"
#include "data/history_store.h"
#include "report/csv.h"
#include "report/report_tables.h"
#include "report_run.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

constexpr Draw kNew1{3, 11, 19, 27, 35, 43};
constexpr Draw kNew2{2, 8, 14, 30, 41, 49};
constexpr Draw kNew3{5, 6, 7, 18, 29, 40};

std::string Row(int index, const std::string& numbers) {
  return std::to_string(index) + "," + CsvField(DrawDateField(index)) + "," + numbers + "\n";
}
std::string Row(int index, const Draw& draw) {
  std::string numbers;
  for (auto value : draw) numbers += (numbers.empty() ? "" : ",") + std::to_string(value);
  return Row(index, numbers);
}

const std::string kHeader = "index,date,n1,n2,n3,n4,n5,n6\n";

DrawHistory Extended(DrawHistory history, std::initializer_list<Draw> draws) {
  for (const Draw& draw : draws) history.AppendDraw(draw);
  return history;
}

std::string ExportOf(const DrawHistory& history) { return CsvText(ExportTable(history)); }

// A saved history of 1018 draws in a temporary folder, made by the store the program saves with.
class SavedHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    file_ = fs::path(folder_.path().toStdString()) / "history.sqlite";
    HistoryStore store(file_);
    ASSERT_TRUE(store.Load());
    ASSERT_TRUE(store.SaveDraw(BuiltinHistory(), 1017, kNew1));
  }
  fs::path Folder() const { return file_.parent_path(); }
  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path path = Folder() / name;
    WriteBytes(path, text);
    return path;
  }
  DrawHistory Stored() const {
    HistoryStore store(file_);
    auto loaded = store.Load();
    EXPECT_TRUE(loaded && loaded.Value());
    return loaded && loaded.Value() ? *loaded.Value() : DrawHistory{};
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder()))
      names.insert(entry.path().filename());
    return names;
  }

  QTemporaryDir folder_;
  fs::path file_;
};

TEST_F(SavedHistory, AGoodFileAddsItsNewDrawsWithTheirChanges) {
  const DrawHistory longer = Extended(BuiltinHistory(), {kNew1, kNew2, kNew3});
  const fs::path input = Write("longer.csv", ExportOf(longer));
  const ReportRun run = RunInProcess({"import", input.string(), "--history", file_.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "Imported 2 draws (index 1018 to 1019, Wednesday March  5, 1997 to "
            "Saturday March  8, 1997) into " +
                file_.string() +
                ".\n1018 draws of the file were stored already and left as they "
                "are.\nLeft out the column index.\n");
  EXPECT_EQ(Stored().Archive(), longer.Archive());

  const ReportRun changes = RunInProcess({"changes", "--history", file_.string()});
  ASSERT_EQ(changes.exitCode, 0) << changes.err;
  const auto lines = Lines(changes.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "time,index,old,new");
  const std::string newRows[] = {",1017,,3 11 19 27 35 43", ",1018,,2 8 14 30 41 49",
                                 ",1019,,5 6 7 18 29 40"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string& line = lines[i + 1];
    EXPECT_EQ(line.substr(line.find(',')), newRows[i]);
    EXPECT_EQ(line.size() - newRows[i].size(), 20u);  // 2024-05-01T12:00:00Z
    EXPECT_EQ(line[line.find(',') - 1], 'Z');
  }

  // The same file again holds nothing new and changes nothing.
  const std::string before = ReadBytes(file_);
  const ReportRun again = RunInProcess({"import", input.string(), "--history", file_.string()});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.out.find("No new draws"), std::string::npos);
  EXPECT_EQ(ReadBytes(file_), before);
}

TEST_F(SavedHistory, PublishedFilesAddTheirDrawsAndCheckTheStoredOnes) {
  // The stored draw of March 1 in another order, then two new draws, as lotteries write them.
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> args;
    const char* said;
  };
  const Case cases[] = {
      {"semicolons, day.month.year, newest first, a bonus column",
       "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Superzahl\r\n08.03.1997;5;6;7;18;29;40;1\r\n"
       "05.03.1997;2;8;14;30;41;49;2\r\n01.03.1997;43;35;27;19;11;3;3\r\n",
       {},
       "Kept with the draws: their extra digits."},
      {"tabs, weekdays, ball columns",
       "Draw Date\tBall 1\tBall 2\tBall 3\tBall 4\tBall 5\tBall 6\n"
       "Saturday, March 1, 1997\t11\t3\t19\t27\t35\t43\n"
       "Wednesday, March 5, 1997\t2\t8\t14\t30\t41\t49\n"
       "Saturday, March 8, 1997\t5\t6\t7\t18\t29\t40\n",
       {},
       "1 draw of the file was stored already"},
      {"slashes month first, no header",
       "03/01/1997,3,11,19,27,35,43\n03/05/1997,2,8,14,30,41,49\n03/08/1997,5,6,7,18,29,40\n",
       {"--date-order", "mdy"},
       "(index 1018 to 1019, Wednesday March  5, 1997 to Saturday March  8, 1997)"},
  };
  const std::string before = ReadBytes(file_);
  const DrawHistory expected = Extended(BuiltinHistory(), {kNew1, kNew2, kNew3});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(file_, before);
    std::vector<std::string> args{"import", Write("published.csv", c.text).string(), "--history",
                                  file_.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ReportRun run = RunInProcess(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find(c.said), std::string::npos) << run.out;
    EXPECT_EQ(Stored().Archive(), expected.Archive());
    EXPECT_EQ(Stored().DateOf(1019), (CivilDate{1997, 3, 8}));
  }
}

TEST_F(SavedHistory, AStoredDrawInAnotherOrderIsTheSameDraw) {
  const std::string before = ReadBytes(file_);
  const fs::path input =
      Write("again.csv", "Date,N1,N2,N3,N4,N5,N6\n1997-03-01,43,3,35,11,27,19\n");
  const ReportRun run = RunInProcess({"import", input.string(), "--history", file_.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "No new draws: the 1 draw of " + input.string() + " is stored in " +
                         file_.string() + " already.\n");
  EXPECT_EQ(ReadBytes(file_), before);
  EXPECT_EQ(Stored().ArchiveDraw(1017), kNew1);  // the stored order stays
}

struct BadFile {
  const char* name;
  std::string text;
  int line;
  const char* said;
};

// Every kind of fault, of the file itself and of the file against the history (whose latest
// draw is kNew1 of Saturday March 1, 1997).
std::vector<BadFile> BadFiles() {
  const std::string header = "Date,N1,N2,N3,N4,N5,N6\n";
  return {
      {"a stored draw with other numbers", header + "1997-03-01,3,11,19,27,35,44\n", 2,
       "the draw of Saturday March  1, 1997 (index 1017) is stored as 3 11 19 27 35 43, the file "
       "has 3 11 19 27 35 44"},
      {"a stored draw with other numbers, newest first below blank lines",
       header + "\n1997-03-08,5,6,7,18,29,40\n\n\n1997-03-05,2,8,14,30,41,49\n\n"
                "1997-03-01,3,11,19,27,35,44\n",
       8, "the draw of Saturday March  1, 1997 (index 1017) is stored as"},
      {"a day without a stored draw", header + "1997-02-27,3,11,19,27,35,43\n", 2,
       "the history has no draw on Thursday February 27, 1997"},
      {"a new draw on the day of the latest", header + "1997-03-01,1,2,3,4,5,6\n", 2,
       "is stored as 3 11 19 27 35 43"},
      {"a two-digit year", header + "05.03.97,1,2,3,4,5,6\n", 2, "two-digit year"},
      {"slashes both ways", header + "01/03/1997,1,2,3,4,5,6\n", 2,
       "must be given; give --date-order dmy or mdy"},
      {"a number 50", header + "1997-03-05,1,2,3,4,5,50\n", 2, "number 6 is 50"},
      {"an empty file", "", 1, "no draws"},
      {"a line of 40 fields", header + std::string(39, ',') + "\n", 2, "more than 32 fields"},
  };
}

TEST_F(SavedHistory, ABadRowWritesNothing) {
  const std::set<std::string> namesBefore = Names();
  const std::string before = ReadBytes(file_);
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.name);
    const fs::path input = Write("bad.csv", bad.text);
    const ReportRun run = RunInProcess({"import", input.string(), "--history", file_.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(input.string() + ": line " + std::to_string(bad.line) + ": "),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(bad.said), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(ReadBytes(file_), before);
    fs::remove(input);
    EXPECT_EQ(Names(), namesBefore);
  }
}

// The lotteries' own forms (rows written for the tests), each the next file after the one
// before: the saved history takes their draws with every field the reader reads, several draws
// of a date in their order, names every other column as left out and the text's encoding when it
// is not UTF-8, and refuses the rows of a game of more numbers at their line.
TEST_F(SavedHistory, TheLotteriesOwnFormsAddTheirDatesAndNumbers) {
  struct Case {
    const char* file;
    int exitCode;
    std::vector<std::string> said;
  };
  const Case cases[] = {
      {"germany-6aus49.csv",
       0,
       {"Imported 3 draws (index 1018 to 1020, Wednesday May  1, 2013 to Wednesday May  8, 2013)",
        "\nKept with the draws: their bonus numbers, extra digits and prize classes' winners and "
        "payouts.\nThe file's columns show the game germany-6aus49 (Germany's Lotto 6aus49); the "
        "history's is plain (numbers matched only): lotto-report game germany-6aus49 sets it.\n"
        "The file was read as Windows-1252 text, since it is not UTF-8.\nLeft out the columns "
        "Spiel 77, Spieleinsätze.\n"}},
      {"uk-lotto-59.csv", 1, {": line 3: number 5 is 52; the numbers are 1 to 49;"}},
      {"uk-lotto.csv",
       0,
       {"Imported 3 draws (index 1021 to 1023, ",
        "\nKept with the draws: their bonus numbers and draw numbers.\n",
        "\nLeft out the columns Ball Set, Machine, Raffles.\n"}},
      {"canada-649.csv",
       0,
       {"Imported 5 draws (index 1024 to 1028, Wednesday January  1, 2014 to Wednesday January  8, "
        "2014)",
        "\n1 date has more than one draw, kept in their order.\n",
        "\nLeft out the column PRODUCT.\n"}},
      {"czech-sportka.csv",
       0,
       {"Imported 6 draws (index 1029 to 1034, ",
        "\n3 dates have more than one draw, kept in their order.\n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string before = ReadBytes(file_);
    const fs::path input = fs::path(LOTTO_REPORT_FIXTURES) / "published" / c.file;
    const ReportRun run = RunInProcess({"import", input.string(), "--history", file_.string()});
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    for (const std::string& said : c.said) {
      EXPECT_NE((c.exitCode == 0 ? run.out : run.err).find(said), std::string::npos)
          << run.out << run.err;
    }
    if (c.exitCode != 0) {
      EXPECT_EQ(ReadBytes(file_), before);
    }
  }
  const DrawHistory stored = Stored();
  EXPECT_EQ(stored.TotalDraws(), 1035);
  EXPECT_EQ(stored.DateOf(1023), (CivilDate{2013, 6, 15}));
  // The Canadian date of three draws in the order of their sequence numbers.
  EXPECT_EQ(stored.DateOf(1025), (CivilDate{2014, 1, 4}));
  EXPECT_EQ(stored.PlaceInDate(1027), 2);
  EXPECT_EQ(stored.ArchiveDraw(1027), (Draw{1, 6, 13, 25, 36, 41}));
  EXPECT_EQ(stored.ExtrasOf(1027), (DrawExtras{30, DrawExtras::kNoExtra, 3101}));
  EXPECT_EQ(stored.PayoutsOf(1019).size(), 9u);
  EXPECT_EQ(stored.DateOf(1034), (CivilDate{2025, 3, 7}));
}

TEST_F(SavedHistory, ExportThenImportIntoAFreshStoreGivesTheSameHistory) {
  ASSERT_EQ(RunInProcess({"import",
                          Write("more.csv", kHeader + Row(1018, kNew2) + Row(1019, kNew3)).string(),
                          "--history", file_.string()})
                .exitCode,
            0);
  const ReportRun exported = RunInProcess({"export", "--history", file_.string()});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const fs::path input = Write("all.csv", exported.out);

  const fs::path fresh = Folder() / "fresh" / "history.sqlite";
  const ReportRun imported = RunInProcess({"import", input.string(), "--history", fresh.string()});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  EXPECT_EQ(RunInProcess({"export", "--history", fresh.string()}).out, exported.out);
}

// The value of `text` after `prefix` up to the end of its line.
std::string After(const std::string& text, const std::string& prefix) {
  const std::size_t at = text.find(prefix);
  if (at == std::string::npos) return {};
  const std::size_t start = at + prefix.size();
  return text.substr(start, text.find('\n', start) - start);
}

TEST_F(SavedHistory, BackupAndRestoreAfterACorrectionGiveTheSameHistory) {
  // A correction of a stored draw and a new draw, saved as the entry screen saves them.
  constexpr Draw kCorrected{1, 2, 3, 4, 5, 6};
  {
    HistoryStore store(file_);
    auto loaded = store.Load();
    ASSERT_TRUE(loaded && loaded.Value());
    DrawHistory history = *loaded.Value();
    ASSERT_TRUE(store.SaveDraw(history, 500, kCorrected));
    ApplyDrawChange(history, 500, kCorrected);
    ASSERT_TRUE(store.SaveDraw(history, 1018, kNew2));
  }
  const ReportRun exported = RunInProcess({"export", "--history", file_.string()});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const fs::path backup = Write("backup.csv", exported.out);

  const fs::path fresh = Folder() / "fresh" / "history.sqlite";
  fs::create_directories(fresh.parent_path());
  const ReportRun restored =
      RunInProcess({"import", "--new", backup.string(), "--history", fresh.string()});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_EQ(restored.out, "Started a new saved history in " + fresh.string() +
                              ": 1019 draws from " + backup.string() +
                              ", Saturday November  5, 1983 to Wednesday March  5, 1997.\n"
                              "There was no saved history before it.\n"
                              "Left out the column index.\n");
  EXPECT_EQ(RunInProcess({"export", "--history", fresh.string()}).out, exported.out);

  // Over the history itself: the one in place is kept aside with its change log.
  const ReportRun over =
      RunInProcess({"import", "--new", backup.string(), "--history", file_.string()});
  ASSERT_EQ(over.exitCode, 0) << over.err;
  const std::string kept = After(over.out, "The history before it is kept as ");
  ASSERT_GT(kept.size(), 1u) << over.out;
  const fs::path keptFile = kept.substr(0, kept.size() - 1);  // without the full stop
  EXPECT_EQ(RunInProcess({"export", "--history", file_.string()}).out, exported.out);
  const ReportRun keptChanges = RunInProcess({"changes", "--history", keptFile.string()});
  ASSERT_EQ(keptChanges.exitCode, 0) << keptChanges.err;
  EXPECT_NE(keptChanges.out.find(",500,"), std::string::npos) << keptChanges.out;
  EXPECT_NE(keptChanges.out.find(",1 2 3 4 5 6\n"), std::string::npos) << keptChanges.out;
}

TEST_F(SavedHistory, ANewHistoryThatCannotBeStartedChangesNothing) {
  const std::string builtin = RunInProcess({"export", "--builtin"}).out;
  const std::size_t row208 = [&] {
    std::size_t at = 0;
    for (int line = 0; line < 208; ++line) at = builtin.find('\n', at) + 1;
    return at;
  }();
  std::string badRow = builtin;
  badRow.insert(badRow.find("\n300,") + 1, "300,\"Saturday\",1,2,3\n");
  struct Case {
    const char* name;
    std::string text;
    const char* said;
  };
  const Case cases[] = {
      {"207 draws", builtin.substr(0, row208),
       ": the file holds 207 draws; a new history needs at least 208"},
      {"a bad row among many", badRow, ": line 302: the line has 5 fields"},
  };
  const std::set<std::string> namesBefore = Names();
  const std::string before = ReadBytes(file_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path input = Write("new.csv", c.text);
    const ReportRun run =
        RunInProcess({"import", "--new", input.string(), "--history", file_.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << run.err;
    EXPECT_EQ(ReadBytes(file_), before);
    fs::remove(input);
    EXPECT_EQ(Names(), namesBefore);
  }
}

TEST_F(SavedHistory, ANewHistoryInPlaceOfAFileThatCannotBeUsed) {
  const std::string spoiled = "this is not a database of draws";
  WriteBytes(file_, spoiled);
  const fs::path backup = Write("backup.csv", RunInProcess({"export", "--builtin"}).out);
  const ReportRun run =
      RunInProcess({"import", "--new", backup.string(), "--history", file_.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::string kept = After(run.out, "The history before it is kept as ");
  ASSERT_NE(kept.find(" (it could not be used: "), std::string::npos) << run.out;
  kept = kept.substr(0, kept.find(" (it could not be used: "));
  EXPECT_EQ(ReadBytes(kept), spoiled);
  EXPECT_EQ(Stored().Archive(), BuiltinHistory().Archive());
}

TEST_F(SavedHistory, DrawsOnTheirOwnDaysKeepTheirDates) {
  // A Thursday and a Monday: days the schedule never draws on.
  const fs::path input = Write("own-days.csv",
                               "Date,N1,N2,N3,N4,N5,N6\n1997-03-06,2,8,14,30,41,49\n"
                               "1997-03-10,5,6,7,18,29,40\n");
  const ReportRun run = RunInProcess({"import", input.string(), "--history", file_.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto lines = Lines(RunInProcess({"export", "--history", file_.string()}).out);
  ASSERT_EQ(lines.size(), 1021u);
  EXPECT_EQ(lines[1019], "1018,\"Thursday March  6, 1997\",2,8,14,30,41,49,,,");
  EXPECT_EQ(lines[1020], "1019,\"Monday March 10, 1997\",5,6,7,18,29,40,,,");
}

// `count` draws a week apart from `first`, in ISO dates; newest first when asked.
std::string WeeklyFile(CivilDate first, int count, bool newestFirst) {
  std::vector<std::string> rows;
  for (int i = 0; i < count; ++i) {
    const CivilDate date = AddDays(first, 7 * i);
    char line[64];
    std::snprintf(line, sizeof line, "%04d-%02d-%02d;%d;%d;%d;%d;%d;49;%d\n", date.year, date.month,
                  date.day, 1 + i % 5, 6 + i % 10, 16 + i % 10, 26 + i % 10, 36 + i % 10, i % 10);
    rows.emplace_back(line);
  }
  if (newestFirst) std::reverse(rows.begin(), rows.end());
  std::string text = "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Superzahl\n";
  for (const std::string& row : rows) text += row;
  return text;
}

TEST_F(SavedHistory, HistoriesOfOtherGamesRoundTripThroughExport) {
  struct Case {
    const char* name;
    CivilDate first;
    int count;
    bool newestFirst;
    const char* firstRow;
    const char* lastDates;  // the latest draw and the next one, as `dates` prints them
  };
  const Case cases[] = {
      {"weekly since 1955",
       {1955, 10, 9},
       3500,
       false,
       "0,\"Sunday October  9, 1955\",1,6,16,26,36,49,,0,",
       "3499,\"Sunday October 30, 2022\"\n3500,\"Sunday November  6, 2022\"\n"},
      {"ending in 2399, newest first",
       {2395, 12, 9},
       212,
       true,
       "0,\"Saturday December  9, 2395\",1,6,16,26,36,49,,0,",
       "211,\"Saturday December 25, 2399\"\n212,\"Saturday January  1, 2400\"\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path input = Write("game.csv", WeeklyFile(c.first, c.count, c.newestFirst));
    const fs::path history = Folder() / c.name / "history.sqlite";
    fs::create_directories(history.parent_path());
    const ReportRun run =
        RunInProcess({"import", "--new", input.string(), "--history", history.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Kept with the draws: their extra digits."), std::string::npos)
        << run.out;
    const ReportRun exported = RunInProcess({"export", "--history", history.string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(Lines(exported.out).at(1), c.firstRow);
    const std::string latest = std::to_string(c.count - 1);
    EXPECT_EQ(RunInProcess({"dates", "--from", latest, "--history", history.string()}).out,
              "index,date\n" + std::string(c.lastDates));

    // The backup brings back the same history.
    const fs::path backup = Write("backup.csv", exported.out);
    ASSERT_EQ(
        RunInProcess({"import", "--new", backup.string(), "--history", history.string()}).exitCode,
        0);
    EXPECT_EQ(RunInProcess({"export", "--history", history.string()}).out, exported.out);
  }
}

TEST_F(SavedHistory, TheProgramsOwnHistoryByDefault) {
  // No saved file yet: the built-in draws, and an import makes the file the program reads.
  const fs::path saved = Folder() / "data" / "history.sqlite";
  EXPECT_EQ(Lines(RunInProcess({"export"}, saved).out).size(), 1018u);
  const fs::path input = Write("new.csv", kHeader + Row(1017, kNew1));
  ASSERT_EQ(RunInProcess({"import", input.string()}, saved).exitCode, 0);
  EXPECT_TRUE(fs::exists(saved));
  const auto lines = Lines(RunInProcess({"export"}, saved).out);
  ASSERT_EQ(lines.size(), 1019u);
  EXPECT_EQ(lines.back(), "1017,\"Saturday March  1, 1997\",3,11,19,27,35,43,,,");
  // --builtin still reaches the built-in draws.
  EXPECT_EQ(Lines(RunInProcess({"export", "--builtin"}, saved).out).size(), 1018u);
}

TEST_F(SavedHistory, AnUnusableHistoryIsADataError) {
  const fs::path spoiled = Write("spoiled.sqlite", "this is not a database of draws");
  const std::string bytes = ReadBytes(spoiled);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    fs::path saved;
    const char* said;
  };
  const Case cases[] = {
      {"damaged --history", {"frequency", "--history", spoiled.string()}, {}, "could not be used"},
      {"damaged saved history", {"frequency"}, spoiled, "--builtin"},
      {"import into a damaged file",
       {"import", "x.csv", "--history", spoiled.string()},
       {},
       "could not be used"},
      {"missing --history",
       {"export", "--history", (Folder() / "none.sqlite").string()},
       {},
       "no saved history"},
      {"missing import file",
       {"import", (Folder() / "none.csv").string(), "--history", file_.string()},
       {},
       "could not be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReportRun run = RunInProcess(c.args, c.saved);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
  EXPECT_EQ(ReadBytes(spoiled), bytes);
}

// changes reads the log alone: a draw spoiled in the file (past the store's checks) does not
// stop it, while every subcommand that uses the draws refuses the file; a file that is not one
// of saved draws and a named file that is not there are refused by changes too.
TEST_F(SavedHistory, ChangesReadsTheLogWithoutTheDraws) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db,
                         "PRAGMA ignore_check_constraints = ON; "
                         "UPDATE draws SET n1 = 0 WHERE draw_index = 5",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  const ReportRun changes = RunInProcess({"changes", "--history", file_.string()});
  ASSERT_EQ(changes.exitCode, 0) << changes.err;
  const auto lines = Lines(changes.out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find(",1017,,"), std::string::npos) << lines[1];
  EXPECT_EQ(RunInProcess({"export", "--history", file_.string()}).exitCode, 1);

  const fs::path other = Write("other.sqlite", "");
  ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
  sqlite3_exec(db, "CREATE TABLE change_log (x)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  const ReportRun foreign = RunInProcess({"changes", "--history", other.string()});
  EXPECT_EQ(foreign.exitCode, 1);
  EXPECT_NE(foreign.err.find("not a file of saved draws"), std::string::npos) << foreign.err;
  const ReportRun missing =
      RunInProcess({"changes", "--history", (Folder() / "none.sqlite").string()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("there is no saved history"), std::string::npos) << missing.err;
  EXPECT_FALSE(fs::exists(Folder() / "none.sqlite"));
}

// A history of many blocks of output is written as it is made: on standard output and into a
// file, every line once, in order, the same as the whole table; a file that cannot be made
// leaves nothing behind and says so.
TEST(ReportExportLong, ALongHistoryIsWrittenWholeAsItIsMade) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const fs::path file = fs::path(folder.path().toStdString()) / "long.sqlite";
  const DrawHistory even = EvenHistory(5000);
  {
    HistoryStore store(file);
    ASSERT_TRUE(store.Load());
    const DrawHistory earlier = HistoryOf({even.Archive().begin(), even.Archive().end() - 1});
    ASSERT_TRUE(store.SaveDraw(earlier, 4999, even.ArchiveDraw(4999)));
  }
  HistoryStore store(file);
  auto loaded = store.Load();
  ASSERT_TRUE(loaded && loaded.Value());
  const DrawHistory& history = *loaded.Value();
  ASSERT_EQ(history.Archive(), even.Archive());
  const std::string whole = CsvText(ExportTable(history));
  ASSERT_GT(whole.size(), 3u << 16);  // several blocks
  const ReportRun out = RunInProcess({"export", "--history", file.string()});
  ASSERT_EQ(out.exitCode, 0) << out.err;
  EXPECT_EQ(out.out, whole);
  const auto lines = Lines(out.out);
  ASSERT_EQ(lines.size(), 5001u);
  EXPECT_EQ(lines[5000].substr(0, 5), "4999,");

  const fs::path csv = file.parent_path() / "all.csv";
  WriteBytes(csv, "what was there before\n");
  const ReportRun written =
      RunInProcess({"export", "--history", file.string(), "-o", csv.string()});
  ASSERT_EQ(written.exitCode, 0) << written.err;
  EXPECT_EQ(written.out, "");
  EXPECT_EQ(ReadBytes(csv), whole);

  const ReportRun dates =
      RunInProcess({"dates", "--history", file.string(), "--from", "10", "-o", csv.string()});
  ASSERT_EQ(dates.exitCode, 0) << dates.err;
  EXPECT_EQ(ReadBytes(csv), CsvText(DatesTable(history, 10, 5000)));

  const fs::path nowhere = file.parent_path() / "no" / "all.csv";
  const ReportRun failed =
      RunInProcess({"export", "--history", file.string(), "-o", nowhere.string()});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.err.find(nowhere.string() + " could not be written"), std::string::npos)
      << failed.err;
  EXPECT_FALSE(fs::exists(nowhere.parent_path()));
}

}  // namespace
}  // namespace lotto::test
