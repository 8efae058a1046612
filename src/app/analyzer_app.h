// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TAnalyzerApp, the application object "VH": owns the one state object and the stack of window
// objects (the main window at the bottom, at most one screen of states 1 to 10 on it, and at
// most one chart, graph or entry screen on a date screen). A command goes to the top window's
// own handlers first, then to the shared command table; an internal command sent by a handler
// is handled at once, by the same routing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "data/analyzer_state.h"
#include "platform/host.h"

namespace lotto {

class DesktopActions;
class HistoryStore;

// Makes the screen window of a state over its owner, or nullptr while it is not built.
using ScreenFactory = std::function<std::unique_ptr<TMainWindow>(
    ScreenStateId, TAnalyzerApp&, TMainWindow& owner, const std::string& title)>;

inline constexpr const char* kApplicationName = "VH";

class TAnalyzerApp : public HostEvents {
 public:
  TAnalyzerApp(Host& host, DrawHistory history, ScreenFactory screenFactory);
  ~TAnalyzerApp() override;

  // Constructs and shows the main window.
  void Start();

  AnalyzerState& State() { return state_; }
  Host& GetHost() { return host_; }
  TMainWindow& MainWindow() { return *windows_.front(); }
  TMainWindow& TopWindow() { return *windows_.back(); }
  bool Started() const { return !windows_.empty(); }
  bool Running() const { return running_; }

  // The store that keeps the user's history between runs; none while running on the built-in
  // history without a place to save.
  HistoryStore* Store() { return store_; }
  void SetStore(HistoryStore* store) { store_ = store; }

  // The main-menu commands carried out by desktop dialogs; none by default.
  void SetDesktopActions(DesktopActions* actions) { desktopActions_ = actions; }

  // HostEvents: from the user, to the top window.
  void Command(int id) override;
  void LeftButtonDown(int x, int y) override;
  // Closing the frame does what the top window's Exit button does; Escape does the same on
  // every window but the main window.
  void CloseRequested() override;
  void EscapePressed() override;
  // Keys and the keyboard focus of the picture go to the top window.
  bool KeyPressed(const KeyPress& key) override;
  void PictureFocusChanged(bool focused) override;

  // Opens the screen of the state over the owner, with the title and menu of its row in the
  // registry; false when that screen is not built.
  bool OpenScreen(ScreenStateId state, TMainWindow& owner);
  // Closes the top window (never the main window); the one below shows again as it was.
  void CloseTopWindow();
  void EndProgram();

  // The state, the two-year window and the bounds derived from the history changed; so may the
  // dates in the main window's title.
  void HistoryChanged();
  // Makes another history the one every screen works on, from the main window (false, and
  // nothing changed, while a screen is open): the two-year window, the periods and the date
  // bounds follow from it, and the selections that name a draw start again from it. `source`
  // names the file it was read from (empty for none, as for the built-in draws).
  bool ReplaceHistory(DrawHistory history, std::string source = {});

  // The name of the file the history was loaded from, for the main window's title (see
  // MainWindowTitle); empty for none.
  const std::string& HistorySource() const { return historySource_; }
  void SetHistorySource(std::string source);

 private:
  Host& host_;
  ScreenFactory screenFactory_;
  AnalyzerState state_;
  std::vector<std::unique_ptr<TMainWindow>> windows_;
  HistoryStore* store_ = nullptr;
  DesktopActions* desktopActions_ = nullptr;
  bool running_ = false;
  std::string historySource_;

  void ShowMainTitle();
};

}  // namespace lotto
