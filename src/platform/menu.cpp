// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/menu.h"

#include <cctype>

namespace lotto {
namespace {

bool Holds(const std::vector<MenuItem>& items, int id) {
  for (const auto& item : items) {
    if (item.IsPopup() ? Holds(item.items, id) : item.id == id) return true;
  }
  return false;
}

}  // namespace

bool ResourceNamesMatch(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool Menu::HasItem(int id) const {
  for (const MenuItem* popup : Popups()) {
    if (Holds(popup->items, id)) return true;
  }
  return false;
}

std::vector<const MenuItem*> Menu::Popups() const {
  std::vector<const MenuItem*> popups;
  if (template_ == nullptr) return popups;
  for (const MenuItem& popup : template_->popups) popups.push_back(&popup);
  const auto last = popups.empty() ? popups.end() : popups.end() - 1;
  std::vector<const MenuItem*> own;
  for (const MenuItem& popup : ownPopups_) own.push_back(&popup);
  popups.insert(last, own.begin(), own.end());
  return popups;
}

const std::string& Menu::ItemText(const MenuItem& item) const {
  if (item.IsPopup()) return item.text;
  const auto own = texts_.find(item.id);
  return own != texts_.end() ? own->second : item.text;
}

}  // namespace lotto
