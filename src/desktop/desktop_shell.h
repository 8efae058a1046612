// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop layer's end of the main window's menu: a table from command id to an action that
// works with ordinary Qt widgets (file dialogs, questions, messages, tables), installed on the
// application as its DesktopActions. Each pop-up adds its own commands (see AddFileCommands);
// the application hands an id here only while the main window is on top.
//
// To add a pop-up: put it in the main menu's template (resources/menus.cpp) with ids of its own
// hundred from 2000 up (app/command_ids.h), write an Add...Commands(DesktopShell&) beside
// file_commands.h that calls AddCommand for each id, and call it in main.cpp. Graying while a
// screen is open comes with the template.

#include <filesystem>
#include <functional>
#include <map>
#include <string_view>
#include <utility>

#include "app/desktop_actions.h"

class QWidget;

namespace lotto {

class TAnalyzerApp;

class DesktopShell final : public DesktopActions {
 public:
  // Dialogs open over `dialogParent`, the program's frame.
  DesktopShell(TAnalyzerApp& app, QWidget* dialogParent);

  // Makes `action` what the command id does; a later call for the same id replaces it.
  void AddCommand(int id, std::function<void()> action);
  bool RunCommand(int id) override;

  TAnalyzerApp& App() const { return app_; }
  QWidget* DialogParent() const { return dialogParent_; }

  // The folder of the file last opened or exported this run, where the next file dialog opens;
  // empty before the first (the dialogs then open in the home folder).
  const std::filesystem::path& LastFolder() const { return lastFolder_; }
  void SetLastFolder(std::filesystem::path folder) { lastFolder_ = std::move(folder); }

  // A message box over the frame: for news, and for a failure with its reason.
  void Inform(std::string_view caption, std::string_view text) const;
  void Warn(std::string_view caption, std::string_view text) const;

 private:
  TAnalyzerApp& app_;
  QWidget* dialogParent_;
  std::map<int, std::function<void()>> commands_;
  std::filesystem::path lastFolder_;
};

}  // namespace lotto
