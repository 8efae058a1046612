// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command table that all windows share: number and period selection, Number UP and DOWN,
// the period buttons, the opening and closing of screens, About and help. A command that does
// not apply in the current ScreenState is ignored. Screens handle their own commands (clicks,
// refresh commands, date navigation) before this table is asked.

#include "data/selection_state.h"

namespace lotto {

class TAnalyzerApp;
class TMainWindow;

// Handles the command on the receiving window; false when the table holds no such id.
bool HandleSharedCommand(TAnalyzerApp& app, TMainWindow& receiver, int id);

// The help dialog that a help command runs, or nullptr for other ids.
const char* HelpDialogOf(int id);

// The command of the state's own Exit button: Exit Program on the main window, the Exit back to
// the date screen on the screens opened from one, Exit back to the main window on the others.
int ExitCommandOf(ScreenStateId state);

}  // namespace lotto
