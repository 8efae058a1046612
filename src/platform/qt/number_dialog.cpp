// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/number_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/qt/program_font.h"

namespace lotto {
namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::vector<int> ValuesOf(const std::vector<QSpinBox*>& boxes) {
  std::vector<int> values;
  values.reserve(boxes.size());
  for (const QSpinBox* box : boxes) values.push_back(box->value());
  return values;
}

}  // namespace

std::optional<std::vector<int>> RunNumberDialog(QWidget* parent, const NumberQuestion& question) {
  QDialog box(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
  box.setWindowTitle(FromUtf8(question.caption));
  box.setFont(ProgramFont());
  box.setModal(true);
  auto* layout = new QVBoxLayout(&box);
  auto* text = new QLabel(FromUtf8(question.text), &box);
  text->setWordWrap(true);
  layout->addWidget(text);
  auto* form = new QFormLayout;
  std::vector<QSpinBox*> boxes;
  for (const NumberField& field : question.fields) {
    auto* spin = new QSpinBox(&box);
    spin->setRange(field.lowest, field.highest);
    spin->setValue(field.initial);
    auto* label = new QLabel(FromUtf8(field.label), &box);
    label->setBuddy(spin);
    spin->setAccessibleName(label->text().remove(QLatin1Char('&')));
    form->addRow(label, spin);
    boxes.push_back(spin);
  }
  layout->addLayout(form);
  auto* refusal = new QLabel(&box);
  layout->addWidget(refusal);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &box);
  QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &box, &QDialog::reject);
  layout->addWidget(buttons);
  const auto check = [&question, &boxes, ok, refusal] {
    const int refused = FirstRefusedField(question, ValuesOf(boxes));
    ok->setEnabled(refused < 0);
    refusal->setText(
        refused < 0 ? QString()
                    : FromUtf8(question.fields[static_cast<std::size_t>(refused)].refusedReason));
  };
  for (QSpinBox* spin : boxes) {
    QObject::connect(spin, qOverload<int>(&QSpinBox::valueChanged), &box, check);
  }
  check();
  if (!boxes.empty()) boxes.front()->setFocus();
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  std::vector<int> values = ValuesOf(boxes);
  if (FirstRefusedField(question, values) >= 0) return std::nullopt;
  return values;
}

}  // namespace lotto
