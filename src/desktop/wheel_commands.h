// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's "Tickets" pop-up: "Make a Wheel..." and "Check a Wheel..." each open their
// dialog (wheel_dialogs.h) over the frame, modal. They need no draws.

#include "desktop/wheel_dialogs.h"

namespace lotto {

class DesktopShell;

void AddWheelCommands(DesktopShell& shell,
                      const WheelFileChoosers& choosers = SystemWheelFileChoosers());

}  // namespace lotto
