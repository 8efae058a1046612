// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Menu templates (a menu bar of pop-ups, each with command items or nested pop-ups) and the menu
// a window loads from one: the same items, each grayed or enabled by command id, and the
// pop-ups of the window's own that stand before "Help". An item's text may end in a tab and
// the key that chooses it from anywhere in the window ("Go to Date...\tCtrl+G").

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lotto {

struct MenuItem {
  std::string text;
  int id = 0;                   // command id of an item; 0 for a pop-up
  std::vector<MenuItem> items;  // the entries of a pop-up

  bool IsPopup() const { return !items.empty(); }
};

struct MenuTemplate {
  std::string name;
  std::vector<MenuItem> popups;  // left to right; "Help" last, shown at the right end
};

// Resource names are matched without regard to case.
bool ResourceNamesMatch(std::string_view a, std::string_view b);

class Menu {
 public:
  Menu() = default;
  explicit Menu(const MenuTemplate* menuTemplate) : template_(menuTemplate) {}

  const MenuTemplate* Template() const { return template_; }
  // Takes another template: its items all enabled, the template's texts, the own pop-ups kept.
  void Load(const MenuTemplate* menuTemplate) {
    template_ = menuTemplate;
    grayed_.clear();
    texts_.clear();
  }
  bool HasItem(int id) const;
  // A pop-up of this window's own, placed after the template's and before its last ("Help").
  void AddOwnPopup(MenuItem popup) { ownPopups_.push_back(std::move(popup)); }
  // The pop-ups as the menu bar shows them, left to right; empty without a template.
  std::vector<const MenuItem*> Popups() const;
  void Gray(int id) { grayed_.insert(id); }
  void Enable(int id) { grayed_.erase(id); }
  bool IsEnabled(int id) const { return !grayed_.contains(id); }
  // A text of this window's own in place of the template's, for an item whose words follow the
  // data (a date); the template stays shared.
  void SetItemText(int id, std::string text) { texts_[id] = std::move(text); }
  const std::string& ItemText(const MenuItem& item) const;

 private:
  const MenuTemplate* template_ = nullptr;
  std::set<int> grayed_;
  std::map<int, std::string> texts_;
  std::vector<MenuItem> ownPopups_;
};

}  // namespace lotto
