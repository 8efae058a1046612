// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window object: title, owner, push buttons, the menu it loaded, and its picture drawn by
// Paint. Own handlers (commands, left clicks and keys) are looked up before the shared command
// table; they answer whether they handled the event. Every window object is 640 x 480 at (0, 0)
// and shows its picture in the client area; Figures names what the picture shows, for a screen
// reader.

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/accessible_figures.h"
#include "platform/canvas.h"
#include "platform/geometry.h"
#include "platform/keys.h"
#include "platform/menu.h"

namespace lotto {

// A push button as a layout table row: id, caption, x, y, width, height.
struct ButtonSpec {
  int id;
  const char* caption;
  int x, y, width, height;
};

struct PushButton {
  int id = 0;
  std::string caption;
  Rect rect;
};

class Window {
 public:
  Window(std::string title, Window* owner) : title_(std::move(title)), owner_(owner) {}
  virtual ~Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const std::string& Title() const { return title_; }
  // A new title; the host shows it once told (Host::TitleChanged) or when it shows the window.
  void SetTitle(std::string title) { title_ = std::move(title); }
  Window* Owner() const { return owner_; }

  void AddButton(int id, std::string caption, int x, int y, int width, int height) {
    buttons_.push_back({id, std::move(caption), {x, y, x + width, y + height}});
  }
  void AddButtons(std::span<const ButtonSpec> buttons) {
    for (const ButtonSpec& button : buttons) {
      AddButton(button.id, button.caption, button.x, button.y, button.width, button.height);
    }
  }
  const std::vector<PushButton>& Buttons() const { return buttons_; }

  void LoadMenu(const MenuTemplate* menuTemplate) { menu_.Load(menuTemplate); }
  Menu& GetMenu() { return menu_; }
  const Menu& GetMenu() const { return menu_; }

  // The main window has a system menu and a minimize box; screen windows have neither.
  bool HasSystemMenu() const { return hasSystemMenu_; }
  void SetHasSystemMenu(bool value) { hasSystemMenu_ = value; }

  virtual void Paint(Canvas& canvas) { (void)canvas; }
  virtual bool OwnCommand(int id) {
    (void)id;
    return false;
  }
  virtual bool OwnLeftButtonDown(int x, int y) {
    (void)x;
    (void)y;
    return false;
  }
  // A key pressed while the picture has the keyboard; true when it did something.
  virtual bool OwnKey(const KeyPress& key) {
    (void)key;
    return false;
  }
  // The picture took (true) or lost the keyboard.
  virtual void OwnPictureFocus(bool focused) { (void)focused; }
  // The figures the picture shows now, in reading order.
  virtual AccessibleFigures Figures() const { return {}; }

 private:
  std::string title_;
  Window* owner_ = nullptr;
  std::vector<PushButton> buttons_;
  Menu menu_;
  bool hasSystemMenu_ = false;
};

}  // namespace lotto
