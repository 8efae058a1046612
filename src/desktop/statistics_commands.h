// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's "Statistics" pop-up: each item opens its dialog (statistics_dialogs.h) over
// the frame, modal, on the history the program works on at that moment.

namespace lotto {

class DesktopShell;

void AddStatisticsCommands(DesktopShell& shell);

}  // namespace lotto
