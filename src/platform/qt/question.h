// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A question with two answers in a small modal box over the program's window, for the rare
// choice the program cannot make for the user. Escape and closing the box give the second,
// cautious answer.

#include <string_view>

class QWidget;

namespace lotto {

// True when the user chose `firstAnswer`.
bool AskQuestion(QWidget* parent, std::string_view caption, std::string_view text,
                 std::string_view firstAnswer, std::string_view secondAnswer);

}  // namespace lotto
