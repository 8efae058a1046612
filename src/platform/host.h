// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the application asks of the windowing system, and what the windowing system reports
// back. QtHost implements Host over Qt; tests use a headless host that paints into a
// RecordingCanvas.

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/canvas.h"
#include "platform/dialog_template.h"
#include "platform/geometry.h"
#include "platform/keys.h"
#include "platform/number_question.h"
#include "platform/window.h"

namespace lotto {

// Events from the user, delivered to the top window by the application.
class HostEvents {
 public:
  virtual ~HostEvents() = default;
  // A push button of the top window or one of its menu items.
  virtual void Command(int id) = 0;
  virtual void LeftButtonDown(int x, int y) = 0;
  // The user closed the frame (the window manager's close button, Alt+F4).
  virtual void CloseRequested() = 0;
  // The user pressed Escape in the frame.
  virtual void EscapePressed() = 0;
  // A key pressed while the picture has the keyboard; true when the top window used it.
  virtual bool KeyPressed(const KeyPress& key) = 0;
  // The picture took (true) or lost the keyboard.
  virtual void PictureFocusChanged(bool focused) = 0;
};

// A day as a date field shows it: year, month 1 to 12, day 1 to 31.
struct FieldDate {
  int year = 1901;
  int month = 1;
  int day = 1;
  friend constexpr bool operator==(const FieldDate&, const FieldDate&) = default;
};

// The user's answer to the question whether to keep changes before leaving them.
enum class SaveAnswer { Save, Discard, Cancel };

class Host {
 public:
  virtual ~Host() = default;

  // The window is now on top: show its title, menu, buttons and picture. A window shown for the
  // first time is erased to light grey and painted whole; one shown again appears as it was.
  virtual void ShowWindow(Window& window) = 0;
  // The window is about to be destroyed; forget what is kept for it.
  virtual void ForgetWindow(Window& window) = 0;
  // Marks the rectangle for repainting, without erasing it first.
  virtual void Invalidate(Window& window, const Rect& rect) = 0;
  // Draws on the window at once, outside painting.
  virtual void DrawOutsidePaint(Window& window, const std::function<void(Canvas&)>& draw) = 0;
  // The gray or enabled state of the top window's menu changed.
  virtual void MenuChanged(Window& window) = 0;
  // The window's title changed; a host that shows no titles need not do anything.
  virtual void TitleChanged(Window& window) { (void)window; }
  // Runs the dialog modally over its owner until OK or Close ends it.
  virtual void RunDialog(Window& owner, const DialogTemplate& dialog) = 0;
  // Tells the user something went wrong, modally, with an OK button.
  virtual void ShowMessage(Window& owner, std::string_view caption, std::string_view text) = 0;
  // Asks, modally, whether to save changes before they are left; Cancel when the user closes
  // the question. Without canSave the changes cannot be saved as they stand, and only Discard
  // and Cancel are offered.
  virtual SaveAnswer AskToSave(Window& owner, std::string_view caption, std::string_view text,
                               bool canSave) = 0;
  // Asks for a day in a date field that starts at `initial`, modally; Return takes the day shown,
  // nothing when the user cancels.
  virtual std::optional<FieldDate> AskDate(Window& owner, std::string_view caption,
                                           std::string_view prompt, FieldDate initial) = 0;
  // Asks for the numbers of the question, modally; Return takes them once every field accepts
  // its value, Escape (or Cancel) gives nothing.
  virtual std::optional<std::vector<int>> AskNumbers(Window& owner,
                                                     const NumberQuestion& question) = 0;
  // Ends the program's event loop.
  virtual void Quit() = 0;
};

}  // namespace lotto
