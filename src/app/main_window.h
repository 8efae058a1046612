// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// TMainWindow: the main window, and the base of every screen window. A screen's constructor
// sets ScreenState, creates its buttons and loads its menu; its Paint draws its picture from the
// shared state. All window objects reach the state and the host through the application.

#include <memory>
#include <string>
#include <string_view>

#include "data/analyzer_state.h"
#include "platform/window.h"

namespace lotto {

class TAnalyzerApp;

// The main window's title: the program's name as the registry gives it, and where the history
// came from a file and is not the built-in one, that file's name and the history's dates:
// "Varnholt 'Lotto 6/49' Analyzer - lotto.csv (January 1, 1955 to December 19, 1959)".
std::string MainWindowTitle(const DrawHistory& history, std::string_view source);

inline constexpr int kBitmapX = 209;
inline constexpr int kBitmapY = 40;

class TMainWindow : public Window {
 public:
  // A screen window over its owner; screens pass their title and load their menu by name.
  TMainWindow(TAnalyzerApp& app, TMainWindow* owner, std::string title);
  ~TMainWindow() override;

  // The main window itself: its eleven buttons, menu "menum", state ss_Main, the two-year
  // window, a first random set and TestedNumber 1, in that order.
  static std::unique_ptr<TMainWindow> CreateMain(TAnalyzerApp& app);

  void Paint(Canvas& canvas) override;
  // The main window's picture holds no figures; only its name is read.
  AccessibleFigures Figures() const override;

  TAnalyzerApp& App() const { return app_; }
  AnalyzerState& State() const;
  SelectionState& Selection() const { return State().selection; }
  TMainWindow* OwnerWindow() const { return static_cast<TMainWindow*>(Owner()); }

  void LoadMenuNamed(std::string_view name);
  void InvalidateWorkArea();
  void Invalidate(const Rect& rect);
  // Sends an internal command to the main window, which the routing hands to the open screen.
  void SendCommand(int id);

 private:
  TAnalyzerApp& app_;
  bool hasBitmap_ = false;
};

}  // namespace lotto
