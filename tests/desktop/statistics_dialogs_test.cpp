// SPDX-License-Identifier: GPL-3.0-or-later
// The Statistics dialogs on real Qt widgets: the same figures as lotto-report check,
// randomness and backtest on the same history, the clipboard text, a ticket that is not six
// different numbers, and simulations and a backtest stopped half way while the window keeps
// answering.
#include "desktop/statistics_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <random>
#include <string>
#include <vector>

#include "data/builtin_history.h"
#include "report/analysis_tables.h"
#include "report/csv.h"
#include "report/report_run.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

// The rows lotto-report prints on the built-in history, header left out.
std::vector<std::vector<std::string>> ReportRows(std::vector<std::string> args) {
  args.push_back("--builtin");
  const ReportRun run = RunInProcess(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::vector<std::vector<std::string>> rows;
  const auto lines = Lines(run.out);
  for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back(CsvFields(lines[i]));
  return rows;
}

// Every cell of the table from column `firstColumn` on against the report's rows.
void ExpectSameRows(const QTableWidget& table, const std::vector<std::vector<std::string>>& rows,
                    int firstColumn = 0) {
  ASSERT_EQ(table.rowCount(), static_cast<int>(rows.size()));
  for (int row = 0; row < table.rowCount(); ++row) {
    const auto& fields = rows[static_cast<std::size_t>(row)];
    ASSERT_EQ(table.columnCount(), static_cast<int>(fields.size()));
    for (int column = firstColumn; column < table.columnCount(); ++column) {
      ASSERT_NE(table.item(row, column), nullptr);
      EXPECT_EQ(table.item(row, column)->text().toStdString(),
                fields[static_cast<std::size_t>(column)])
          << "row " << row << " column " << column;
    }
  }
}

// The report's rows with the expected counts of `column` as the dialog shows them: two decimals.
std::vector<std::vector<std::string>> ShownExpected(std::vector<std::vector<std::string>> rows,
                                                    std::size_t column) {
  for (auto& row : rows) row[column] = DecimalField(std::stod(row[column]), 2);
  return rows;
}

void Enter(CheckNumbersDialog& dialog, const std::array<int, 6>& numbers) {
  for (std::size_t i = 0; i < numbers.size(); ++i) dialog.Fields()[i]->setValue(numbers[i]);
}

TEST(CheckNumbersDialog, ShowsTheSameDrawsAndSummaryAsCheck) {
  const DrawHistory history = BuiltinHistory();
  CheckNumbersDialog dialog(history);
  Enter(dialog, {44, 9, 13, 16, 17, 20});
  ExpectSameRows(*dialog.Draws(), ReportRows({"check", "44", "9", "13", "16", "17", "20"}));
  ExpectSameRows(
      *dialog.Summary(),
      ShownExpected(ReportRows({"check", "44", "9", "13", "16", "17", "20", "--summary"}), 2));
  EXPECT_EQ(dialog.Summary()->item(0, 2)->text(), "17.95");  // the report's 17.950461
  EXPECT_EQ(dialog.Status()->text().toStdString(),
            "Checked against all 1017 draws, Saturday November  5, 1983 to Wednesday February "
            "26, 1997.");
  dialog.show();
  SaveScreenshot(dialog.grab().toImage(), "check-numbers-dialog");
}

TEST(CheckNumbersDialog, ANumberChosenTwiceSaysSoAndShowsNoFigures) {
  const DrawHistory history = BuiltinHistory();
  CheckNumbersDialog dialog(history);
  Enter(dialog, {7, 8, 9, 10, 11, 12});
  ASSERT_GT(dialog.Summary()->rowCount(), 0);
  dialog.Fields()[5]->setValue(7);
  EXPECT_NE(dialog.Status()->text().indexOf("7 is given twice"), -1)
      << dialog.Status()->text().toStdString();
  EXPECT_EQ(dialog.Summary()->rowCount(), 0);
  EXPECT_EQ(dialog.Draws()->rowCount(), 0);
}

TEST(CheckNumbersDialog, CopyAndCtrlCPutTheTablesOnTheClipboardAsText) {
  const DrawHistory history = BuiltinHistory();
  CheckNumbersDialog dialog(history);
  Enter(dialog, {44, 9, 13, 16, 17, 20});
  QPushButton* copy = nullptr;
  for (auto* button : dialog.findChildren<QPushButton*>()) {
    if (button->text() == "&Copy") copy = button;
  }
  ASSERT_NE(copy, nullptr);
  QApplication::clipboard()->clear();
  copy->click();
  const QString text = QApplication::clipboard()->text();
  EXPECT_TRUE(text.startsWith("Your numbers: 9 13 16 17 20 44\nChecked against all 1017 draws"))
      << text.toStdString();
  EXPECT_NE(text.indexOf("Shared\tDraws\tChance Gives\n"), -1) << text.toStdString();
  EXPECT_NE(text.indexOf("Draw Index\tDate\tShared\tNumbers Shared\n"
                         "0\tSaturday November  5, 1983\t4\t9 13 16 17\n"),
            -1)
      << text.toStdString();

  QApplication::clipboard()->clear();
  dialog.show();
  dialog.Summary()->setFocus();
  QTest::keyClick(dialog.Summary(), Qt::Key_C, Qt::ControlModifier);
  // Ctrl+C in a table copies what Copy does: the ticket above the tables.
  EXPECT_EQ(QApplication::clipboard()->text(), text);
  EXPECT_NE(text.indexOf("Shared\tDraws\tChance Gives\n3\t17\t17.95\n"), -1);
}

// Runs the event loop until the dialog's work ends, as a user waiting with the window open.
template <typename Dialog>
bool WaitUntilDone(Dialog& dialog) {
  return QTest::qWaitFor([&] { return !dialog.Running(); }, 120'000);
}

// The rows as lotto-report randomness prints them once it passes the history with its dates.
std::vector<std::vector<std::string>> RandomnessRows(const DrawHistory& history, int period) {
  return RandomnessTable(history, period).rows;
}

TEST(FairnessDialog, ShowsTheSameTestsAsRandomnessForEachPeriod) {
  const DrawHistory history = BuiltinHistory();
  FairnessDialog dialog(history);
  EXPECT_EQ(dialog.Period()->currentText(), "Every Draw (1017)");
  ASSERT_TRUE(WaitUntilDone(dialog));
  EXPECT_EQ(dialog.Progress()->value(), 9999);
  EXPECT_EQ(dialog.Status()->text(),
            "Tested against 9999 simulated fair histories (seed 20261225).");
  for (int period : {1, 5, 6}) {
    SCOPED_TRACE(period);
    dialog.Period()->setCurrentIndex(period - 1);
    EXPECT_FALSE(dialog.Running());
    // The test names are written out for the reader; every figure is the report's.
    ExpectSameRows(*dialog.Results(), RandomnessRows(history, period), 1);
    if (period == 5) {
      EXPECT_EQ(dialog.Results()->item(0, 5)->text(), "rough (fewer than 52 draws): no reading");
    }
  }
  EXPECT_EQ(dialog.Results()->item(1, 0)->text(), "Pairs drawn together");
  dialog.show();
  SaveScreenshot(dialog.grab().toImage(), "fairness-dialog");
}

TEST(FairnessDialog, StopEndsTheSimulationsHalfWayAndStartBeginsAgain) {
  const DrawHistory history = EvenHistory(20'000);
  FairnessDialog dialog(history);
  ASSERT_TRUE(dialog.Running());
  EXPECT_TRUE(dialog.StopButton()->isEnabled());
  EXPECT_FALSE(dialog.StartButton()->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.Progress()->value() > 0; }, 60'000));
  dialog.StopButton()->click();
  EXPECT_FALSE(dialog.Running());
  const int done = dialog.Progress()->value();
  EXPECT_GT(done, 0);
  EXPECT_LT(done, dialog.Progress()->maximum());
  QApplication::processEvents();
  EXPECT_EQ(dialog.Progress()->value(), done);
  EXPECT_EQ(dialog.Results()->rowCount(), 0);
  EXPECT_TRUE(dialog.Status()->text().startsWith("Stopped"));
  EXPECT_TRUE(dialog.StartButton()->isEnabled());

  dialog.StartButton()->click();
  EXPECT_TRUE(dialog.Running());
  EXPECT_EQ(dialog.Progress()->value(), 0);
}

bool WaitForBacktest(HintsDialog& dialog) { return WaitUntilDone(dialog); }

TEST(HintsDialog, ShowsTheSameFiguresAsBacktestWithAFullProgressBar) {
  const DrawHistory history = BuiltinHistory();
  HintsDialog dialog(history);
  ASSERT_TRUE(WaitForBacktest(dialog));
  ExpectSameRows(*dialog.Results(), ReportRows({"backtest"}));
  EXPECT_EQ(dialog.Progress()->value(), dialog.Progress()->maximum());
  // Every hint at every period: the family the adjusted p-values are taken over.
  EXPECT_EQ(dialog.Progress()->maximum(), 13 * 809);

  // Every period was tested already, so another period's rows show at once.
  dialog.Period()->setCurrentIndex(2);
  EXPECT_FALSE(dialog.Running());
  ExpectSameRows(*dialog.Results(), ReportRows({"backtest", "--period", "3"}));
  dialog.show();
  SaveScreenshot(dialog.grab().toImage(), "hints-dialog");
}

TEST(HintsDialog, StopEndsTheWorkHalfWayAndStartBeginsAgain) {
  // Long enough that one slice of work cannot finish it.
  std::vector<Draw> draws;
  std::mt19937 random(3);
  for (int i = 0; i < 200'000; ++i) {
    Draw draw{};
    for (int j = 0; j < 6; ++j) draw[j] = static_cast<std::uint8_t>(8 * j + 1 + random() % 8);
    draws.push_back(draw);
  }
  const DrawHistory history = HistoryOf(draws);
  HintsDialog dialog(history);
  ASSERT_TRUE(dialog.Running());
  EXPECT_TRUE(dialog.StopButton()->isEnabled());
  EXPECT_FALSE(dialog.StartButton()->isEnabled());
  QApplication::processEvents();
  QApplication::processEvents();
  const int done = dialog.Progress()->value();
  EXPECT_GT(done, 0);
  EXPECT_LT(done, dialog.Progress()->maximum());
  dialog.StopButton()->click();
  EXPECT_FALSE(dialog.Running());
  QApplication::processEvents();
  EXPECT_EQ(dialog.Progress()->value(), done);
  EXPECT_EQ(dialog.Results()->rowCount(), 0);
  EXPECT_TRUE(dialog.Status()->text().startsWith("Stopped"));
  EXPECT_TRUE(dialog.StartButton()->isEnabled());

  dialog.StartButton()->click();
  EXPECT_TRUE(dialog.Running());
  EXPECT_EQ(dialog.Progress()->value(), 0);
}

TEST(HintsDialog, AHistoryTooShortToTestSaysSo) {
  const DrawHistory history = EvenHistory(208);
  HintsDialog dialog(history);
  EXPECT_FALSE(dialog.Running());
  EXPECT_FALSE(dialog.StartButton()->isEnabled());
  EXPECT_NE(dialog.Status()->text().indexOf("more than 208 draws"), -1);
}

}  // namespace
}  // namespace lotto::test
