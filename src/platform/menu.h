#pragma once
// Menu templates (a menu bar of pop-ups, each with command items or nested pop-ups) and the menu
// a window loads from one: the same items, each grayed or enabled by command id.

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
  bool HasItem(int id) const;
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
};

}  // namespace lotto
