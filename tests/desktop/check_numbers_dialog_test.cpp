// SPDX-License-Identifier: GPL-3.0-or-later
// Check My Numbers on real Qt widgets over small hand-built histories of a game: the draws that
// won a class with their dates (a date's second draw named as such), bonus numbers, draw
// numbers and payouts, the summary's two decimals, the extra digit asked for where the game
// matches one, Copy's text with the inputs; and the dialogs' tables keep their columns across
// the whole width after a change, and the backtest's status names its draws by date.
#include "desktop/check_numbers_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "data/draw_calendar.h"
#include "desktop/desktop_shell.h"
#include "desktop/dialog_parts.h"
#include "desktop/statistics_commands.h"
#include "desktop/statistics_dialogs.h"
#include "report/draw_names.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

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

constexpr bool kShownOnly = true;

std::vector<std::string> Titles(const QTableWidget& table, bool shownOnly = false) {
  std::vector<std::string> titles;
  for (int column = 0; column < table.columnCount(); ++column) {
    if (shownOnly && table.isColumnHidden(column)) continue;
    titles.push_back(table.horizontalHeaderItem(column)->text().toStdString());
  }
  return titles;
}

void Enter(CheckNumbersDialog& dialog, const std::array<int, 6>& numbers) {
  for (std::size_t i = 0; i < numbers.size(); ++i) dialog.Fields()[i]->setValue(numbers[i]);
}

DatedDraw Drawn(CivilDate date, Draw numbers, int bonus, int drawNumber) {
  DrawExtras extras;
  extras.bonus = static_cast<std::uint8_t>(bonus);
  extras.drawNumber = drawNumber;
  return {date, numbers, extras};
}

// Canada's game, a hundred draws: 61 under the first rules (to September 14, 2013) and 39 under
// those with the free play for two numbers (from September 18, 2013), with four that win a class
// for the ticket 1 to 6 among draws that share none of its numbers. September 21, 2013 holds
// two draws; the second wins.
DrawHistory CanadaHistory() {
  const Draw none{11, 22, 33, 44, 45, 46};
  std::vector<DatedDraw> rows;
  auto add = [&rows](CivilDate date, Draw numbers, int bonus) {
    rows.push_back(Drawn(date, numbers, bonus, 3000 + static_cast<int>(rows.size())));
  };
  add({2012, 6, 2}, {1, 2, 3, 4, 5, 44}, 6);  // 5/6 + Bonus
  for (const CivilDate& date : DrawDays({2012, 6, 9}, 59, {6})) add(date, none, 47);
  add({2013, 9, 14}, {1, 2, 40, 41, 42, 43}, 3);   // 2/6 + Bonus
  add({2013, 9, 18}, {1, 2, 30, 31, 32, 33}, 40);  // 2/6, a free play
  add({2013, 9, 21}, {10, 11, 12, 13, 14, 15}, 16);
  add({2013, 9, 21}, {4, 5, 6, 20, 21, 22}, 23);  // 3/6
  for (const CivilDate& date : DrawDays({2013, 9, 28}, 36, {6})) add(date, none, 47);
  DrawHistory history = DrawHistory::FromDatedDraws(rows);
  history.SetGame("canada-649");
  history.SetPayouts(0, {ClassPayout{2, 3, 12345678}});
  return history;
}

TEST(CheckInPrizeClasses, CanadasGameListsTheWinningDrawsAndEachClassWithTwoDecimals) {
  const DrawHistory history = CanadaHistory();
  ASSERT_EQ(history.TotalDraws(), 100);
  CheckNumbersDialog dialog(history);
  EXPECT_EQ(dialog.Digit(), nullptr);  // the game matches no digit
  Enter(dialog, {6, 4, 1, 5, 3, 2});   // in any order
  EXPECT_EQ(dialog.Status()->text().toStdString(),
            "Checked against all 100 draws, Saturday June  2, 2012 to Saturday May 31, 2014, in "
            "the prize classes of Canada's Lotto 6/49.");
  EXPECT_EQ(Titles(*dialog.Draws()),
            (std::vector<std::string>{"Draw Index", "Date", "Shared", "Numbers Shared",
                                      "Draw Number", "Bonus", "Extra Digit", "Class", "Payout"}));
  // Neither the game nor its draws have an extra digit: that column is not shown.
  EXPECT_EQ(Titles(*dialog.Draws(), kShownOnly),
            (std::vector<std::string>{"Draw Index", "Date", "Shared", "Numbers Shared",
                                      "Draw Number", "Bonus", "Class", "Payout"}));
  EXPECT_EQ(
      TableCells(*dialog.Draws()),
      (Cells{{"0", "Saturday June  2, 2012", "5", "1 2 3 4 5", "3000", "6", "", "5/6 + Bonus",
              "123456.78"},
             {"60", "Saturday September 14, 2013", "2", "1 2", "3060", "3", "", "2/6 + Bonus", ""},
             {"61", "Wednesday September 18, 2013", "2", "1 2", "3061", "40", "", "2/6 (free play)",
              ""},
             {"63", "Saturday September 21, 2013 (2nd draw)", "3", "4 5 6", "3063", "23", "", "3/6",
              ""}}));
  // Fair draws give 100 C(6,3) C(43,3) / C(49,6) = 1.765 draws of three, and the free play's
  // 2/6 only in the 39 draws since it came.
  EXPECT_EQ(Titles(*dialog.Summary()),
            (std::vector<std::string>{"Class", "Draws", "Chance Gives"}));
  EXPECT_EQ(TableCells(*dialog.Summary()), (Cells{{"6/6", "0", "0.00"},
                                                  {"5/6 + Bonus", "1", "0.00"},
                                                  {"5/6", "0", "0.00"},
                                                  {"4/6", "0", "0.10"},
                                                  {"3/6", "1", "1.77"},
                                                  {"2/6 + Bonus", "1", "1.23"},
                                                  {"2/6 (free play)", "1", "4.68"}}));
  dialog.show();
  SaveScreenshot(dialog.grab().toImage(), "check-numbers-canada");

  // Six numbers that share nothing: no winning draw, the same classes.
  Enter(dialog, {7, 8, 9, 17, 18, 19});
  EXPECT_EQ(dialog.Draws()->rowCount(), 0);
  EXPECT_EQ(dialog.Summary()->rowCount(), 7);
  EXPECT_EQ(dialog.Summary()->item(4, 1)->text(), "0");
}

// Germany's game since May 2013 splits every class by the ticket's digit; a draw before the
// earliest rules known is left out, and the status says so.
TEST(CheckInPrizeClasses, GermanysGameAsksForTheDigitAndSplitsTheClassesByIt) {
  auto drawn = [](CivilDate date, Draw numbers, int digit) {
    DrawExtras extras;
    extras.extra = static_cast<std::int8_t>(digit);
    return DatedDraw{date, numbers, extras};
  };
  const std::vector<DatedDraw> rows = {
      drawn({1998, 12, 5}, {1, 2, 3, 4, 5, 6}, 7),
      drawn({2014, 1, 4}, {1, 2, 3, 40, 41, 42}, 7),
      drawn({2014, 1, 8}, {1, 2, 30, 31, 32, 33}, 7),
  };
  DrawHistory history = DrawHistory::FromDatedDraws(rows);
  history.SetGame("germany-6aus49");
  CheckNumbersDialog dialog(history);
  ASSERT_NE(dialog.Digit(), nullptr);
  EXPECT_EQ(dialog.Digit()->minimum(), 0);
  EXPECT_EQ(dialog.Digit()->maximum(), 9);
  Enter(dialog, {1, 2, 3, 4, 5, 6});
  struct Row {
    int digit;
    std::vector<std::string> classes;  // of the winning draws, in turn
  };
  const Row digits[] = {
      {7, {"Klasse 7 (3 + Superzahl)", "Klasse 9 (2 + Superzahl)"}},
      {5, {"Klasse 8 (3)"}},
  };
  for (const Row& row : digits) {
    SCOPED_TRACE(row.digit);
    dialog.Digit()->setValue(row.digit);
    std::vector<std::string> classes;
    for (const auto& cells : TableCells(*dialog.Draws())) classes.push_back(cells[7]);
    EXPECT_EQ(classes, row.classes);
    EXPECT_EQ(dialog.Draws()->item(0, 6)->text(), "7");
  }
  EXPECT_EQ(dialog.Status()->text().toStdString(),
            "Checked against 2 of the 3 draws, Saturday December  5, 1998 to Wednesday January  "
            "8, 2014, in the prize classes of Germany's Lotto 6aus49; the prize classes of the "
            "other 1 are not known here.");
  EXPECT_TRUE(dialog.CopyText().startsWith(
      "Your numbers: 1 2 3 4 5 6\nYour extra digit: 5\nChecked against 2 of the 3 draws"))
      << dialog.CopyText().toStdString();
}

// Copy and Ctrl+C give the inputs, the status and both tables, as the dialog shows them.
TEST(CheckInPrizeClasses, CopyAndCtrlCGiveTheTicketAboveTheTables) {
  const DrawHistory history = CanadaHistory();
  CheckNumbersDialog dialog(history);
  Enter(dialog, {6, 4, 1, 5, 3, 2});
  QPushButton* copy = nullptr;
  for (auto* button : dialog.findChildren<QPushButton*>()) {
    if (button->text() == "&Copy") copy = button;
  }
  ASSERT_NE(copy, nullptr);
  QApplication::clipboard()->clear();
  copy->click();
  const QString text = QApplication::clipboard()->text();
  EXPECT_TRUE(text.startsWith("Your numbers: 1 2 3 4 5 6\nChecked against all 100 draws"))
      << text.toStdString();
  EXPECT_NE(text.indexOf("Class\tDraws\tChance Gives\n6/6\t0\t0.00\n"), -1) << text.toStdString();
  EXPECT_NE(text.indexOf("63\tSaturday September 21, 2013 (2nd draw)\t3\t4 5 6\t3063\t23\t3/6\t\n"),
            -1)
      << text.toStdString();
  dialog.show();
  QApplication::clipboard()->clear();
  dialog.Draws()->setFocus();
  QTest::keyClick(dialog.Draws(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), text);
}

// The Statistics pop-up of the program opens the check in the game of the draws it works on.
TEST(CheckInPrizeClasses, TheMenuItemChecksInTheGameOfTheProgramsDraws) {
  QtApp qt(CanadaHistory());
  DesktopShell shell(qt.App(), qt.Host().FrameWidget());
  AddStatisticsCommands(shell);
  qt.App().SetDesktopActions(&shell);
  bool seen = false;
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<CheckNumbersDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    seen = true;
    Enter(*dialog, {1, 2, 3, 4, 5, 6});
    EXPECT_EQ(dialog->Draws()->rowCount(), 4);
    EXPECT_EQ(dialog->Summary()->item(1, 0)->text(), "5/6 + Bonus");
    dialog->reject();
  });
  ASSERT_TRUE(qt.ChooseMenu(cm_CheckNumbers));
  EXPECT_TRUE(seen);
}

// The room the columns of a shown table take, against the width of its view.
int ColumnsWidth(const QTableWidget& table) {
  int width = 0;
  for (int column = 0; column < table.columnCount(); ++column) {
    width += table.horizontalHeader()->sectionSize(column);
  }
  return width;
}

TEST(DialogTables, TheColumnsFillTheWidthAfterEveryChange) {
  const DrawHistory history = CanadaHistory();
  CheckNumbersDialog dialog(history);
  dialog.show();
  QApplication::processEvents();
  for (const std::array<int, 6>& ticket :
       {std::array{1, 2, 3, 4, 5, 6}, std::array{7, 8, 9, 17, 18, 19},
        std::array{1, 2, 3, 4, 5, 6}}) {
    SCOPED_TRACE(ticket[0]);
    Enter(dialog, ticket);
    QApplication::processEvents();
    // No blank band at the right: the columns reach the view's edge, or run past it to be
    // scrolled to.
    for (const QTableWidget* table : {dialog.Summary(), dialog.Draws()}) {
      EXPECT_GE(ColumnsWidth(*table), table->viewport()->width());
    }
  }
  // The same for any result table filled again with narrower rows.
  QTableWidget* table = ResultTable(nullptr);
  table->resize(600, 200);
  table->show();
  FillTable(*table, {"A", "B"}, CsvTable{{}, {{"a long first cell", "a long second cell"}}});
  FillTable(*table, {"A", "B"}, CsvTable{{}, {{"1", "2"}}});
  QApplication::processEvents();
  EXPECT_EQ(ColumnsWidth(*table), table->viewport()->width());
  delete table;
}

// A dialog made wide enough for its table, as the dialogs are before they show, shows every
// column whole once shown, the stretched last one too.
TEST(DialogTables, FitWidthShowsEveryColumnWhole) {
  QDialog dialog;
  auto* layout = new QVBoxLayout(&dialog);
  QTableWidget* table = ResultTable(&dialog);
  layout->addWidget(table);
  dialog.resize(300, 200);
  FillTable(*table, {"A", "B"}, CsvTable{{}, {{"1", std::string(60, 'x')}}});
  FitWidthTo(dialog, *table);
  dialog.show();
  QApplication::processEvents();
  const QAbstractItemView& view = *table;
  for (int column = 0; column < 2; ++column) {
    SCOPED_TRACE(column);
    EXPECT_GE(table->horizontalHeader()->sectionSize(column), view.sizeHintForColumn(column));
  }
}

TEST(HintsStatus, NamesTheDrawsTestedByTheirDates) {
  std::vector<CivilDate> dates = DrawDays({1990, 1, 3}, 299, {3, 6});
  dates.push_back(dates.back());  // the latest date holds two draws
  const DrawHistory history = DatedHistory(dates);
  HintsDialog dialog(history);
  for (int i = 0; i < 10000 && dialog.Running(); ++i) QApplication::processEvents();
  ASSERT_FALSE(dialog.Running());
  EXPECT_EQ(dialog.Status()->text().toStdString(), "Tested on the 92 draws from " +
                                                       DrawNameText(history, 208) + " to " +
                                                       DrawDateText(dates.back()) + " (2nd draw).");
  EXPECT_TRUE(dialog.CopyText().startsWith(
      "Period of the frequency and regression hints: The Latest 208 Draws\nTested on the 92 "))
      << dialog.CopyText().toStdString();
}

}  // namespace
}  // namespace lotto::test
