// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/analyzer_app.h"

#include <utility>

#include "app/command_table.h"
#include "app/desktop_actions.h"
#include "app/screen_registry.h"

namespace lotto {

TAnalyzerApp::TAnalyzerApp(Host& host, DrawHistory history, ScreenFactory screenFactory)
    : host_(host), screenFactory_(std::move(screenFactory)) {
  state_.history = std::move(history);
}

TAnalyzerApp::~TAnalyzerApp() {
  // The top window first.
  for (std::size_t i = windows_.size(); i-- > 0;) host_.ForgetWindow(*windows_[i]);
}

void TAnalyzerApp::Start() {
  windows_.push_back(TMainWindow::CreateMain(*this));
  MainWindow().SetTitle(MainWindowTitle(state_.history, historySource_));
  running_ = true;
  host_.ShowWindow(MainWindow());
}

void TAnalyzerApp::Command(int id) {
  if (windows_.empty()) return;
  TMainWindow& top = TopWindow();
  if (top.OwnCommand(id)) return;
  if (desktopActions_ != nullptr && &top == &MainWindow() && desktopActions_->RunCommand(id)) {
    return;
  }
  HandleSharedCommand(*this, top, id);
}

void TAnalyzerApp::LeftButtonDown(int x, int y) {
  if (!windows_.empty()) TopWindow().OwnLeftButtonDown(x, y);
}

bool TAnalyzerApp::KeyPressed(const KeyPress& key) {
  return !windows_.empty() && TopWindow().OwnKey(key);
}

void TAnalyzerApp::PictureFocusChanged(bool focused) {
  if (!windows_.empty()) TopWindow().OwnPictureFocus(focused);
}

void TAnalyzerApp::CloseRequested() {
  if (!windows_.empty()) Command(ExitCommandOf(state_.selection.ScreenState));
}

void TAnalyzerApp::EscapePressed() {
  if (windows_.size() > 1) Command(ExitCommandOf(state_.selection.ScreenState));
}

bool TAnalyzerApp::OpenScreen(ScreenStateId state, TMainWindow& owner) {
  if (!screenFactory_) return false;
  const ScreenRow& row = ScreenOf(state);
  auto screen = screenFactory_(state, *this, owner, std::string(row.title));
  if (!screen) return false;
  screen->LoadMenuNamed(row.menu);
  windows_.push_back(std::move(screen));
  host_.ShowWindow(TopWindow());
  return true;
}

void TAnalyzerApp::CloseTopWindow() {
  if (windows_.size() <= 1) return;
  host_.ForgetWindow(TopWindow());
  windows_.pop_back();
  host_.ShowWindow(TopWindow());
}

void TAnalyzerApp::EndProgram() {
  running_ = false;
  host_.Quit();
}

void TAnalyzerApp::HistoryChanged() {
  state_.twoYearWindow = BuildTwoYearWindow(state_.history);
  ShowMainTitle();
}

void TAnalyzerApp::SetHistorySource(std::string source) {
  historySource_ = std::move(source);
  ShowMainTitle();
}

void TAnalyzerApp::ShowMainTitle() {
  if (!Started()) return;
  std::string title = MainWindowTitle(state_.history, historySource_);
  if (title == MainWindow().Title()) return;
  MainWindow().SetTitle(std::move(title));
  host_.TitleChanged(MainWindow());
}

bool TAnalyzerApp::ReplaceHistory(DrawHistory history, std::string source) {
  if (state_.selection.ScreenState != ss_Main || windows_.size() > 1) return false;
  state_.history = std::move(history);
  historySource_ = std::move(source);
  HistoryChanged();
  state_.selection.SelectedDrawIndex = 0;
  state_.selection.SelectedWindowRow = 0;
  state_.selection.SelectedDateText.clear();
  state_.selection.ChartEndText.clear();
  if (Started()) MainWindow().Invalidate({0, 0, kClientWidth, kClientHeight});
  return true;
}

}  // namespace lotto
