// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A question with two answers, as AskQuestion asks it, that also offers a choice from a short
// list: a labelled drop-down list under the question's text, with a line under it that says
// what the entry chosen means (written anew as the user picks another). The first answer takes
// the entry chosen; the second answer, Escape and closing the box change nothing. The second
// answer is the default button, as in AskQuestion; the list is reached with Tab or by the
// mnemonic of its label.

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace lotto {

struct ChoiceQuestion {
  std::string caption;
  std::string text;
  std::string listLabel;  // with the '&' before its mnemonic letter ("&Game:")
  std::string listName;   // what a screen reader calls the list
  std::vector<std::string> entries;
  int chosen = 0;  // the entry preselected
  // The line under the list for an entry; none where it is empty.
  std::function<std::string(int entry)> noteOf;
  std::string firstAnswer;
  std::string secondAnswer;
};

class ChoiceQuestionBox : public QDialog {
 public:
  ChoiceQuestionBox(const ChoiceQuestion& question, QWidget* parent = nullptr);

  QString Text() const;
  QLabel* ListLabel() const { return listLabel_; }
  QComboBox* List() const { return list_; }
  QLabel* Note() const { return note_; }
  QPushButton* FirstButton() const { return first_; }
  QPushButton* SecondButton() const { return second_; }

 private:
  QLabel* text_ = nullptr;
  QLabel* listLabel_ = nullptr;
  QComboBox* list_ = nullptr;
  QLabel* note_ = nullptr;
  QPushButton* first_ = nullptr;
  QPushButton* second_ = nullptr;
};

// The entry chosen when the user gave the first answer, else nothing.
std::optional<int> AskChoiceQuestion(QWidget* parent, const ChoiceQuestion& question);

}  // namespace lotto
