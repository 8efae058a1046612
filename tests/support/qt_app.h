// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The real program on real Qt widgets (offscreen under CTest): the frame, its buttons and menu
// bar, the backing images. Tests press buttons and choose menu items as a user would, then look
// at the pixels of the client area.

#include <QImage>
#include <QMessageBox>
#include <QString>
#include <memory>

#include "app/analyzer_app.h"
#include "data/draw_history.h"
#include "platform/qt/qt_host.h"

namespace lotto::test {

class QtApp {
 public:
  explicit QtApp(DrawHistory history);
  ~QtApp();

  TAnalyzerApp& App() { return *app_; }
  QtHost& Host() { return *host_; }
  SelectionState& Selection() { return app_->State().selection; }

  // Clicks the top window's push button; false when it has no such button.
  bool Press(int buttonId);
  // Triggers the menu item; false when the menu bar holds no such item or it is grayed.
  bool ChooseMenu(int commandId);
  // A left click in the client area.
  void ClickAt(int x, int y);
  // Lets Qt deliver what is queued (deferred deletes, repaints).
  void ProcessEvents();
  // The client area as the user sees it now.
  QImage Grab();

 private:
  std::unique_ptr<QtHost> host_;
  std::unique_ptr<TAnalyzerApp> app_;
};

// Answers the next message box that the program runs modally by clicking its standard button,
// as a user would; `asked` receives its text and `offered` its buttons. Call before the action
// that asks.
void AnswerNextMessageBox(QMessageBox::StandardButton button, QString* asked = nullptr,
                          QMessageBox::StandardButtons* offered = nullptr);

// Writes the image to $LOTTO_SCREENSHOT_DIR/<name>.png when that variable is set, so a person
// can look at what a test saw.
void SaveScreenshot(const QImage& image, const char* name);

// The colour of one pixel, for comparison with the program's named colours.
Colour PixelAt(const QImage& image, int x, int y);

// True when any pixel from (left, top) to (right, bottom), both corners included, has the colour.
bool BoxHolds(const QImage& image, int left, int top, int right, int bottom, Colour colour);

}  // namespace lotto::test
