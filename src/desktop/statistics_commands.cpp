// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/statistics_commands.h"

#include "app/analyzer_app.h"
#include "app/command_ids.h"
#include "desktop/desktop_shell.h"
#include "desktop/statistics_dialogs.h"

namespace lotto {
namespace {

template <typename Dialog>
void RunDialog(DesktopShell& shell) {
  Dialog dialog(shell.App().State().history, shell.DialogParent());
  dialog.exec();
}

}  // namespace

void AddStatisticsCommands(DesktopShell& shell) {
  shell.AddCommand(cm_CheckNumbers, [&shell] { RunDialog<CheckNumbersDialog>(shell); });
  shell.AddCommand(cm_FairnessOfDraws, [&shell] { RunDialog<FairnessDialog>(shell); });
  shell.AddCommand(cm_HintsBeatChance, [&shell] { RunDialog<HintsDialog>(shell); });
}

}  // namespace lotto
