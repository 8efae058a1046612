// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/date_dialog.h"

#include <QDate>
#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/qt/program_font.h"

namespace lotto {

std::optional<FieldDate> RunDateDialog(QWidget* parent, const QString& caption,
                                       const QString& prompt, FieldDate initial) {
  QDialog box(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
  box.setWindowTitle(caption);
  box.setFont(ProgramFont());
  box.setModal(true);
  auto* layout = new QVBoxLayout(&box);
  auto* label = new QLabel(prompt, &box);
  label->setWordWrap(true);
  layout->addWidget(label);
  auto* field = new QDateEdit(&box);
  field->setDisplayFormat(QString::fromLatin1(kDateFieldFormat));
  // The days a date is accepted on anywhere in the program.
  field->setDateRange(QDate(1901, 1, 1), QDate(9999, 12, 31));
  field->setCalendarPopup(true);
  field->setDate(QDate(initial.year, initial.month, initial.day));
  label->setBuddy(field);
  layout->addWidget(field);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(buttons);
  field->setFocus();
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  const QDate date = field->date();
  return FieldDate{date.year(), date.month(), date.day()};
}

}  // namespace lotto
