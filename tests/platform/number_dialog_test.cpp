// SPDX-License-Identifier: GPL-3.0-or-later
// The box that asks for whole numbers: a spin box a field, OK only while every value is
// accepted with the reason shown when one is not, Return taking the values and Escape nothing.
#include "platform/qt/number_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace lotto::test {
namespace {

NumberQuestion BonusAndDigit() {
  return {"Bonus Number and Extra Digit",
          "The draw of March 1, 1997: 3, 11, 19, 27, 35, 43.",
          {{"&Bonus number:", 1, 49, 1, {3, 11, 19, 27, 35, 43}, "not one of the six"},
           {"&Extra digit:", 0, 9, 0, {}, {}}}};
}

// Runs the dialog and, once it shows, `act` on it.
std::optional<std::vector<int>> Answered(const std::function<void(QDialog&)>& act) {
  QTimer::singleShot(0, [&act] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
  return RunNumberDialog(nullptr, BonusAndDigit());
}

QPushButton* OkOf(QDialog& dialog) {
  return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

TEST(NumberDialog, ReturnTakesTheValuesTypedInEachField) {
  const auto answer = Answered([](QDialog& dialog) {
    QList<QSpinBox*> boxes = dialog.findChildren<QSpinBox*>();
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_EQ(dialog.focusWidget(), boxes[0]);
    QTest::keyClick(boxes[0], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(boxes[0], "12");
    QTest::keyClick(&dialog, Qt::Key_Tab);
    QTest::keyClick(boxes[1], Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(boxes[1], "7");
    QTest::keyClick(boxes[1], Qt::Key_Return);
  });
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, (std::vector<int>{12, 7}));
}

TEST(NumberDialog, ARefusedValueDisablesOkAndSaysWhy) {
  const auto answer = Answered([](QDialog& dialog) {
    QList<QSpinBox*> boxes = dialog.findChildren<QSpinBox*>();
    boxes[0]->setValue(11);
    EXPECT_FALSE(OkOf(dialog)->isEnabled());
    bool said = false;
    for (QLabel* label : dialog.findChildren<QLabel*>())
      said |= label->text() == "not one of the six";
    EXPECT_TRUE(said);
    QTest::keyClick(boxes[0], Qt::Key_Return);  // refused: the box stays
    EXPECT_TRUE(dialog.isVisible());
    boxes[0]->setValue(12);
    EXPECT_TRUE(OkOf(dialog)->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  EXPECT_FALSE(answer.has_value());
}

}  // namespace
}  // namespace lotto::test
