// SPDX-License-Identifier: GPL-3.0-or-later
// The game of the draws opened through "Open Draws from File..." on real Qt widgets: the list
// of games in the confirmation, preselected from the file's columns, the line that says how the
// game was chosen, the game kept in the saved file; and the program that opens a file in the
// Canadian lottery's published form, then checks a ticket in that game's prize classes through
// the Statistics pop-up's "Check My Numbers...".
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "data/draw_calendar.h"
#include "data/games.h"
#include "data/history_store.h"
#include "desktop/check_numbers_dialog.h"
#include "desktop/desktop_shell.h"
#include "desktop/file_commands.h"
#include "desktop/statistics_commands.h"
#include "platform/qt/choice_question.h"
#include "support/box_answers.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOk = "OK";

// The program with its File and Statistics pop-ups, its store in a temporary data folder and
// the file dialog replaced by the path the test chooses.
struct Program {
  Program()
      : qt(BuiltinHistory()),
        store(HistoryFileIn(DataFolder())),
        shell(qt.App(), qt.Host().FrameWidget()) {
    qt.App().SetStore(&store);
    AddFileCommands(shell, {[this](QWidget*, const fs::path&) { return toOpen; },
                            [](QWidget*, const fs::path&) { return fs::path(); }});
    AddStatisticsCommands(shell);
    qt.App().SetDesktopActions(&shell);
  }

  fs::path DataFolder() const { return fs::path(folder.path().toStdString()) / "data"; }
  fs::path Path(const std::string& name) const {
    return fs::path(folder.path().toStdString()) / name;
  }

  QTemporaryDir folder;
  QtApp qt;
  HistoryStore store;
  DesktopShell shell;
  fs::path toOpen;
};

void WriteFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

std::string IsoDate(const CivilDate& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

struct CanadianRow {
  CivilDate date;
  int sequence;  // 0 for a date's first draw
  Draw numbers;
  int bonus;
};

// 208 draws on Wednesdays and Saturdays from Saturday June 1, 2013, and a second draw on
// Saturday January 4, 2014: none shares a number with the ticket 1 to 6 but four, which win
// 5/6 + Bonus (June 1, 2013), 2/6 + Bonus (September 14, 2013, the old rules), 2/6 as the free
// play of the rules since September 18, 2013 (that day), and 3/6 (the second draw of January 4,
// 2014).
std::vector<CanadianRow> CanadianRows() {
  std::vector<CanadianRow> rows;
  for (const CivilDate& date : DrawDays({2013, 6, 1}, 208, {3, 6})) {
    rows.push_back({date, 0, {11, 22, 33, 44, 45, 46}, 47});
    if (date == CivilDate{2014, 1, 4}) rows.push_back({date, 1, {4, 5, 6, 20, 21, 22}, 23});
  }
  auto set = [&rows](CivilDate date, Draw numbers, int bonus) {
    for (CanadianRow& row : rows) {
      if (row.date == date && row.sequence == 0) {
        row.numbers = numbers;
        row.bonus = bonus;
      }
    }
  };
  set({2013, 6, 1}, {1, 2, 3, 4, 5, 44}, 6);
  set({2013, 9, 14}, {1, 2, 40, 41, 42, 43}, 3);
  set({2013, 9, 18}, {1, 2, 30, 31, 32, 33}, 40);
  return rows;
}

// The rows as the Canadian lottery publishes its file: every field quoted, ISO dates, the
// game's draw number (one a date) and a sequence number for each further draw of a date.
std::string CanadianFile(const std::vector<CanadianRow>& rows) {
  std::ostringstream text;
  text << R"("PRODUCT","DRAW NUMBER","SEQUENCE NUMBER","DRAW DATE","NUMBER DRAWN 1",)"
       << R"("NUMBER DRAWN 2","NUMBER DRAWN 3","NUMBER DRAWN 4","NUMBER DRAWN 5",)"
       << R"("NUMBER DRAWN 6","BONUS NUMBER")"
       << "\r\n";
  int drawNumber = 3000;
  for (const CanadianRow& row : rows) {
    if (row.sequence == 0) ++drawNumber;
    text << R"("649",")" << drawNumber << R"(",")" << row.sequence << R"(",")" << IsoDate(row.date)
         << '"';
    for (int n : row.numbers) text << ",\"" << n << '"';
    text << ",\"" << row.bonus << "\"\r\n";
  }
  return text.str();
}

// A file with no column of a game: the date and the six numbers.
std::string PlainFile(int count) {
  std::ostringstream text;
  text << "date,n1,n2,n3,n4,n5,n6\n";
  for (const CivilDate& date : DrawDays({1990, 1, 3}, count, {3, 6})) {
    text << IsoDate(date) << ",1,2,3,4,5,6\n";
  }
  return text.str();
}

using Cells = std::vector<std::vector<std::string>>;

Cells TableCells(const QTableWidget& table) {
  Cells cells;
  for (int row = 0; row < table.rowCount(); ++row) {
    cells.emplace_back();
    for (int column = 0; column < table.columnCount(); ++column) {
      const QTableWidgetItem* item = table.item(row, column);
      cells.back().push_back(item != nullptr ? item->text().toStdString() : "");
    }
  }
  return cells;
}

// What the check dialog shows for a ticket: its status line, the titles of its two tables and
// their cells.
struct CheckSeen {
  std::string status;
  std::vector<std::string> titles;
  Cells summary;
  Cells draws;
};

CheckSeen Check(CheckNumbersDialog& dialog, const std::array<int, 6>& ticket) {
  for (std::size_t i = 0; i < ticket.size(); ++i) dialog.Fields()[i]->setValue(ticket[i]);
  CheckSeen seen{dialog.Status()->text().toStdString(),
                 {},
                 TableCells(*dialog.Summary()),
                 TableCells(*dialog.Draws())};
  for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) {
    seen.titles.push_back(box->title().toStdString());
  }
  return seen;
}

// The ticket 1 to 6 against the Canadian draws: the four that win, the second draw of January
// 4, 2014 named as such, and how often each class of the game came.
const Cells kCanadianWins = {
    {"0", "Saturday June  1, 2013", "5", "1 2 3 4 5", "3001", "6", "", "5/6 + Bonus", ""},
    {"30", "Saturday September 14, 2013", "2", "1 2", "3031", "3", "", "2/6 + Bonus", ""},
    {"31", "Wednesday September 18, 2013", "2", "1 2", "3032", "40", "", "2/6 (free play)", ""},
    {"63", "Saturday January  4, 2014 (2nd draw)", "3", "4 5 6", "3063", "23", "", "3/6", ""},
};

// What the questions said while the file chosen was opened through the menu, the list's entry
// of that text picked first (none: the one preselected) and the buttons of those texts clicked.
std::vector<BoxAnswers::Seen> OpenThroughTheMenu(Program& program, const std::string& entry,
                                                 std::vector<std::string> buttons) {
  BoxAnswers answers(std::move(buttons));
  if (!entry.empty()) answers.ChooseEntry(entry);
  EXPECT_TRUE(program.qt.ChooseMenu(cm_OpenDrawsFromFile));
  return answers.seen;
}

// What Check My Numbers, opened from the Statistics pop-up, shows for the ticket 1 to 6 (given
// in another order).
CheckSeen CheckThroughTheMenu(Program& program) {
  CheckSeen seen;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<CheckNumbersDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = Check(*dialog, {6, 5, 4, 3, 2, 1});
    dialog->show();
    SaveScreenshot(dialog->grab().toImage(), "open-game-canada-check");
    dialog->reject();
  });
  EXPECT_TRUE(program.qt.ChooseMenu(cm_CheckNumbers));
  return seen;
}

// The game of the history in the saved file, as the next start loads it.
std::string SavedGame(const fs::path& file) {
  if (!fs::exists(file)) return "(no saved file)";
  StartupHistory startup = LoadOrBuiltin(file);
  return startup.message ? "(" + *startup.message + ")" : startup.history.Game();
}

// Each row of the summary as "class, draws, chance gives".
std::vector<std::string> SummaryRows(const Cells& summary) {
  std::vector<std::string> rows;
  for (const auto& row : summary) rows.push_back(row[0] + ", " + row[1] + ", " + row[2]);
  return rows;
}

TEST(OpenGame, TheCanadianFileIsCheckedInTheGamesPrizeClassesAndKeepsItsGame) {
  Program program;
  program.toOpen = program.Path("lotto649.csv");
  const std::vector<CanadianRow> rows = CanadianRows();
  ASSERT_EQ(rows.size(), 209u);
  WriteFile(program.toOpen, CanadianFile(rows));
  const std::vector<BoxAnswers::Seen> seen = OpenThroughTheMenu(program, "", {kReplaceButton, kOk});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].caption, "Open Draws from File");
  EXPECT_EQ(seen[0].text,
            "The 209 draws, from Saturday June  1, 2013 to Wednesday May 27, 2015, in\n" +
                program.toOpen.string() +
                "\nwill replace the current 1017 draws, from Saturday November  5, 1983 to "
                "Wednesday February 26, 1997.\n\nLeft out of the file: PRODUCT.\n\nThere is no "
                "saved file of the current draws to keep aside.");
  EXPECT_EQ(seen[0].entry, "Canada's Lotto 6/49");
  EXPECT_EQ(seen[0].note, "The game: Canada's Lotto 6/49, from the file's columns.");
  EXPECT_EQ(seen[1].caption, "Draws Replaced");
  EXPECT_EQ(
      seen[1].text.rfind("The 209 draws of " + program.toOpen.string() +
                             ", in the game Canada's Lotto 6/49, are now the program's draws.",
                         0),
      0u)
      << seen[1].text;
  ASSERT_EQ(program.qt.App().State().history.TotalDraws(), 209);
  EXPECT_EQ(program.qt.App().State().history.Game(), "canada-649");

  const CheckSeen check = CheckThroughTheMenu(program);
  EXPECT_EQ(check.status,
            "Checked against all 209 draws, Saturday June  1, 2013 to Wednesday May 27, 2015, in "
            "the prize classes of Canada's Lotto 6/49.");
  EXPECT_EQ(check.titles, (std::vector<std::string>{"How often the draws gave each prize class",
                                                    "The draws that won a prize class"}));
  EXPECT_EQ(check.draws, kCanadianWins);
  // Fair draws give 209 C(6,3) C(43,3) / C(49,6) = 3.69 draws of three; the free play's 2/6
  // only in the 178 draws from September 18, 2013 on, 178 C(6,2) C(42,4) / C(49,6) = 21.37.
  EXPECT_EQ(SummaryRows(check.summary),
            (std::vector<std::string>{"6/6, 0, 0.00", "5/6 + Bonus, 1, 0.00", "5/6, 0, 0.00",
                                      "4/6, 0, 0.20", "3/6, 1, 3.69", "2/6 + Bonus, 1, 2.57",
                                      "2/6 (free play), 1, 21.37"}));

  // The saved file keeps the game and every draw's bonus and draw number: after a restart the
  // same ticket wins the same classes.
  StartupHistory startup = LoadOrBuiltin(program.store.File());
  ASSERT_FALSE(startup.message) << *startup.message;
  EXPECT_EQ(startup.history.Game(), "canada-649");
  CheckNumbersDialog restarted(startup.history);
  EXPECT_EQ(Check(restarted, {1, 2, 3, 4, 5, 6}).draws, kCanadianWins);
}

// The list preselects the game the file's columns show (the plain game where they show none);
// another game chosen in it is the one the new history keeps, and Cancel keeps the draws and
// their game as they were.
TEST(OpenGame, TheGameChosenInTheListIsTheNewHistorys) {
  struct Row {
    const char* name;
    std::string file;
    std::string entry;   // picked in the list; empty: the one preselected
    const char* button;  // kReplaceButton or kCancelButton
    std::string preselected;
    std::string note;  // under the list as it opened
    int draws;         // of the program's history after the answer
    std::string game;  // of the program's history after the answer
    std::string saved;
  };
  const std::string canadian = CanadianFile(CanadianRows());
  const std::string fromColumns = "The game: Canada's Lotto 6/49, from the file's columns.";
  const std::string noColumn =
      "The game: numbers matched only, since no column of the file names a game.";
  const Row rows[] = {
      {"a file of no game", PlainFile(210), "", kReplaceButton, "Numbers matched only", noColumn,
       210, "", ""},
      {"a file of no game, a game chosen", PlainFile(210), "Poland's Lotto", kReplaceButton,
       "Numbers matched only", noColumn, 210, "poland-lotto", "poland-lotto"},
      {"the Canadian file, no game chosen", canadian, "Numbers matched only", kReplaceButton,
       "Canada's Lotto 6/49", fromColumns, 209, "", ""},
      {"the Canadian file, another game chosen, then cancelled", canadian, "Germany's Lotto 6aus49",
       kCancelButton, "Canada's Lotto 6/49", fromColumns, 1017, "", "(no saved file)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Program program;
    program.toOpen = program.Path("draws.csv");
    WriteFile(program.toOpen, row.file);
    const std::vector<BoxAnswers::Seen> seen =
        OpenThroughTheMenu(program, row.entry, {row.button, kOk});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen[0].entry, row.preselected);
    EXPECT_EQ(seen[0].note, row.note);
    EXPECT_EQ(program.qt.App().State().history.TotalDraws(), row.draws);
    EXPECT_EQ(program.qt.App().State().history.Game(), row.game);
    EXPECT_EQ(SavedGame(program.store.File()), row.saved);
  }
}

// The confirmation's list: every game by its title, keyboard-reached by a mnemonic that neither
// button's text holds, and named for a screen reader.
TEST(OpenGame, TheListOffersEveryGameByItsTitle) {
  Program program;
  program.toOpen = program.Path("draws.csv");
  WriteFile(program.toOpen, PlainFile(210));
  std::vector<std::string> entries;
  QString label, name;
  std::vector<std::string> buttons;
  QTimer::singleShot(0, [&] {
    auto* box = dynamic_cast<ChoiceQuestionBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < box->List()->count(); ++i) {
      entries.push_back(box->List()->itemText(i).toStdString());
    }
    label = box->ListLabel()->text();
    name = box->List()->accessibleName();
    EXPECT_EQ(box->ListLabel()->buddy(), box->List());
    for (const QPushButton* button : {box->FirstButton(), box->SecondButton()}) {
      buttons.push_back(button->text().toLower().toStdString());
    }
    box->show();
    SaveScreenshot(box->grab().toImage(), "open-game-confirmation");
    box->reject();
  });
  ASSERT_TRUE(program.qt.ChooseMenu(cm_OpenDrawsFromFile));
  EXPECT_EQ(entries, (std::vector<std::string>{
                         "Numbers matched only", "Canada's Lotto 6/49", "Germany's Lotto 6aus49",
                         "The British Lotto (six of 49, 1994 to 2015)",
                         "The Czech Sportka (two draws a date)", "Poland's Lotto"}));
  ASSERT_EQ(entries.size(), Games().size());
  EXPECT_EQ(label, "&Game of the draws:");
  EXPECT_EQ(name, "Game of the draws");
  const char mnemonic = label.at(label.indexOf('&') + 1).toLower().toLatin1();
  for (const std::string& button : buttons) {
    EXPECT_EQ(button.find(mnemonic), std::string::npos) << button;
  }
  EXPECT_EQ(program.qt.App().State().history.TotalDraws(), 1017);
}

TEST(OpenGame, TheLineUnderTheListSaysHowTheGameWasChosen) {
  struct Row {
    std::string_view chosen, ofFile;
    const char* says;
  };
  const Row rows[] = {
      {"canada-649", "canada-649", "The game: Canada's Lotto 6/49, from the file's columns."},
      {kPlainGame, kPlainGame,
       "The game: numbers matched only, since no column of the file names a game."},
      {"uk-lotto", kPlainGame,
       "The game: the British Lotto (six of 49, 1994 to 2015), chosen in the list; no column of "
       "the file names a game."},
      {kPlainGame, "germany-6aus49",
       "The game: numbers matched only, chosen in the list; the file's columns show Germany's "
       "Lotto 6aus49."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.chosen) + " / " + std::string(row.ofFile));
    EXPECT_EQ(GameChoiceText(row.chosen, row.ofFile), row.says);
  }
}

}  // namespace
}  // namespace lotto::test
