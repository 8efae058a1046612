// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The parts the Statistics pop-up's dialogs are made of: result tables that show report rows
// under the dialog's own column titles and keep their columns across the whole width after
// every change, the text a table copies as, the width that shows a table whole, a titled box,
// a wrapped explanation, and the Close and Copy buttons. Copy, and Ctrl+C in any of the
// dialog's tables, put the dialog's whole result on the clipboard: its inputs first, then its
// tables, so that the figures are never read apart from what they answer.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "report/csv.h"

class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QLabel;
class QTableWidget;
class QWidget;

namespace lotto {

// A table's rows as text: the column titles, then one line a row, cells separated by tabs; the
// columns shown only.
QString TableText(const QTableWidget& table);

// A table filled from report rows, with the dialog's own column titles; its columns fit their
// contents and the last one takes the rest of the width.
void FillTable(QTableWidget& table, const QStringList& titles, const CsvTable& rows);

// A table to show results in: read-only, whole rows selected, no row numbers.
QTableWidget* ResultTable(QWidget* parent);

// The height that shows the table's rows whole.
int HeightForRows(const QTableWidget& table);

// The dialog made wide enough for the table's columns, within the screen.
void FitWidthTo(QDialog& dialog, const QTableWidget& table);

QLabel* Explanation(const QString& text, QWidget* parent);
QGroupBox* Titled(const QString& title, QWidget* content, QWidget* parent);

// Close, and Copy of `copyText`; Ctrl+C in each of the dialog's tables made so far copies the
// same text. Call once the tables are in the dialog.
QDialogButtonBox* CloseAndCopy(QDialog* dialog, const std::function<QString()>& copyText);

// A line of the copied inputs: "Prompt: value", the prompt's mnemonic mark taken out.
QString InputLine(const QString& prompt, const QString& value);

inline QString FromText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace lotto
