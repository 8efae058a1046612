// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small modal box that asks for one day: a prompt and a date field (year, month, day, typed
// section by section, or picked from its calendar with Alt+Down), OK and Cancel. Return takes
// the day shown; Escape and closing the box give nothing.

#include <QString>
#include <optional>

#include "platform/host.h"

class QWidget;

namespace lotto {

inline constexpr const char* kDateFieldFormat = "yyyy-MM-dd";

std::optional<FieldDate> RunDateDialog(QWidget* parent, const QString& caption,
                                       const QString& prompt, FieldDate initial);

}  // namespace lotto
