// SPDX-License-Identifier: GPL-3.0-or-later
// lotto-report on whole draws, in real SQLite files in a temporary folder: each published form
// imported with every field the saved history keeps; export then import --new giving back
// every field; the next file a game publishes adding exactly its new draws; the history's game
// chosen by the file's columns or --game, shown and set; a ticket checked in the game's prize
// classes; every bad row refused with its line and nothing changed.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/builtin_history.h"
#include "data/draw_calendar.h"
#include "data/history_store.h"
#include "report/csv.h"
#include "report/report_tables.h"
#include "report_run.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

// A folder of its own for one test, removed at its end.
class TemporaryFolder {
 public:
  fs::path Path() const { return fs::path(folder_.path().toStdString()); }

 private:
  QTemporaryDir folder_;
};

fs::path Fixture(const char* name) { return fs::path(LOTTO_REPORT_FIXTURES) / "published" / name; }

// A saved history of `history` in the folder, written by the store the program saves with.
fs::path SavedFile(const fs::path& folder, const DrawHistory& history) {
  const fs::path file = folder / "history.sqlite";
  HistoryStore store(file);
  EXPECT_TRUE(store.Load());
  EXPECT_TRUE(store.StartNewHistory(history));
  return file;
}

DrawHistory Loaded(const fs::path& file) {
  HistoryStore store(file);
  auto loaded = store.Load();
  EXPECT_TRUE(loaded && loaded.Value()) << (loaded ? "no file" : loaded.Error().reason);
  return loaded && loaded.Value() ? std::move(*loaded.Value()) : DrawHistory();
}

std::vector<std::string> LastLines(const std::string& text, std::size_t count) {
  const std::vector<std::string> lines = Lines(text);
  return {lines.end() - static_cast<std::ptrdiff_t>(std::min(count, lines.size())), lines.end()};
}

// Each fixture as the next file after the built-in draws: every field of its draws comes back in
// the export, several draws of a date in their order, the German payouts in units.
TEST(WholeDraws, EachPublishedFormKeepsEveryField) {
  struct Case {
    const char* file;
    std::vector<std::string> exported;  // the export's lines of the file's draws
  };
  const Case cases[] = {
      {"canada-649.csv",
       {"1018,\"Wednesday January  1, 2014\",5,18,23,31,40,46,12,,3100",
        "1019,\"Saturday January  4, 2014\",2,9,27,34,38,44,20,,3101",
        "1020,\"Saturday January  4, 2014\",11,16,22,29,37,48,3,,3101",
        "1021,\"Saturday January  4, 2014\",1,6,13,25,36,41,30,,3101",
        "1022,\"Wednesday January  8, 2014\",7,14,19,26,33,45,39,,3102"}},
      {"germany-6aus49.csv",
       {"1018,\"Wednesday May  1, 2013\",3,10,21,29,35,46,17,9,,0,,2,1205330.80,34,60118.20,930,"
        "2211.50,2004,171.20,49770,33.60,39118,15.10,801552,8.40,,",
        "1019,\"Saturday May  4, 2013\",8,12,19,27,33,48,,2,,1,9815031.60,4,702214.00,55,9730.10,"
        "498,3911.00,4122,188.40,58331,39.90,80921,19.80,1310447,9.70,1002815,5.00",
        "1020,\"Wednesday May  8, 2013\",4,15,22,30,37,41,,7,,0,,3,410223.10,41,11032.40,612,"
        "3480.90,3507,201.30,64812,42.70,71004,21.10,1201338,10.20,995014,5.00"}},
      {"czech-sportka.csv",
       {"1018,\"Sunday March  2, 2025\",5,8,21,29,34,47,16,,",
        "1019,\"Sunday March  2, 2025\",10,13,24,31,40,49,6,,",
        "1020,\"Wednesday March  5, 2025\",2,14,25,30,39,46,7,,",
        "1021,\"Wednesday March  5, 2025\",1,11,18,26,37,45,22,,",
        "1022,\"Friday March  7, 2025\",6,17,23,35,41,48,12,,",
        "1023,\"Friday March  7, 2025\",3,9,20,28,33,44,19,,"}},
      {"uk-lotto.csv",
       {"1018,\"Saturday June  8, 2013\",1,9,22,27,33,40,14,,1827",
        "1019,\"Wednesday June 12, 2013\",3,11,17,28,36,42,49,,1828",
        "1020,\"Saturday June 15, 2013\",6,19,24,31,38,45,2,,1829"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TemporaryFolder folder;
    DrawHistory builtin = BuiltinHistory();
    builtin.AppendDraw({3, 11, 19, 27, 35, 43});
    const fs::path file = SavedFile(folder.Path(), builtin);
    const ReportRun run =
        RunInProcess({"import", Fixture(c.file).string(), "--history", file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const ReportRun exported = RunInProcess({"export", "--history", file.string()});
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    EXPECT_EQ(LastLines(exported.out, c.exported.size()), c.exported);
  }
  // The German file's header names its classes as export writes them.
  TemporaryFolder folder;
  const fs::path file = SavedFile(folder.Path(), BuiltinHistory());
  ASSERT_EQ(
      RunInProcess({"import", Fixture("germany-6aus49.csv").string(), "--history", file.string()})
          .exitCode,
      0);
  const std::string header = Lines(RunInProcess({"export", "--history", file.string()}).out)[0];
  EXPECT_EQ(header.substr(0, header.find(",class 2 winners")),
            "index,date,n1,n2,n3,n4,n5,n6,bonus,extra,draw_number,class 1 winners,class 1 payout");
  EXPECT_EQ(header.substr(header.rfind(",class 9 winners")), ",class 9 winners,class 9 payout");
}

// A history with every field: bonus numbers, extra digits and draw numbers where it has them,
// two draws on some dates, payouts with classes nobody won.
DrawHistory EveryField() {
  std::vector<DatedDraw> rows;
  CivilDate date{2001, 1, 3};
  for (int i = 0; i < 230; ++i) {
    const Draw numbers{static_cast<std::uint8_t>(1 + i % 7),
                       static_cast<std::uint8_t>(10 + i % 5),
                       static_cast<std::uint8_t>(20 + i % 3),
                       30,
                       40,
                       45};
    DrawExtras extras;
    if (i % 3 != 0) extras.bonus = static_cast<std::uint8_t>(46 + i % 4);
    if (i % 4 != 1) extras.extra = static_cast<std::int8_t>(i % 10);
    if (i % 5 != 2) extras.drawNumber = 5000 + i;
    rows.push_back({date, numbers, extras});
    // Every eleventh date has a second draw, numbers of their own.
    if (i % 11 == 4) rows.push_back({date, Draw{44, 2, 13, 27, 38, 6}, {9, -1, 0}});
    date = AddDays(date, i % 2 == 0 ? 3 : 4);
  }
  DrawHistory history = DrawHistory::FromDatedDraws(rows);
  history.SetPayouts(5, {{1, 0, ClassPayout::kUnknown}, {2, 3, 12'345'678}, {3, 81'004, 600}});
  history.SetPayouts(200, {{2, ClassPayout::kUnknown, 5}, {3, 1, 0}});
  history.SetGame("germany-6aus49");
  return history;
}

struct Whole {
  std::vector<DatedDraw> draws;
  std::map<int, std::vector<ClassPayout>> payouts;
  std::string game;
  friend bool operator==(const Whole&, const Whole&) = default;
};
Whole WholeOf(const DrawHistory& history) {
  Whole whole{{}, history.Payouts(), history.Game()};
  for (int i = 0; i < history.TotalDraws(); ++i) {
    whole.draws.push_back({history.DateOf(i), history.ArchiveDraw(i), history.ExtrasOf(i)});
  }
  return whole;
}

TEST(WholeDraws, ExportThenImportNewGivesBackEveryField) {
  TemporaryFolder folder;
  const DrawHistory history = EveryField();
  const fs::path first = SavedFile(folder.Path(), history);
  const ReportRun exported = RunInProcess({"export", "--history", first.string()});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  // A date's two draws in their order, each with what it has.
  const std::vector<std::string> lines = Lines(exported.out);
  EXPECT_EQ(lines[0],
            "index,date,n1,n2,n3,n4,n5,n6,bonus,extra,draw_number,class 1 winners,class 1 payout,"
            "class 2 winners,class 2 payout,class 3 winners,class 3 payout");
  EXPECT_EQ(lines[5], "4,\"Wednesday January 17, 2001\",5,14,21,30,40,45,46,4,5004,,,,,,");
  EXPECT_EQ(lines[6],
            "5,\"Wednesday January 17, 2001\",44,2,13,27,38,6,9,,,0,,3,123456.78,81004,6.00");
  EXPECT_EQ(lines[201],
            "200,\"Saturday October  5, 2002\",2,13,20,30,40,45,,3,5183,,,,0.05,1,0.00");

  const fs::path backup = folder.Path() / "backup.csv";
  WriteBytes(backup, exported.out);
  const fs::path second = folder.Path() / "restored" / "history.sqlite";
  const ReportRun restored = RunInProcess({"import", "--new", backup.string(), "--game",
                                           "germany-6aus49", "--history", second.string()});
  ASSERT_EQ(restored.exitCode, 0) << restored.err;
  EXPECT_NE(restored.out.find("\nKept with the draws: their bonus numbers, extra digits, draw "
                              "numbers and prize classes' winners and payouts.\n"),
            std::string::npos)
      << restored.out;
  EXPECT_NE(restored.out.find("\n21 dates have more than one draw, kept in their order.\n"),
            std::string::npos)
      << restored.out;
  EXPECT_NE(restored.out.find("\nThe history's game is germany-6aus49 (Germany's Lotto 6aus49), "
                              "as --game gave it.\n"),
            std::string::npos)
      << restored.out;
  const DrawHistory back = Loaded(second);
  EXPECT_EQ(WholeOf(back), WholeOf(history));
  EXPECT_EQ(back.SourceName(), "backup.csv");
  EXPECT_EQ(RunInProcess({"export", "--history", second.string()}).out, exported.out);
}

// A correction of a draw's extras and a draw added with its own are in the change log with the
// extras replaced.
TEST(WholeDraws, TheChangeLogShowsTheExtrasReplaced) {
  TemporaryFolder folder;
  DrawHistory history = EveryField();
  const fs::path file = SavedFile(folder.Path(), history);
  HistoryStore store(file);
  ASSERT_TRUE(store.Load());
  ASSERT_TRUE(store.SaveDraw(history, 4, history.ArchiveDraw(4), {48, 1, 77}));
  ApplyDrawChange(history, 4, history.ArchiveDraw(4), {48, 1, 77});
  ASSERT_TRUE(store.SaveDraw(history, history.TotalDraws(), {1, 2, 3, 4, 5, 6}, {7, -1, 0}));
  const ReportRun run = RunInProcess({"changes", "--history", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = Lines(run.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1].substr(lines[1].find(',')),
            ",4,5 14 21 30 40 45 bonus 46 extra 4 draw 5004,5 14 21 30 40 45 bonus 48 extra 1 "
            "draw 77");
  EXPECT_EQ(lines[2].substr(lines[2].find(',')), ",251,,1 2 3 4 5 6 bonus 7");
}

// A published form of `count` draws, written row by row for the tests.
struct Form {
  const char* name;
  std::function<std::string(int count)> text;
  const char* game;  // as the summary names it
};

// A day as each form writes it: 2014-01-04, 04.01.2014, 4. 1. 2014, 04-Jan-2014.
enum class DayForm { Iso, German, Czech, British };
std::string Day(DayForm form, CivilDate date) {
  static const char* const kMonths[] = {"",    "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  char text[32];
  switch (form) {
    case DayForm::Iso:
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
      break;
    case DayForm::German:
      std::snprintf(text, sizeof text, "%02d.%02d.%04d", date.day, date.month, date.year);
      break;
    case DayForm::Czech:
      std::snprintf(text, sizeof text, "%d. %d. %04d", date.day, date.month, date.year);
      break;
    case DayForm::British:
      std::snprintf(text, sizeof text, "%02d-%s-%04d", date.day, kMonths[date.month], date.year);
      break;
  }
  return text;
}

std::string Numbers(int i, char separator) {
  std::string text;
  for (int n : {1 + i % 7, 10 + i % 5, 20 + i % 3, 30, 40, 45}) {
    text += separator + std::to_string(n);
  }
  return text;
}

const std::vector<Form>& Forms() {
  static const std::vector<Form> forms = {
      {"Canada's",
       [](int count) {
         std::string text =
             "\"PRODUCT\",\"DRAW NUMBER\",\"SEQUENCE NUMBER\",\"DRAW DATE\",\"NUMBER DRAWN 1\","
             "\"NUMBER DRAWN 2\",\"NUMBER DRAWN 3\",\"NUMBER DRAWN 4\",\"NUMBER DRAWN 5\","
             "\"NUMBER DRAWN 6\",\"BONUS NUMBER\"\n";
         for (int i = 0; i < count; ++i) {
           text += "\"649\"," + std::to_string(3100 + i) + ",0," +
                   Day(DayForm::Iso, AddDays({2014, 1, 1}, 3 * i)) + Numbers(i, ',') + ",49\n";
         }
         return text;
       },
       "canada-649 (Canada's Lotto 6/49)"},
      {"Germany's",
       [](int count) {
         std::string text = "Datum;Zahl 1;Zahl 2;Zahl 3;Zahl 4;Zahl 5;Zahl 6;Superzahl\r\n";
         for (int i = count - 1; i >= 0; --i) {
           text += Day(DayForm::German, AddDays({2014, 1, 1}, 3 * i)) + Numbers(i, ';') + ";" +
                   std::to_string(i % 10) + "\r\n";
         }
         return text;
       },
       "germany-6aus49 (Germany's Lotto 6aus49)"},
      {"the Czech",
       [](int count) {
         std::string text =
             "\xEF\xBB\xBF"
             "datum";
         for (int draw = 1; draw <= 2; ++draw) {
           for (int n = 1; n <= 6; ++n) {
             text += ";" + std::to_string(n) + ". \xC4\x8D\xC3\xADslo " + std::to_string(draw) +
                     ". tah";
           }
         }
         text += "\n";
         for (int i = 0; i < count / 2; ++i) {
           text += Day(DayForm::Czech, AddDays({2018, 3, 4}, 3 * i)) + Numbers(i, ';') + ";" +
                   std::to_string(2 + i % 5) + ";11;21;31;41;46\n";
         }
         return text;
       },
       "czech-sportka (the Czech Sportka (two draws a date))"},
      {"the British",
       [](int count) {
         std::string text =
             "DrawDate,Ball 1,Ball 2,Ball 3,Ball 4,Ball 5,Ball 6,Bonus Ball,Ball Set,Machine\n";
         for (int i = 0; i < count; ++i) {
           text += Day(DayForm::British, AddDays({2005, 1, 1}, 3 * i)) + Numbers(i, ',') +
                   ",49,3,Merlin\n";
         }
         return text;
       },
       "uk-lotto (the British Lotto (six of 49, 1994 to 2015))"},
  };
  return forms;
}

// import --new takes the game the file's columns show, says so, and `game` shows it; --game
// chooses another.
TEST(WholeDraws, ANewHistoryTakesTheGameItsFileShows) {
  for (const Form& form : Forms()) {
    SCOPED_TRACE(form.name);
    TemporaryFolder folder;
    const fs::path input = folder.Path() / "draws.csv";
    WriteBytes(input, form.text(210));
    const fs::path file = folder.Path() / "history.sqlite";
    const ReportRun run =
        RunInProcess({"import", "--new", input.string(), "--history", file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\nThe history's game is " + std::string(form.game) +
                           ", as the file's columns show; lotto-report game NAME sets "
                           "another.\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(Loaded(file).TotalDraws(), 210);
    EXPECT_EQ(RunInProcess({"game", "--history", file.string()}).out,
              std::string(form.game) + "\n");

    const ReportRun chosen = RunInProcess(
        {"import", "--new", input.string(), "--game", "poland-lotto", "--history", file.string()});
    ASSERT_EQ(chosen.exitCode, 0) << chosen.err;
    EXPECT_NE(chosen.out.find("\nThe history's game is poland-lotto (Poland's Lotto), as --game "
                              "gave it.\n"),
              std::string::npos)
        << chosen.out;
    EXPECT_EQ(Loaded(file).Game(), "poland-lotto");
  }
}

// A file of dates and numbers alone makes a plain history and says nothing of a game, as before.
TEST(WholeDraws, APlainFileMakesAPlainHistory) {
  TemporaryFolder folder;
  const fs::path input = folder.Path() / "draws.csv";
  std::string text = "Date,N1,N2,N3,N4,N5,N6\n";
  for (int i = 0; i < 210; ++i) {
    const CivilDate date = AddDays({2014, 1, 1}, 3 * i);
    text += Day(DayForm::Iso, date) + Numbers(i, ',') + "\n";
  }
  WriteBytes(input, text);
  const fs::path file = folder.Path() / "history.sqlite";
  const ReportRun run =
      RunInProcess({"import", "--new", input.string(), "--history", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out.find("The history's game"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Kept"), std::string::npos) << run.out;
  EXPECT_EQ(RunInProcess({"game", "--history", file.string()}).out,
            "plain (numbers matched only)\n");
}

TEST(WholeDraws, TheGameIsSetInTheSavedHistory) {
  TemporaryFolder folder;
  const fs::path file = SavedFile(folder.Path(), BuiltinHistory());
  const std::string bytes = ReadBytes(file);
  struct Step {
    std::vector<std::string> args;
    int exitCode;
    std::string out;   // standard output, or the error on standard error
    const char* game;  // the history's game afterwards
  };
  const Step steps[] = {
      {{"game"}, 0, "plain (numbers matched only)\n", ""},
      {{"game", "canada-649"},
       0,
       "The history's game is now canada-649 (Canada's Lotto 6/49); it was plain (numbers matched "
       "only). The change log lists changed draws only, so it does not show this change.\n",
       "canada-649"},
      {{"game"}, 0, "canada-649 (Canada's Lotto 6/49)\n", "canada-649"},
      {{"game", "canada-649"},
       0,
       "The history's game is canada-649 (Canada's Lotto 6/49) already; nothing was changed.\n",
       "canada-649"},
      {{"game", "atlantis"},
       2,
       "lotto-report: unknown game \"atlantis\"; one of plain, canada-649, germany-6aus49, "
       "uk-lotto, czech-sportka, poland-lotto\n",
       "canada-649"},
      {{"game", "uk-lotto", "-o", "out.txt"},
       2,
       "lotto-report: game takes no -o option: it prints one line\n",
       "canada-649"},
      {{"game", "plain"},
       0,
       "The history's game is now plain (numbers matched only); it was canada-649 (Canada's Lotto "
       "6/49). The change log lists changed draws only, so it does not show this change.\n",
       ""},
  };
  for (const Step& step : steps) {
    std::vector<std::string> args = step.args;
    SCOPED_TRACE(args.back());
    args.insert(args.end(), {"--history", file.string()});
    const ReportRun run = RunInProcess(args);
    EXPECT_EQ(run.exitCode, step.exitCode);
    EXPECT_EQ(step.exitCode == 0 ? run.out : run.err, step.out);
    EXPECT_EQ(Loaded(file).Game(), step.game);
  }
  auto log = HistoryStore(file).ReadChangeLogAlone();
  ASSERT_TRUE(log && log.Value());
  EXPECT_TRUE(log.Value()->empty());

  // Without a saved history there is none to set; the built-in draws are of no game; --game is
  // for a new history.
  const fs::path none = folder.Path() / "none" / "history.sqlite";
  const ReportRun noFile = RunInProcess({"game", "uk-lotto"}, none);
  EXPECT_EQ(noFile.exitCode, 1);
  EXPECT_EQ(noFile.err,
            "lotto-report: there is no saved history whose game could be set; lotto-report "
            "import --new FILE starts one\n");
  EXPECT_FALSE(fs::exists(none));
  EXPECT_EQ(
      RunInProcess({"game", "uk-lotto", "--builtin"}).err,
      "lotto-report: --builtin cannot be used with game: the built-in draws are of no game\n");
  EXPECT_EQ(
      RunInProcess({"import", Fixture("uk-lotto.csv").string(), "--game", "uk-lotto", "--history",
                    file.string()})
          .err,
      "lotto-report: --game needs --new: the game of the history in place is set by lotto-report "
      "game NAME\n");
}

// A Canadian file of 210 draws, then the next one the lottery publishes: the same rows, a second
// draw of the latest date and a later draw.
TEST(WholeDraws, TheNextFileAddsItsNewDrawsAndChecksTheStoredOnes) {
  TemporaryFolder folder;
  const fs::path first = folder.Path() / "first.csv";
  const std::string text = Forms()[0].text(210);
  WriteBytes(first, text);
  const fs::path file = folder.Path() / "history.sqlite";
  ASSERT_EQ(RunInProcess({"import", "--new", first.string(), "--history", file.string()}).exitCode,
            0);
  const std::string latest = Day(DayForm::Iso, AddDays({2014, 1, 1}, 3 * 209));
  const std::string later = Day(DayForm::Iso, AddDays({2014, 1, 1}, 3 * 210));
  const fs::path next = folder.Path() / "next.csv";
  WriteBytes(next, text + "\"649\",3309,1," + latest + ",2,11,21,31,41,46,48\n\"649\",3310,0," +
                       later + ",3,12,22,32,42,47,1\n");
  const ReportRun run = RunInProcess({"import", next.string(), "--history", file.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("Imported 2 draws (index 210 to 211, "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\n210 draws of the file were stored already and left as they are.\n"
                         "Kept with the draws: their bonus numbers and draw numbers.\n"
                         "1 date has more than one draw, kept in their order.\n"
                         "Left out the column PRODUCT.\n"),
            std::string::npos)
      << run.out;
  const DrawHistory stored = Loaded(file);
  ASSERT_EQ(stored.TotalDraws(), 212);
  EXPECT_EQ(stored.PlaceInDate(210), 1);
  EXPECT_EQ(stored.ArchiveDraw(210), (Draw{2, 11, 21, 31, 41, 46}));
  EXPECT_EQ(stored.ExtrasOf(210), (DrawExtras{48, DrawExtras::kNoExtra, 3309}));
  EXPECT_EQ(stored.ExtrasOf(211).bonus, 1);
  EXPECT_EQ(stored.SourceName(), "next.csv");
  EXPECT_EQ(stored.Game(), "canada-649");

  // The same file again adds nothing; a stored draw with another bonus number is refused.
  const std::string bytes = ReadBytes(file);
  EXPECT_NE(
      RunInProcess({"import", next.string(), "--history", file.string()}).out.find("No new draws"),
      std::string::npos);
  std::string changed = ReadBytes(next);
  changed.replace(changed.find(",45,49\n"), 7, ",45,48\n");  // the first draw's bonus
  const fs::path wrong = folder.Path() / "wrong.csv";
  WriteBytes(wrong, changed);
  const ReportRun refused = RunInProcess({"import", wrong.string(), "--history", file.string()});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_NE(refused.err.find(": line 2: the draw of Wednesday January  1, 2014 (index 0) is "
                             "stored with the bonus number 49, the file has 48; nothing was "
                             "imported\n"),
            std::string::npos)
      << refused.err;
  EXPECT_EQ(ReadBytes(file), bytes);
}

// Each bad row of a published form stops the import at its line, and the saved history in place
// stays as it was, byte for byte.
TEST(WholeDraws, ABadRowOfAPublishedFormChangesNothing) {
  struct Case {
    const char* name;
    std::string text;
    const char* said;
  };
  const std::string canada = Forms()[0].text(210);
  const std::string germany = Forms()[1].text(210);
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  const Case cases[] = {
      {"a bonus among the six", replaced(canada, "30,40,45,49\n", "30,40,45,45\n"),
       ": line 2: the bonus number 45 is one of the six numbers"},
      {"a bonus above 49",
       replaced(canada, "30,40,45,49\n\"649\",3101", "30,40,45,50\n\"649\",3101"),
       ": line 2: the bonus number is 50; it is 1 to 49"},
      {"an extra digit of 12", replaced(germany, ";30;40;45;9\r\n", ";30;40;45;12\r\n"),
       ": line 2: the extra digit is 12; it is one digit, 0 to 9"},
      {"the same draw twice on a date",
       replaced(canada, "\"649\",3102,0,",
                "\"649\",3101,1,2014-01-04,2,11,20,30,40,45,49\n\"649\",3101,2,2014-01-04,2,11,20,"
                "30,40,45,49\n\"649\",3102,0,"),
       ": line 5: the draw of January 4, 2014 is the one of line 4 again"},
      {"a game of more numbers", Forms()[3].text(210) + "14-Oct-2015,4,13,20,31,38,52,9,3,Merlin\n",
       ": line 212: number 6 is 52; the numbers are 1 to 49; the file's game changed to one of "
       "more numbers by this line"},
  };
  TemporaryFolder folder;
  const fs::path file = SavedFile(folder.Path(), BuiltinHistory());
  const std::string bytes = ReadBytes(file);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path input = folder.Path() / "bad.csv";
    WriteBytes(input, c.text);
    for (const bool fresh : {true, false}) {
      std::vector<std::string> args{"import", input.string(), "--history", file.string()};
      if (fresh) args.emplace_back("--new");
      const ReportRun run = RunInProcess(args);
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.out, "");
      EXPECT_NE(run.err.find(input.string() + c.said), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("; nothing was imported\n"), std::string::npos) << run.err;
      EXPECT_EQ(ReadBytes(file), bytes);
      EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 2);
    }
  }
}

// Canada's game: a ticket in any order, the draws that win a class with their bonus and payout,
// and the summary in classes; Germany's: the Superzahl by --extra.
TEST(WholeDraws, CheckInTheHistorysPrizeClasses) {
  TemporaryFolder folder;
  std::vector<DatedDraw> rows;
  for (int i = 0; i < 210; ++i) {
    rows.push_back({AddDays({2020, 1, 1}, 3 * i), Draw{40, 41, 42, 43, 44, 45}, {46, -1, 100 + i}});
  }
  rows[7].numbers = {1, 2, 3, 9, 10, 11};  // 3/6
  rows[8].numbers = {1, 2, 3, 4, 5, 12};   // 5/6 + Bonus with 6 as the bonus
  rows[8].extras.bonus = 6;
  DrawHistory history = DrawHistory::FromDatedDraws(rows);
  history.SetPayouts(8, {{2, 1, 25'000'000}});
  history.SetGame("canada-649");
  const fs::path file = SavedFile(folder.Path(), history);
  const ReportRun check =
      RunInProcess({"check", "6", "5", "4", "3", "2", "1", "--history", file.string()});
  ASSERT_EQ(check.exitCode, 0) << check.err;
  EXPECT_EQ(check.out,
            "index,date,shared,shared_numbers,draw_number,bonus,extra,class,payout\n"
            "7,\"Wednesday January 22, 2020\",3,1 2 3,107,46,,3/6,\n"
            "8,\"Saturday January 25, 2020\",5,1 2 3 4 5,108,6,,5/6 + Bonus,250000.00\n");
  EXPECT_EQ(check.err, "");
  const ReportRun summary = RunInProcess({"check", "1", "2", "3", "4", "5", "6", "--summary",
                                          "--from", "7", "--to", "8", "--history", file.string()});
  ASSERT_EQ(summary.exitCode, 0) << summary.err;
  const std::vector<std::string> lines = Lines(summary.out);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[0], "class,seen,expected");
  // 2 x C(6,5) C(43,1) / C(49,6) x 1 / 43: the bonus drawn from the 43 balls left.
  EXPECT_EQ(lines[2], "5/6 + Bonus,1,0.000001");
  // 2 x C(6,3) C(43,3) / C(49,6) = 2 x 246820 / 13983816.
  EXPECT_EQ(lines[5], "3/6,1,0.035301");
  EXPECT_EQ(RunInProcess(
                {"check", "1", "2", "3", "4", "5", "6", "--extra", "3", "--history", file.string()})
                .err,
            "lotto-report: --extra: the history's game canada-649 (Canada's Lotto 6/49) matches no "
            "extra digit\n");

  // Germany's game matches the Superzahl: without --extra no class that needs it is won.
  history.SetGame("germany-6aus49");
  for (int i = 0; i < history.TotalDraws(); ++i) {
    history.ReplaceDraw(i, history.ArchiveDraw(i), {DrawExtras::kNoBonus, 4, 0});
  }
  TemporaryFolder other;
  const fs::path german = SavedFile(other.Path(), history);
  const ReportRun withDigit = RunInProcess(
      {"check", "1", "2", "3", "4", "5", "12", "--extra", "4", "--history", german.string()});
  EXPECT_EQ(Lines(withDigit.out).at(2),
            "8,\"Saturday January 25, 2020\",6,1 2 3 4 5 12,,,4,Klasse 1 (6 + Superzahl),");
  const ReportRun withoutDigit =
      RunInProcess({"check", "1", "2", "3", "4", "5", "12", "--history", german.string()});
  EXPECT_EQ(Lines(withoutDigit.out).at(2),
            "8,\"Saturday January 25, 2020\",6,1 2 3 4 5 12,,,4,Klasse 2 (6),250000.00");
  EXPECT_EQ(withoutDigit.err,
            "lotto-report: note: germany-6aus49 matches an extra digit; without --extra D no class "
            "that needs it was won\n");
}

// The plain game checks by the numbers shared, as before games were kept; --extra has nothing to
// match there.
TEST(WholeDraws, CheckInThePlainGameIsAsBefore) {
  const ReportRun run = RunInProcess(
      {"check", "13", "9", "40", "23", "8", "42", "--from", "891", "--to", "891", "--builtin"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "index,date,shared,shared_numbers\n891,\"" +
                         DrawDateText(BuiltinHistory().DateOf(891)) + "\",6,8 9 13 23 40 42\n");
  const ReportRun extra =
      RunInProcess({"check", "1", "2", "3", "4", "5", "6", "--extra", "4", "--builtin"});
  EXPECT_EQ(extra.exitCode, 1);
  EXPECT_EQ(extra.err,
            "lotto-report: --extra: the history's game is plain, which matches no extra digit; "
            "lotto-report game NAME sets the game that draws one\n");
  EXPECT_EQ(RunInProcess({"check", "1", "2", "3", "4", "5", "6", "--extra", "10", "--builtin"}).err,
            "lotto-report: --extra: 10 is out of range; the allowed range is 0 to 9\n");
}

}  // namespace
}  // namespace lotto::test
