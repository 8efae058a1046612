// SPDX-License-Identifier: GPL-3.0-or-later
// The Tickets pop-up on real Qt widgets: a small wheel made through the grid by mouse and
// keyboard, the same tickets and file as lotto-report wheel, Copy and Ctrl+C; a search stopped
// half way that still shows a checked wheel; a wheel file checked with its missed sets; the
// pop-up's items opening their dialogs and grayed while a screen is open.
#include "desktop/wheel_dialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "analysis/wheel/wheel_verifier.h"
#include "app/command_ids.h"
#include "desktop/desktop_shell.h"
#include "desktop/wheel_commands.h"
#include "report/report_run.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

constexpr int kSearchWait = 60000;  // milliseconds; the searches here end far sooner

std::filesystem::path Folder(const QTemporaryDir& folder) {
  return std::filesystem::path(folder.path().toStdString());
}

// Choosers that hand over fixed files instead of opening the file dialogs.
WheelFileChoosers FixedFiles(std::filesystem::path open, std::filesystem::path save) {
  return {[open](QWidget*) { return open; }, [save](QWidget*) { return save; }};
}

void Choose(QComboBox& guarantee, const char* text) {
  const int index = guarantee.findText(text);
  ASSERT_GE(index, 0) << text;
  guarantee.setCurrentIndex(index);
}

std::vector<Ticket> TableTickets(const QTableView& table) {
  const QAbstractItemModel& model = *table.model();
  std::vector<Ticket> tickets(static_cast<std::size_t>(model.rowCount()));
  for (int row = 0; row < model.rowCount(); ++row) {
    EXPECT_EQ(model.data(model.index(row, 0)).toInt(), row + 1);
    for (int column = 1; column < model.columnCount(); ++column) {
      tickets[static_cast<std::size_t>(row)][static_cast<std::size_t>(column - 1)] =
          model.data(model.index(row, column)).toInt();
    }
  }
  return tickets;
}

std::string WithoutTime(const std::string& text) {
  return std::regex_replace(text, std::regex("found in [0-9]+\\.[0-9] s"), "found in T s");
}

TEST(MakeWheelDialog, MakesTheCommandsWheelThroughTheGridAndSavesItsFile) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const std::filesystem::path saved = Folder(folder) / "wheel.csv";
  MakeWheelDialog dialog(FixedFiles({}, saved));
  dialog.show();
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  for (int number = 1; number <= 6; ++number) {
    QTest::mouseClick(dialog.Grid()->Button(number), Qt::LeftButton);
  }
  EXPECT_EQ(dialog.Status()->text(), "6 numbers chosen; a wheel takes 7 to 30.");
  EXPECT_FALSE(dialog.MakeButton()->isEnabled());
  for (int number = 7; number <= 8; ++number) {
    QTest::mouseClick(dialog.Grid()->Button(number), Qt::LeftButton);
  }
  // The ninth by keyboard: Right from 8 moves to 9 on the grid's second row, Space checks it.
  dialog.Grid()->Button(8)->setFocus();
  QTest::keyClick(dialog.Grid()->Button(8), Qt::Key_Right);
  ASSERT_EQ(QApplication::focusWidget(), dialog.Grid()->Button(9));
  QTest::keyClick(dialog.Grid()->Button(9), Qt::Key_Space);
  EXPECT_EQ(dialog.Grid()->Chosen(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(dialog.Status()->text(), "9 numbers chosen; a wheel takes 7 to 30.");
  Choose(*dialog.GuaranteeChoice(), "4 if 6");
  ASSERT_TRUE(dialog.MakeButton()->isEnabled());
  QTest::mouseClick(dialog.MakeButton(), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), kSearchWait);

  // The command's wheel for the same numbers and guarantee, ticket for ticket.
  const ReportRun command = RunInProcess({"wheel", "--numbers", "1-9", "--guarantee", "4if6"});
  ASSERT_EQ(command.exitCode, 0) << command.err;
  const std::vector<Ticket> tickets = TableTickets(*dialog.Tickets());
  ASSERT_EQ(tickets.size(), 3U);
  EXPECT_EQ(dialog.Tickets()->model()->columnCount(), 7);
  EXPECT_EQ(wheel::CheckWheel({1, 2, 3, 4, 5, 6, 7, 8, 9}, {4, 6}, tickets).missed, 0U);
  EXPECT_EQ(WithoutTime(dialog.Status()->text().toStdString() + "\n"), WithoutTime(command.err));
  EXPECT_EQ(dialog.Progress()->value(), dialog.Progress()->maximum());

  // Copy and Ctrl+C give the sentence and the table; Save As writes the command's file.
  QString rows = "Ticket\tN1\tN2\tN3\tN4\tN5\tN6\n";
  for (std::size_t i = 0; i < tickets.size(); ++i) {
    rows += QString::number(i + 1);
    for (const int number : tickets[i]) rows += '\t' + QString::number(number);
    rows += '\n';
  }
  QApplication::clipboard()->clear();
  QTest::mouseClick(dialog.CopyButton(), Qt::LeftButton);
  EXPECT_EQ(QApplication::clipboard()->text(), dialog.Status()->text() + "\n\n" + rows);
  QApplication::clipboard()->clear();
  dialog.Tickets()->setFocus();
  QTest::keyClick(dialog.Tickets(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), dialog.Status()->text() + "\n\n" + rows);
  QTest::mouseClick(dialog.SaveButton(), Qt::LeftButton);
  EXPECT_EQ(ReadBytes(saved), command.out);
  EXPECT_TRUE(dialog.Status()->text().endsWith(" Saved as " +
                                               QString::fromStdString(saved.string()) + "."));
}

TEST(MakeWheelDialog, StopEndsTheSearchAndShowsTheCheckedWheelFoundSoFar) {
  MakeWheelDialog dialog(FixedFiles({}, {}));
  dialog.show();
  std::vector<int> pool;
  for (int number = 21; number <= 40; ++number) pool.push_back(number);
  dialog.Grid()->SetChosen(pool);
  Choose(*dialog.GuaranteeChoice(), "3 if 3");
  QTest::mouseClick(dialog.MakeButton(), Qt::LeftButton);
  ASSERT_TRUE(dialog.Running());
  EXPECT_FALSE(dialog.Grid()->isEnabled());
  EXPECT_FALSE(dialog.MakeButton()->isEnabled());
  EXPECT_EQ(dialog.Status()->text(),
            "Looking for the fewest tickets that guarantee 3 if 3 over your 20 numbers...");
  // Once the search knows its budget, the bar counts its moves.
  QTRY_VERIFY_WITH_TIMEOUT(dialog.Progress()->maximum() > 0 && dialog.Progress()->value() > 0,
                           kSearchWait);
  ASSERT_TRUE(dialog.Running());
  ASSERT_TRUE(dialog.StopButton()->isEnabled());
  QTest::keyClick(dialog.StopButton(), Qt::Key_Space);
  QTRY_VERIFY_WITH_TIMEOUT(!dialog.Running(), kSearchWait);
  const std::string status = dialog.Status()->text().toStdString();
  EXPECT_EQ(status.rfind("Stopped before the end of the search. ", 0), 0U) << status;
  EXPECT_EQ(status.find("time cap"), std::string::npos) << status;
  const std::vector<Ticket> tickets = TableTickets(*dialog.Tickets());
  ASSERT_FALSE(tickets.empty());
  EXPECT_EQ(wheel::CheckWheel(pool, {3, 3}, tickets).missed, 0U);
  EXPECT_TRUE(dialog.MakeButton()->isEnabled());
  EXPECT_FALSE(dialog.StopButton()->isEnabled());
  EXPECT_LT(dialog.Progress()->value(), dialog.Progress()->maximum());
}

TEST(CheckWheelDialog, ListsTheSetsAWheelFileMissesOrSaysWhyItCannotBeRead) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  struct Row {
    const char* name;
    std::string text;
    const char* guarantee;
    std::vector<std::vector<std::string>> missed;
    std::string said;
  };
  const Row rows[] = {
      {"the published 4 if 4 over 7, one ticket short",
       "2 3 4 5 6 7\n1 3 4 5 6 7\n1 2 4 5 6 7\n1 2 3 5 6 7\n",
       "4 if 4",
       {{"1", "1", "2", "3", "4"}},
       "The wheel of 4 tickets misses 1 of the 35 4-sets of your 7 numbers, so 4 if 4 does not "
       "hold (it is listed)."},
      {"a wheel that holds",
       "2 3 4 5 6 7\n1 3 4 5 6 7\n1 2 4 5 6 7\n1 2 3 5 6 7\n",
       "3 if 3",
       {},
       "The wheel of 4 tickets holds 3 if 3: every one of the 35 3-sets of your 7 numbers has 3 "
       "of its numbers on one ticket."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::filesystem::path file = Folder(folder) / "wheel.txt";
    WriteBytes(file, row.text);
    CheckWheelDialog dialog(FixedFiles(file, {}));
    dialog.show();
    QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.File()->text().toStdString(), file.string());
    QTest::mouseClick(dialog.FileNumbersButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.Grid()->Chosen(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    Choose(*dialog.GuaranteeChoice(), row.guarantee);
    QTest::mouseClick(dialog.CheckButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.Status()->text().toStdString(), row.said);
    const QTableWidget& missed = *dialog.Missed();
    ASSERT_EQ(missed.rowCount(), static_cast<int>(row.missed.size()));
    for (int r = 0; r < missed.rowCount(); ++r) {
      const auto& cells = row.missed[static_cast<std::size_t>(r)];
      ASSERT_EQ(missed.columnCount(), static_cast<int>(cells.size()));
      for (int column = 0; column < missed.columnCount(); ++column) {
        EXPECT_EQ(missed.item(r, column)->text().toStdString(),
                  cells[static_cast<std::size_t>(column)]);
      }
    }
  }
  // A faulty file is named with its line, and nothing is listed.
  const std::filesystem::path faulty = Folder(folder) / "faulty.csv";
  WriteBytes(faulty, "1,2,3,4,5,6\n1,2,3,4,5,50\n");
  CheckWheelDialog dialog(FixedFiles(faulty, {}));
  dialog.File()->setText(QString::fromStdString(faulty.string()));
  dialog.Grid()->SetChosen({1, 2, 3, 4, 5, 6, 7});
  QTest::mouseClick(dialog.CheckButton(), Qt::LeftButton);
  EXPECT_EQ(
      dialog.Status()->text().toStdString(),
      faulty.string() + ": line 2: ticket number 50 is not from 1 to 49; nothing was checked.");
  EXPECT_EQ(dialog.Missed()->rowCount(), 0);
}

// What Tab reaches in the dialog, in order, once round: each widget by its accessible name or
// its text.
std::vector<std::string> TabStops(QDialog& dialog) {
  dialog.show();
  dialog.activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
  std::vector<std::string> stops;
  QWidget* first = QApplication::focusWidget();
  for (int i = 0; i < 40; ++i) {
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || (i > 0 && focus == first)) break;
    QString name = focus->accessibleName();
    if (auto* button = qobject_cast<QAbstractButton*>(focus); button != nullptr && name.isEmpty()) {
      name = button->text().remove('&');
    }
    stops.push_back(name.toStdString());
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  return stops;
}

TEST(WheelDialogs, TabReachesEveryControlByNameAndTheGridOnce) {
  MakeWheelDialog make(FixedFiles({}, {}));
  make.Grid()->SetChosen({1, 2, 3, 4, 5, 6, 7});
  std::vector<std::string> stops = TabStops(make);
  std::sort(stops.begin(), stops.end());
  EXPECT_EQ(stops, (std::vector<std::string>{"Clear the Numbers", "Close", "Guarantee",
                                             "Make the Wheel", "Number 1", "Tickets"}));
  CheckWheelDialog check(FixedFiles({}, {}));
  stops = TabStops(check);
  std::sort(stops.begin(), stops.end());
  EXPECT_EQ(stops, (std::vector<std::string>{"Browse...", "Check the Wheel", "Close", "Copy",
                                             "Guarantee", "Missed sets", "Number 1",
                                             "Numbers of the File", "Wheel file"}));
}

struct Program {
  explicit Program(DrawHistory history)
      : qt(std::move(history)), shell(qt.App(), qt.Host().FrameWidget()) {
    AddWheelCommands(shell, FixedFiles({}, {}));
    qt.App().SetDesktopActions(&shell);
  }
  QtApp qt;
  DesktopShell shell;
};

TEST(TicketsMenu, EachItemOpensItsDialogAndIsGrayedWhileAScreenIsOpen) {
  Program program(EvenHistory(300));
  for (const auto& [id, title] :
       {std::pair{cm_MakeWheel, kMakeWheelTitle}, std::pair{cm_CheckWheel, kCheckWheelTitle}}) {
    SCOPED_TRACE(title);
    QString seen;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = dialog->windowTitle();
      dialog->reject();
    });
    ASSERT_TRUE(program.qt.ChooseMenu(id));
    EXPECT_EQ(seen, title);
  }
  ASSERT_TRUE(program.qt.Press(id_OverdueChart));
  for (int id : {cm_MakeWheel, cm_CheckWheel}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(program.qt.ChooseMenu(id));
  }
  ASSERT_TRUE(program.qt.Press(id_Exit));
  ASSERT_NE(program.qt.Host().MenuAction(cm_MakeWheel), nullptr);
  EXPECT_TRUE(program.qt.Host().MenuAction(cm_MakeWheel)->isEnabled());
}

}  // namespace
}  // namespace lotto::test
