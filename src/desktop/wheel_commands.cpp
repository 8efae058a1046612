// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/wheel_commands.h"

#include "app/command_ids.h"
#include "desktop/desktop_shell.h"

namespace lotto {
namespace {

template <typename Dialog>
void RunDialog(DesktopShell& shell, const WheelFileChoosers& choosers) {
  Dialog dialog(choosers, shell.DialogParent());
  dialog.exec();
}

}  // namespace

void AddWheelCommands(DesktopShell& shell, const WheelFileChoosers& choosers) {
  shell.AddCommand(cm_MakeWheel,
                   [&shell, choosers] { RunDialog<MakeWheelDialog>(shell, choosers); });
  shell.AddCommand(cm_CheckWheel,
                   [&shell, choosers] { RunDialog<CheckWheelDialog>(shell, choosers); });
}

}  // namespace lotto
