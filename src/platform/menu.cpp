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

bool Menu::HasItem(int id) const { return template_ != nullptr && Holds(template_->popups, id); }

const std::string& Menu::ItemText(const MenuItem& item) const {
  if (item.IsPopup()) return item.text;
  const auto own = texts_.find(item.id);
  return own != texts_.end() ? own->second : item.text;
}

}  // namespace lotto
