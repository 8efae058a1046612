// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The About dialog and the sixteen help dialogs, found by name without regard to case.

#include <string_view>
#include <vector>

#include "platform/dialog_template.h"

namespace lotto {

const std::vector<DialogTemplate>& AllDialogs();
// nullptr when no dialog has that name.
const DialogTemplate* FindDialog(std::string_view name);

}  // namespace lotto
