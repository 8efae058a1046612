// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The modal box of a NumberQuestion: its text, a spin box for each field with its label, and OK
// and Cancel. OK (and Return) are taken only while every field's value is accepted; the line
// under the fields says why one is not. Escape and closing the box give nothing.

#include <QString>
#include <optional>
#include <vector>

#include "platform/number_question.h"

class QWidget;

namespace lotto {

std::optional<std::vector<int>> RunNumberDialog(QWidget* parent, const NumberQuestion& question);

}  // namespace lotto
