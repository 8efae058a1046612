// SPDX-License-Identifier: GPL-3.0-or-later
// The question with a choice from a list on real Qt widgets: the entry preselected and the line
// under the list, written anew as another is picked; the entry chosen only by the first answer's
// button, nothing by the second, Escape, Return on the default button or closing the box; and
// the list reached from the keyboard by its label's mnemonic, with a name for screen readers.
#include "platform/qt/choice_question.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

namespace lotto::test {
namespace {

ChoiceQuestion Colours() {
  ChoiceQuestion question;
  question.caption = "Paint the Fence";
  question.text = "The fence will be painted.";
  question.listLabel = "&Shade:";
  question.listName = "Colour of the fence";
  question.entries = {"Red", "Green", "Blue"};
  question.chosen = 1;
  question.noteOf = [](int entry) {
    return entry == 1 ? std::string("As the neighbours have it.") : std::string();
  };
  question.firstAnswer = "Paint";
  question.secondAnswer = "Cancel";
  return question;
}

// Answers the box once it is up, as a user would.
struct Answer {
  const char* name;
  std::function<void(ChoiceQuestionBox&)> give;
  std::optional<int> chosen;
};

TEST(ChoiceQuestion, TheEntryChosenOnlyByTheFirstAnswer) {
  const Answer answers[] = {
      {"the first button at once", [](ChoiceQuestionBox& box) { box.FirstButton()->click(); }, 1},
      {"another entry, then the first button",
       [](ChoiceQuestionBox& box) {
         box.List()->setCurrentIndex(2);
         box.FirstButton()->click();
       },
       2},
      {"the second button",
       [](ChoiceQuestionBox& box) {
         box.List()->setCurrentIndex(2);
         box.SecondButton()->click();
       },
       std::nullopt},
      {"Escape", [](ChoiceQuestionBox& box) { QTest::keyClick(&box, Qt::Key_Escape); },
       std::nullopt},
      {"Return on the default button",
       [](ChoiceQuestionBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, std::nullopt},
      {"closing the box", [](ChoiceQuestionBox& box) { box.close(); }, std::nullopt},
  };
  for (const Answer& answer : answers) {
    SCOPED_TRACE(answer.name);
    std::string caption, text;
    QTimer::singleShot(0, [&] {
      auto* box = dynamic_cast<ChoiceQuestionBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      caption = box->windowTitle().toStdString();
      text = box->Text().toStdString();
      answer.give(*box);
    });
    EXPECT_EQ(AskChoiceQuestion(nullptr, Colours()), answer.chosen);
    EXPECT_EQ(caption, "Paint the Fence");
    EXPECT_EQ(text, "The fence will be painted.");
  }
}

TEST(ChoiceQuestion, TheListIsPreselectedNamedAndReachedByItsMnemonic) {
  ChoiceQuestionBox box(Colours());
  EXPECT_EQ(box.List()->count(), 3);
  EXPECT_EQ(box.List()->currentText(), "Green");
  EXPECT_EQ(box.List()->accessibleName(), "Colour of the fence");
  EXPECT_EQ(box.ListLabel()->text(), "&Shade:");
  EXPECT_EQ(box.ListLabel()->buddy(), box.List());
  EXPECT_TRUE(box.List()->focusPolicy() & Qt::TabFocus);
  EXPECT_TRUE(box.SecondButton()->isDefault());

  // The line under the list follows the entry chosen, and is hidden where it has none.
  box.show();
  EXPECT_EQ(box.Note()->text(), "As the neighbours have it.");
  EXPECT_TRUE(box.Note()->isVisible());
  box.List()->setCurrentIndex(0);
  EXPECT_TRUE(box.Note()->text().isEmpty());
  EXPECT_FALSE(box.Note()->isVisible());

  // The mnemonic takes the focus to the list, whose arrow keys change the entry.
  QApplication::setActiveWindow(&box);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  EXPECT_TRUE(box.SecondButton()->hasFocus());
  QTest::keyClick(&box, Qt::Key_S, Qt::AltModifier);
  EXPECT_TRUE(box.List()->hasFocus());
  QTest::keyClick(box.List(), Qt::Key_Down);
  EXPECT_EQ(box.List()->currentText(), "Green");
  EXPECT_EQ(box.Note()->text(), "As the neighbours have it.");
}

}  // namespace
}  // namespace lotto::test
