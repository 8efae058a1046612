// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/dialog_parts.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace lotto {
namespace {

// Ctrl+C (or the desktop's own copy key) on a table copies what the dialog's Copy button
// copies, instead of the one cell the view would copy.
class CopyOnKey : public QObject {
 public:
  CopyOnKey(QTableWidget* table, std::function<QString()> copyText)
      : QObject(table), table_(table), copyText_(std::move(copyText)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
      QApplication::clipboard()->setText(copyText_());
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QTableWidget* table_;
  std::function<QString()> copyText_;
};

// The width that shows every column of the table whole: each as wide as its contents and its
// title ask, not as wide as it is now (the last one stretches over whatever room there is).
int WholeWidth(const QTableWidget& table) {
  const QAbstractItemView& view = table;  // where the contents' width is public
  int width = 2 * table.frameWidth() + table.verticalScrollBar()->sizeHint().width();
  for (int column = 0; column < table.columnCount(); ++column) {
    width +=
        std::max(view.sizeHintForColumn(column), table.horizontalHeader()->sectionSizeHint(column));
  }
  return width;
}

}  // namespace

QString TableText(const QTableWidget& table) {
  QString text;
  QStringList titles;
  for (int column = 0; column < table.columnCount(); ++column) {
    if (table.isColumnHidden(column)) continue;
    const QTableWidgetItem* title = table.horizontalHeaderItem(column);
    titles << (title != nullptr ? title->text() : QString());
  }
  text += titles.join('\t') + '\n';
  for (int row = 0; row < table.rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < table.columnCount(); ++column) {
      if (table.isColumnHidden(column)) continue;
      const QTableWidgetItem* cell = table.item(row, column);
      cells << (cell != nullptr ? cell->text() : QString());
    }
    text += cells.join('\t') + '\n';
  }
  return text;
}

void FillTable(QTableWidget& table, const QStringList& titles, const CsvTable& rows) {
  table.clearContents();
  table.setColumnCount(static_cast<int>(titles.size()));
  table.setHorizontalHeaderLabels(titles);
  table.setRowCount(static_cast<int>(rows.rows.size()));
  for (int row = 0; row < table.rowCount(); ++row) {
    const CsvRow& cells = rows.rows[static_cast<std::size_t>(row)];
    for (int column = 0; column < table.columnCount() && column < static_cast<int>(cells.size());
         ++column) {
      table.setItem(row, column,
                    new QTableWidgetItem(FromText(cells[static_cast<std::size_t>(column)])));
    }
  }
  table.resizeColumnsToContents();
  // Sizing the columns to their contents sizes the last one too, and the header keeps that size
  // until the next resize of the view, leaving a blank band at the right: stretching it again
  // gives it the rest of the width at once.
  table.horizontalHeader()->setStretchLastSection(false);
  table.horizontalHeader()->setStretchLastSection(true);
}

QTableWidget* ResultTable(QWidget* parent) {
  auto* table = new QTableWidget(parent);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->verticalHeader()->setVisible(false);
  table->horizontalHeader()->setStretchLastSection(true);
  table->setWordWrap(false);
  return table;
}

int HeightForRows(const QTableWidget& table) {
  return 2 * table.frameWidth() + table.horizontalHeader()->sizeHint().height() +
         table.verticalHeader()->length();
}

void FitWidthTo(QDialog& dialog, const QTableWidget& table) {
  const int margins = 48;
  int width = std::max(dialog.width(), WholeWidth(table) + margins);
  if (dialog.screen() != nullptr) {
    width = std::min(width, dialog.screen()->availableGeometry().width());
  }
  dialog.resize(width, dialog.height());
}

QLabel* Explanation(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}

QGroupBox* Titled(const QString& title, QWidget* content, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(content);
  return box;
}

QDialogButtonBox* CloseAndCopy(QDialog* dialog, const std::function<QString()>& copyText) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
  QPushButton* copy = buttons->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
  // Enter in a number field is no request to copy.
  copy->setAutoDefault(false);
  QObject::connect(copy, &QPushButton::clicked,
                   [copyText] { QApplication::clipboard()->setText(copyText()); });
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  for (QTableWidget* table : dialog->findChildren<QTableWidget*>()) {
    table->installEventFilter(new CopyOnKey(table, copyText));
  }
  return buttons;
}

QString InputLine(const QString& prompt, const QString& value) {
  QString name = prompt;
  name.remove('&');
  if (name.endsWith(':')) name.chop(1);
  return name + ": " + value + '\n';
}

}  // namespace lotto
