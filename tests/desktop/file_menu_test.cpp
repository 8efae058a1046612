// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's File pop-up on real Qt widgets: a file of published draws opened through
// it (the file dialog bypassed, the message boxes answered as a user would), the history it
// replaces kept aside, faults that change nothing, export, and the built-in draws again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDialog>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "data/draw_calendar.h"
#include "data/history_store.h"
#include "desktop/desktop_shell.h"
#include "desktop/file_commands.h"
#include "support/box_answers.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

// The program with its File pop-up, its store in a temporary data folder and the file dialogs
// replaced by the paths the test chooses.
struct Program {
  explicit Program(DrawHistory history, bool withStore = true)
      : qt(std::move(history)),
        store(HistoryFileIn(DataFolder())),
        shell(qt.App(), qt.Host().FrameWidget()) {
    if (withStore) qt.App().SetStore(&store);
    AddFileCommands(shell, {[this](QWidget*, const fs::path& offered) {
                              foldersOffered.push_back(offered);
                              return toOpen;
                            },
                            [this](QWidget*, const fs::path& offered) {
                              foldersOffered.push_back(offered);
                              return toExport;
                            }});
    qt.App().SetDesktopActions(&shell);
  }

  fs::path DataFolder() const { return fs::path(folder.path().toStdString()) / "data"; }
  fs::path Path(const std::string& name) const {
    return fs::path(folder.path().toStdString()) / name;
  }
  // The files of saved draws in the data folder: the saved file and those kept aside.
  std::vector<std::string> SavedFiles() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(DataFolder(), error)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind(kHistoryFileName, 0) == 0 && name.find("-journal") == std::string::npos) {
        names.push_back(name);
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  QTemporaryDir folder;
  QtApp qt;
  HistoryStore store;
  DesktopShell shell;
  fs::path toOpen;
  fs::path toExport;
  std::vector<fs::path> foldersOffered;  // where each file dialog opened, in turn
};

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Weekly draws on Saturdays from January 1, 1955, as a lottery publishes them: semicolons,
// a header in its own language, day.month.year, newest first, and a bonus number.
std::string PublishedDraws(int count) {
  const std::vector<CivilDate> dates = DrawDays({1955, 1, 1}, count, {6});
  const DrawHistory numbers = EvenHistory(count);
  std::ostringstream text;
  text << "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Superzahl\r\n";
  for (int i = count - 1; i >= 0; --i) {
    const CivilDate& date = dates[static_cast<std::size_t>(i)];
    text << (date.day < 10 ? "0" : "") << date.day << '.' << (date.month < 10 ? "0" : "")
         << date.month << '.' << date.year;
    for (int n : numbers.ArchiveDraw(i)) text << ';' << n;
    text << ';' << i % 10 << "\r\n";
  }
  return text.str();
}

// The text with one field of one line (both counted from 1) replaced.
std::string WithField(std::string text, int line, int field, const std::string& value) {
  std::size_t start = 0;
  for (int i = 1; i < line; ++i) start = text.find('\n', start) + 1;
  for (int i = 1; i < field; ++i) start = text.find(';', start) + 1;
  const std::size_t end = text.find_first_of(";\r\n", start);
  return text.replace(start, end - start, value);
}

constexpr const char* kOk = "OK";

TEST(FileMenu, OpensPublishedDrawsAndTheDateScreensShowTheirDates) {
  Program program(BuiltinHistory());
  ASSERT_TRUE(program.store.StartNewHistory(BuiltinHistory()));  // a saved file to keep aside
  program.toOpen = program.Path("lotto.csv");
  WriteFile(program.toOpen, PublishedDraws(260));

  BoxAnswers answers({kReplaceButton, kOk});
  ASSERT_TRUE(program.qt.ChooseMenu(cm_OpenDrawsFromFile));
  ASSERT_EQ(answers.seen.size(), 2u);
  EXPECT_EQ(answers.seen[0].caption, "Open Draws from File");
  EXPECT_EQ(answers.seen[0].text,
            "The 260 draws, from Saturday January  1, 1955 to Saturday December 19, 1959, in\n" +
                program.toOpen.string() +
                "\nwill replace the current 1017 draws, from Saturday November  5, 1983 to "
                "Wednesday February 26, 1997.\n\nThe current saved draws are kept aside under a "
                "new name in the same folder, with their change log.");
  EXPECT_EQ(answers.seen[1].caption, "Draws Replaced");
  EXPECT_NE(answers.seen[1].text.find("kept as"), std::string::npos) << answers.seen[1].text;

  const DrawHistory& history = program.qt.App().State().history;
  ASSERT_EQ(history.TotalDraws(), 260);
  EXPECT_EQ(history.ArchiveDraw(0), (Draw{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(program.SavedFiles().size(), 2u);  // the new saved file and the one kept aside

  // The chart's date screen opens on the file's latest draw and goes back to its first.
  ASSERT_TRUE(program.qt.Press(id_FrequencyChart));
  EXPECT_EQ(program.qt.Selection().SelectedDateText, "Saturday December 19, 1959");
  const QImage latest = program.qt.Grab();
  ASSERT_TRUE(program.qt.Press(id_FirstDraw));
  EXPECT_EQ(program.qt.Selection().SelectedDateText, "Saturday January  1, 1955");
  const QImage first = program.qt.Grab();
  SaveScreenshot(first, "file-menu-chart-date-1955");

  // The same pictures as a program started on those draws shows.
  QtApp started(DatedHistory(DrawDays({1955, 1, 1}, 260, {6})));
  ASSERT_TRUE(started.Press(id_FrequencyChart));
  EXPECT_EQ(started.Grab(), latest);
  ASSERT_TRUE(started.Press(id_FirstDraw));
  EXPECT_EQ(started.Grab(), first);
  QtApp builtin(BuiltinHistory());
  ASSERT_TRUE(builtin.Press(id_FrequencyChart));
  EXPECT_NE(builtin.Grab(), latest);
}

// The draws opened are the saved history: the next start shows them with their dates.
TEST(FileMenu, TheOpenedDrawsAndTheirDatesAreThereAfterARestart) {
  Program program(BuiltinHistory());
  program.toOpen = program.Path("lotto.csv");
  WriteFile(program.toOpen, PublishedDraws(260));
  {
    BoxAnswers answers({kReplaceButton, kOk});
    ASSERT_TRUE(program.qt.ChooseMenu(cm_OpenDrawsFromFile));
  }
  StartupHistory startup = LoadOrBuiltin(program.store.File());
  ASSERT_FALSE(startup.message) << *startup.message;
  ASSERT_EQ(startup.history.TotalDraws(), 260);
  QtApp restarted(std::move(startup.history));
  ASSERT_TRUE(restarted.Press(id_FrequencyChart));
  EXPECT_EQ(restarted.Selection().SelectedDateText, "Saturday December 19, 1959");
  ASSERT_TRUE(restarted.Press(id_FirstDraw));
  EXPECT_EQ(restarted.Selection().SelectedDateText, "Saturday January  1, 1955");
}

TEST(FileMenu, FilesThatCannotBeUsedChangeNothing) {
  struct Row {
    const char* name;
    std::string text;  // empty: no such file
    std::string says;
  };
  const Row rows[] = {
      {"too few draws", PublishedDraws(100), "the file holds 100 draws; a new history needs"},
      {"a number out of range", WithField(PublishedDraws(210), 5, 4, "60"), "line 5: "},
      {"a date that is not a day", WithField(PublishedDraws(210), 7, 1, "31.02.1958"), "line 7: "},
      {"no such file", "", "could not be opened"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Program program(BuiltinHistory());
    program.toOpen = program.Path("draws.csv");
    if (!row.text.empty()) WriteFile(program.toOpen, row.text);
    BoxAnswers answers({kOk});
    ASSERT_TRUE(program.qt.ChooseMenu(cm_OpenDrawsFromFile));
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].caption, "Draws Not Opened");
    EXPECT_NE(answers.seen[0].text.find(row.says), std::string::npos) << answers.seen[0].text;
    EXPECT_NE(answers.seen[0].text.find("Nothing was changed."), std::string::npos);
    EXPECT_EQ(program.qt.App().State().history.TotalDraws(), 1017);
    EXPECT_TRUE(program.SavedFiles().empty());
  }
}

// What is not a file of draws, chosen in the menu or given on the command line, is named for
// what it is, and a FIFO that no program writes to is given up on instead of hanging the program.
TEST(FileMenu, WhatIsNotAFileIsNamedForWhatItIs) {
  enum class Thing { Folder, Device, Fifo };
  struct Row {
    const char* name;
    Thing thing;
    bool fromMenu;  // else given, as on the command line
    const char* says;
  };
  const Row rows[] = {
      {"a folder", Thing::Folder, true, "cannot be used: it is a folder, not a file."},
      {"a device", Thing::Device, false, "cannot be used: it is a character device, not a file."},
      {"a FIFO no program writes to", Thing::Fifo, false,
       "cannot be used: it gave nothing to read: it is a pipe that no program wrote to within"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Program program(BuiltinHistory());
    fs::path file = program.Path("draws.csv");
    switch (row.thing) {
      case Thing::Folder:
        fs::create_directory(file);
        break;
      case Thing::Device:
        file = "/dev/null";
        break;
      case Thing::Fifo:
        ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
        break;
    }
    program.toOpen = file;
    BoxAnswers answers({kOk});
    if (row.fromMenu) {
      ASSERT_TRUE(program.qt.ChooseMenu(cm_OpenDrawsFromFile));
    } else {
      OpenGivenDrawsFile(program.shell, file);
    }
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].caption, "Draws Not Opened");
    EXPECT_NE(answers.seen[0].text.find(row.says), std::string::npos) << answers.seen[0].text;
    EXPECT_EQ(program.qt.App().State().history.TotalDraws(), 1017);
    EXPECT_TRUE(program.SavedFiles().empty());
  }
}

TEST(FileMenu, CancellingChangesNothing) {
  Program program(BuiltinHistory());
  {
    BoxAnswers none({});
    ASSERT_TRUE(program.qt.ChooseMenu(cm_OpenDrawsFromFile));  // the file dialog cancelled
    EXPECT_TRUE(none.seen.empty());
  }
  program.toOpen = program.Path("lotto.csv");
  WriteFile(program.toOpen, PublishedDraws(300));
  BoxAnswers answers({kCancelButton});
  ASSERT_TRUE(program.qt.ChooseMenu(cm_OpenDrawsFromFile));
  ASSERT_EQ(answers.seen.size(), 1u);
  EXPECT_NE(answers.seen[0].text.find("There is no saved file of the current draws"),
            std::string::npos)
      << answers.seen[0].text;
  EXPECT_EQ(program.qt.App().State().history.TotalDraws(), 1017);
  EXPECT_TRUE(program.SavedFiles().empty());
}

TEST(FileMenu, DatesWithSlashesAskWhetherTheDayOrTheMonthComesFirst) {
  std::string text = "date,n1,n2,n3,n4,n5,n6\n";
  const std::vector<CivilDate> dates = DrawDays({1990, 1, 3}, 210, {3});
  for (const CivilDate& date : dates) {
    text += std::to_string(date.day) + "/" + std::to_string(date.month) + "/" +
            std::to_string(date.year) + ",1,2,3,4,5,6\n";
  }
  // Read month first, 17/1/1990 is no day: that file cannot be used.
  struct Row {
    const char* answer;
    bool opened;
  };
  const Row rows[] = {{kDayFirstButton, true}, {kMonthFirstButton, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    Program program(BuiltinHistory(), false);
    program.toOpen = program.Path("slashes.csv");
    WriteFile(program.toOpen, text);
    BoxAnswers answers({row.answer, row.opened ? kReplaceButton : kOk, kOk});
    ASSERT_TRUE(program.qt.ChooseMenu(cm_OpenDrawsFromFile));
    ASSERT_EQ(answers.seen.size(), row.opened ? 3u : 2u);
    EXPECT_EQ(answers.seen[0].caption, "Order of Day and Month");
    EXPECT_NE(answers.seen[0].text.find("line 2"), std::string::npos) << answers.seen[0].text;
    const DrawHistory& history = program.qt.App().State().history;
    if (row.opened) {
      EXPECT_EQ(history.DateOf(0), (CivilDate{1990, 1, 3}));
      EXPECT_EQ(history.DateOf(209), dates.back());
      EXPECT_NE(answers.seen[1].text.find("No place to keep saved draws is known"),
                std::string::npos);
      EXPECT_NE(answers.seen[2].text.find("for this run"), std::string::npos);
    } else {
      EXPECT_EQ(answers.seen[1].caption, "Draws Not Opened");
      EXPECT_EQ(history.TotalDraws(), 1017);
    }
  }
}

TEST(FileMenu, ExportWritesTheHistoryAndOpeningItGivesItBack) {
  DrawHistory history = DatedHistory(DrawDays({1955, 1, 1}, 260, {6}));
  history.ReplaceDraw(3, {49, 1, 17, 2, 33, 8});  // a correction, kept in its stored order
  Program program(history);
  program.toExport = program.Path("backup.csv");
  {
    BoxAnswers answers({kOk});
    ASSERT_TRUE(program.qt.ChooseMenu(cm_ExportDraws));
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].caption, "Draws Exported");
    EXPECT_EQ(answers.seen[0].text, "260 draws written to " + program.toExport.string());
  }
  std::ifstream in(program.toExport);
  std::string header, first;
  std::getline(in, header);
  std::getline(in, first);
  EXPECT_EQ(header, "index,date,n1,n2,n3,n4,n5,n6,bonus,extra,draw_number");
  EXPECT_EQ(first, "0,\"Saturday January  1, 1955\",1,2,3,4,5,6,,,");

  // The backup opened again in a program on the built-in draws gives the same history back.
  {
    Program restored(BuiltinHistory());
    restored.toOpen = program.toExport;
    BoxAnswers answers({kReplaceButton, kOk});
    ASSERT_TRUE(restored.qt.ChooseMenu(cm_OpenDrawsFromFile));
    const DrawHistory& back = restored.qt.App().State().history;
    ASSERT_EQ(back.TotalDraws(), 260);
    EXPECT_EQ(back.Archive(), history.Archive());
    for (int i = 0; i < 260; ++i) ASSERT_EQ(back.DateOf(i), history.DateOf(i)) << i;
  }

  // A place that cannot be written says why, and leaves nothing behind.
  program.toExport = program.Path("no-such-folder") / "backup.csv";
  BoxAnswers failure({kOk});
  ASSERT_TRUE(program.qt.ChooseMenu(cm_ExportDraws));
  ASSERT_EQ(failure.seen.size(), 1u);
  EXPECT_EQ(failure.seen[0].caption, "Draws Not Exported");
  EXPECT_NE(failure.seen[0].text.find(program.toExport.string()), std::string::npos);
  EXPECT_FALSE(fs::exists(program.toExport));
}

// Each file dialog opens in the folder of the file last opened or exported in the run (the
// first in the home folder); an export that failed leaves it as it was.
TEST(FileMenu, FileDialogsOpenInTheFolderLastUsed) {
  Program program(DatedHistory(DrawDays({1955, 1, 1}, 260, {6})), false);
  const fs::path exports = program.Path("exports");
  const fs::path published = program.Path("published");
  fs::create_directories(exports);
  fs::create_directories(published);
  program.toExport = exports / "first.csv";
  program.toOpen = published / "lotto.csv";
  WriteFile(program.toOpen, PublishedDraws(260));
  BoxAnswers answers({kOk, kOk, kReplaceButton, kOk, kOk, kOk});
  ASSERT_TRUE(program.qt.ChooseMenu(cm_ExportDraws));
  ASSERT_TRUE(program.qt.ChooseMenu(cm_ExportDraws));
  ASSERT_TRUE(program.qt.ChooseMenu(cm_OpenDrawsFromFile));
  program.toExport = program.Path("no-such-folder") / "backup.csv";
  ASSERT_TRUE(program.qt.ChooseMenu(cm_ExportDraws));
  ASSERT_TRUE(program.qt.ChooseMenu(cm_ExportDraws));
  EXPECT_EQ(program.foldersOffered,
            (std::vector<fs::path>{{}, exports, exports, published, published}));
  ASSERT_EQ(answers.seen.size(), 6u);
  EXPECT_EQ(answers.seen[0].text, "260 draws written to " + (exports / "first.csv").string());
  EXPECT_EQ(answers.seen[4].caption, "Draws Not Exported");
}

constexpr const char* kBuiltinTitle = "Varnholt 'Lotto 6/49' Analyzer";

std::string FrameTitle(Program& program) {
  return program.qt.Host().FrameWidget()->windowTitle().toStdString();
}

// The main window's title names the file the draws were opened from and their dates, through a
// screen opened and closed; for the built-in draws it is the program's name alone.
TEST(FileMenu, TheTitleNamesTheFileOfTheDrawsAndTheirDates) {
  Program program(BuiltinHistory());
  EXPECT_EQ(FrameTitle(program), kBuiltinTitle);
  program.toOpen = program.Path("lotto.csv");
  WriteFile(program.toOpen, PublishedDraws(260));
  const std::string opened =
      std::string(kBuiltinTitle) + " - lotto.csv (January 1, 1955 to December 19, 1959)";
  {
    BoxAnswers answers({kReplaceButton, kOk});
    ASSERT_TRUE(program.qt.ChooseMenu(cm_OpenDrawsFromFile));
  }
  EXPECT_EQ(FrameTitle(program), opened);
  ASSERT_TRUE(program.qt.Press(id_FrequencyAnalyses));
  EXPECT_NE(FrameTitle(program), opened);
  ASSERT_TRUE(program.qt.Press(id_Exit));
  EXPECT_EQ(FrameTitle(program), opened);
  BoxAnswers answers({kReplaceButton, kOk});
  ASSERT_TRUE(program.qt.ChooseMenu(cm_UseBuiltinDraws));
  EXPECT_EQ(FrameTitle(program), kBuiltinTitle);
}

// At start-up the draws come from the saved file, named in the title unless they are the
// built-in ones.
TEST(FileMenu, TheTitleNamesTheSavedFileAtStartUpUnlessItHoldsTheBuiltinDraws) {
  struct Row {
    const char* name;
    DrawHistory history;
    std::string title;
  };
  DrawHistory corrected = BuiltinHistory();
  corrected.ReplaceDraw(5, {1, 2, 3, 4, 5, 6});
  const Row rows[] = {
      {"the built-in draws", BuiltinHistory(), kBuiltinTitle},
      {"the built-in draws corrected", corrected,
       std::string(kBuiltinTitle) + " - history.sqlite (November 5, 1983 to February 26, 1997)"},
      {"draws of a file", DatedHistory(DrawDays({1955, 1, 1}, 260, {6})),
       std::string(kBuiltinTitle) + " - history.sqlite (January 1, 1955 to December 19, 1959)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Program program(row.history);
    program.qt.App().SetHistorySource("history.sqlite");
    EXPECT_EQ(FrameTitle(program), row.title);
  }
}

TEST(FileMenu, UseTheBuiltinDrawsKeepsTheSavedFileAside) {
  Program program(DatedHistory(DrawDays({1955, 1, 1}, 260, {6})));
  ASSERT_TRUE(program.store.StartNewHistory(program.qt.App().State().history));
  auto answers = std::make_unique<BoxAnswers>(std::vector<std::string>{kReplaceButton, kOk});
  ASSERT_TRUE(program.qt.ChooseMenu(cm_UseBuiltinDraws));
  ASSERT_EQ(answers->seen.size(), 2u);
  EXPECT_EQ(answers->seen[0].caption, "Use the Built-in Draws");
  EXPECT_EQ(answers->seen[0].text.substr(0, answers->seen[0].text.find("\n\n")),
            "The built-in 1017 draws, from Saturday November  5, 1983 to Wednesday February "
            "26, 1997, will replace the current 260 draws, from Saturday January  1, 1955 to "
            "Saturday December 19, 1959.");
  EXPECT_EQ(program.qt.App().State().history.Archive(), BuiltinHistory().Archive());
  EXPECT_EQ(program.SavedFiles().size(), 2u);
  ASSERT_TRUE(program.qt.Press(id_FrequencyChart));
  EXPECT_EQ(program.qt.Selection().SelectedDateText, "Wednesday February 26, 1997");

  answers.reset();

  // Already on the built-in draws, with no saved file: nothing to replace.
  Program fresh(BuiltinHistory());
  BoxAnswers already({kOk});
  ASSERT_TRUE(fresh.qt.ChooseMenu(cm_UseBuiltinDraws));
  ASSERT_EQ(already.seen.size(), 1u);
  EXPECT_EQ(already.seen[0].text, "The program already works on the built-in draws.");
  EXPECT_TRUE(fresh.SavedFiles().empty());
}

// A file the program is given (on its command line, or by a later copy) goes the menu's way:
// the same question, then the replace or nothing.
TEST(FileMenu, AGivenFileIsAskedAboutAsTheMenuAsks) {
  struct Row {
    const char* answer;
    int drawsAfter;
  };
  const Row rows[] = {{kReplaceButton, 260}, {kCancelButton, 1017}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.answer);
    Program program(BuiltinHistory());
    const fs::path file = program.Path("lotto 6-49.csv");
    WriteFile(file, PublishedDraws(260));
    program.toOpen = file;
    std::vector<BoxAnswers::Seen> fromMenu;
    {
      BoxAnswers answers({kCancelButton});
      ASSERT_TRUE(program.qt.ChooseMenu(cm_OpenDrawsFromFile));
      fromMenu = answers.seen;
    }
    BoxAnswers answers({row.answer, kOk});
    OpenGivenDrawsFile(program.shell, file);
    ASSERT_GE(answers.seen.size(), 1u);
    ASSERT_EQ(fromMenu.size(), 1u);
    EXPECT_EQ(answers.seen[0].caption, fromMenu[0].caption);
    EXPECT_EQ(answers.seen[0].text, fromMenu[0].text);
    EXPECT_EQ(answers.seen.size(), row.drawsAfter == 260 ? 2u : 1u);
    EXPECT_EQ(program.qt.App().State().history.TotalDraws(), row.drawsAfter);
  }
}

// While a screen or another question is open, a given file is not read: the user is told why
// and what to do, and the draws stay as they are.
TEST(FileMenu, AGivenFileWaitsForNoScreenOrQuestion) {
  struct Row {
    const char* name;
    bool screenOpen;
    const char* says;
  };
  const Row rows[] = {
      {"a screen is open", true, "a screen is open. Go back to the main window, then open"},
      {"another question is open", false, "waiting for an answer in another window"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Program program(BuiltinHistory());
    const fs::path file = program.Path("lotto.csv");
    WriteFile(file, PublishedDraws(260));
    QDialog question(program.qt.Host().FrameWidget());
    if (row.screenOpen) {
      ASSERT_TRUE(program.qt.Press(id_FrequencyAnalyses));
    } else {
      question.setModal(true);
      question.show();
    }
    BoxAnswers answers({kOk});
    OpenGivenDrawsFile(program.shell, file);
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_EQ(answers.seen[0].caption, "Draws Not Opened");
    EXPECT_NE(answers.seen[0].text.find(file.string() + "\nwere not opened: "), std::string::npos)
        << answers.seen[0].text;
    EXPECT_NE(answers.seen[0].text.find(row.says), std::string::npos) << answers.seen[0].text;
    EXPECT_EQ(program.qt.App().State().history.TotalDraws(), 1017);
    EXPECT_TRUE(program.SavedFiles().empty());
  }
}

TEST(FileMenu, GrayedWhileAScreenIsOpen) {
  Program program(BuiltinHistory());
  ASSERT_TRUE(program.qt.Press(id_FrequencyAnalyses));
  for (int id : {cm_OpenDrawsFromFile, cm_ExportDraws, cm_UseBuiltinDraws}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(program.qt.ChooseMenu(id));
    program.qt.App().Command(id);  // even if the id arrives, no screen is left under a dialog
  }
  EXPECT_EQ(program.qt.App().State().history.TotalDraws(), 1017);
  ASSERT_TRUE(program.qt.Press(id_Exit));
  ASSERT_NE(program.qt.Host().MenuAction(cm_OpenDrawsFromFile), nullptr);
  EXPECT_TRUE(program.qt.Host().MenuAction(cm_OpenDrawsFromFile)->isEnabled());
}

}  // namespace
}  // namespace lotto::test
