// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's menu commands that are carried out by ordinary desktop dialogs (choosing a
// file, a confirmation, a table of figures) rather than by a screen drawn on the Canvas. The
// application hands such a command id here before its shared command table, and only while the
// main window is on top: the pop-ups that hold them are grayed while a screen is open. This
// layer knows nothing of how the commands are carried out; the desktop layer implements the
// interface with Qt widgets and main.cpp installs it (TAnalyzerApp::SetDesktopActions). Without
// one installed, the commands do nothing.

namespace lotto {

class DesktopActions {
 public:
  virtual ~DesktopActions() = default;

  // Carries out the command when it is one of its own, and returns true; false leaves the id
  // to the shared command table.
  virtual bool RunCommand(int id) = 0;
};

}  // namespace lotto
