// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/choice_question.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <string_view>

namespace lotto {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The warning sign AskQuestion's box shows, at the size the style gives a message box's icon.
QLabel* WarningIcon(QWidget* parent) {
  auto* icon = new QLabel(parent);
  const int size = parent->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, parent);
  icon->setPixmap(parent->style()
                      ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, parent)
                      .pixmap(size, size));
  icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  return icon;
}

}  // namespace

ChoiceQuestionBox::ChoiceQuestionBox(const ChoiceQuestion& question, QWidget* parent)
    : QDialog(parent) {
  setWindowTitle(FromUtf8(question.caption));
  auto* layout = new QGridLayout(this);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(WarningIcon(this), 0, 0, 3, 1);

  text_ = new QLabel(FromUtf8(question.text), this);
  text_->setTextFormat(Qt::PlainText);
  text_->setTextInteractionFlags(static_cast<Qt::TextInteractionFlags>(
      style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, this)));
  layout->addWidget(text_, 0, 1);

  auto* row = new QHBoxLayout;
  listLabel_ = new QLabel(FromUtf8(question.listLabel), this);
  list_ = new QComboBox(this);
  for (const std::string& entry : question.entries) list_->addItem(FromUtf8(entry));
  list_->setCurrentIndex(question.chosen);
  list_->setAccessibleName(FromUtf8(question.listName));
  listLabel_->setBuddy(list_);
  row->addWidget(listLabel_);
  row->addWidget(list_);
  row->addStretch();
  layout->addLayout(row, 1, 1);

  note_ = new QLabel(this);
  note_->setTextFormat(Qt::PlainText);
  layout->addWidget(note_, 2, 1);
  auto noteOf = question.noteOf;
  auto showNote = [this, noteOf](int entry) {
    note_->setText(noteOf ? FromUtf8(noteOf(entry)) : QString());
    note_->setVisible(!note_->text().isEmpty());
  };
  showNote(list_->currentIndex());
  connect(list_, &QComboBox::currentIndexChanged, this, showNote);

  auto* buttons = new QDialogButtonBox(this);
  first_ = buttons->addButton(FromUtf8(question.firstAnswer), QDialogButtonBox::AcceptRole);
  second_ = buttons->addButton(FromUtf8(question.secondAnswer), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons, 3, 0, 1, 2);
  // The cautious answer is the default, and has the focus as in AskQuestion's box.
  second_->setDefault(true);
  second_->setFocus();
}

QString ChoiceQuestionBox::Text() const { return text_->text(); }

std::optional<int> AskChoiceQuestion(QWidget* parent, const ChoiceQuestion& question) {
  ChoiceQuestionBox box(question, parent);
  if (box.exec() != QDialog::Accepted) return std::nullopt;
  return box.List()->currentIndex();
}

}  // namespace lotto
