// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The help dialogs as the loaded history makes them true: where a text names the date of the
// first draw (the built-in history's Saturday, November 5, 1983), it names the loaded history's
// first date in the same form. For the built-in history every text stays word for word.

#include "data/civil_date.h"
#include "platform/dialog_template.h"

namespace lotto {

DialogTemplate HelpForHistory(const DialogTemplate& dialog, const CivilDate& firstDate);

}  // namespace lotto
