// SPDX-License-Identifier: GPL-3.0-or-later
// The two-answer question on real Qt widgets: its texts as given, the first answer by its
// button, and the cautious second answer by its button, by Escape and by closing the box.
#include "platform/qt/question.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>

namespace lotto::test {
namespace {

// Answers the box once it is up, as a user would, and notes what it showed.
struct Answer {
  const char* name;
  std::function<void(QMessageBox&)> give;
  bool first;
};

TEST(Question, TheFirstAnswerOnlyByItsButton) {
  const Answer answers[] = {
      {"the first button",
       [](QMessageBox& box) {
         for (QAbstractButton* button : box.buttons()) {
           if (button->text() == "Start Anew") button->click();
         }
       },
       true},
      {"the second button",
       [](QMessageBox& box) {
         for (QAbstractButton* button : box.buttons()) {
           if (button->text() == "Go On") button->click();
         }
       },
       false},
      {"Escape", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
      {"Enter on the default button",
       [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
      {"closing the box", [](QMessageBox& box) { box.close(); }, false},
  };
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.name);
    std::string caption;
    std::string text;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      caption = box->windowTitle().toStdString();
      text = box->text().toStdString();
      answer.give(*box);
    });
    const bool first =
        AskQuestion(nullptr, "Saved Draws Damaged", "The file is damaged.", "Start Anew", "Go On");
    EXPECT_EQ(first, answer.first);
    EXPECT_EQ(caption, "Saved Draws Damaged");
    EXPECT_EQ(text, "The file is damaged.");
  }
}

}  // namespace
}  // namespace lotto::test
