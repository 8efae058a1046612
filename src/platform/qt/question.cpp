// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/question.h"

#include <QMessageBox>
#include <QPushButton>

namespace lotto {
namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

bool AskQuestion(QWidget* parent, std::string_view caption, std::string_view text,
                 std::string_view firstAnswer, std::string_view secondAnswer) {
  QMessageBox box(QMessageBox::Warning, Text(caption), Text(text), QMessageBox::NoButton, parent);
  QPushButton* first = box.addButton(Text(firstAnswer), QMessageBox::AcceptRole);
  QPushButton* second = box.addButton(Text(secondAnswer), QMessageBox::RejectRole);
  box.setDefaultButton(second);
  box.setEscapeButton(second);
  box.exec();
  return box.clickedButton() == first;
}

}  // namespace lotto
