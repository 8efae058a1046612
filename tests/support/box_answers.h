// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the program's modal questions as they open, in turn, with the button of the given
// text, as a user would, and keeps what each one said: message boxes, and the questions that
// offer a choice from a list (whose entry can be picked first, by its text).

#include <QTimer>
#include <string>
#include <vector>

namespace lotto::test {

class BoxAnswers {
 public:
  struct Seen {
    std::string caption;
    std::string text;
    std::string entry;  // of a question with a list: the entry chosen when it opened
    std::string note;   // the line under the list then
  };

  explicit BoxAnswers(std::vector<std::string> buttons);

  // Picks the entry of that text in the list of the next question that has one, before its
  // button is clicked.
  void ChooseEntry(std::string entry) { entry_ = std::move(entry); }

  std::vector<Seen> seen;

 private:
  void AnswerOpenBox();

  std::vector<std::string> buttons_;
  std::size_t next_ = 0;
  std::string entry_;
  QTimer timer_;
};

}  // namespace lotto::test
