// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/box_answers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/choice_question.h"

namespace lotto::test {
namespace {

// The entry of the box's list whose text is `wanted`, picked as a user picks it.
bool Pick(QComboBox& list, const std::string& wanted) {
  const int index = list.findText(QString::fromStdString(wanted));
  if (index < 0) return false;
  list.setCurrentIndex(index);
  return true;
}

}  // namespace

BoxAnswers::BoxAnswers(std::vector<std::string> buttons) : buttons_(std::move(buttons)) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { AnswerOpenBox(); });
  timer_.start(5);
}

void BoxAnswers::AnswerOpenBox() {
  QWidget* open = QApplication::activeModalWidget();
  auto* box = qobject_cast<QMessageBox*>(open);
  auto* choice = dynamic_cast<ChoiceQuestionBox*>(open);
  if ((box == nullptr && choice == nullptr) || open->property("answered").toBool()) return;
  open->setProperty("answered", true);
  QList<QAbstractButton*> buttons;
  if (box != nullptr) {
    seen.push_back({box->windowTitle().toStdString(), box->text().toStdString(), {}, {}});
    buttons = box->buttons();
  } else {
    seen.push_back({choice->windowTitle().toStdString(), choice->Text().toStdString(),
                    choice->List()->currentText().toStdString(),
                    choice->Note()->text().toStdString()});
    buttons = {choice->FirstButton(), choice->SecondButton()};
    if (!entry_.empty() && !Pick(*choice->List(), entry_)) {
      ADD_FAILURE() << "no entry \"" << entry_ << "\" in the list of \"" << seen.back().caption
                    << "\"";
    }
    entry_.clear();
  }
  const std::string wanted = next_ < buttons_.size() ? buttons_[next_++] : "";
  for (QAbstractButton* button : buttons) {
    if (button->text().remove('&').toStdString() == wanted) {
      button->click();
      return;
    }
  }
  ADD_FAILURE() << "no button \"" << wanted << "\" in the box \"" << seen.back().caption << "\"";
  if (box != nullptr) {
    box->reject();
  } else {
    choice->reject();
  }
}

}  // namespace lotto::test
