// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a screen reader reads of a window's picture: the figures it shows, as a list of named
// items in reading order. Each screen fills the list from the same figure structs its paint
// draws, so the words and the picture cannot disagree; the backend exposes the list through
// the platform's accessibility interfaces. Nothing here draws or knows Qt.

#include <string>
#include <vector>

#include "platform/geometry.h"

namespace lotto {

enum class FigureRole {
  Text,    // a heading, a date, a line of the picture
  Value,   // a figure: a bar, a count, a rating
  Cell,    // a cell of a table, named with its row and column
  Toggle,  // a number that is on or off (the entry grid): `checked` says which
  Choice,  // one of a set of which one is taken (the tested number): `checked` on the taken one
};

struct FigureItem {
  std::string name;
  FigureRole role = FigureRole::Text;
  Rect place;  // where it shows in the client area
  bool checked = false;

  friend bool operator==(const FigureItem&, const FigureItem&) = default;
};

struct AccessibleFigures {
  std::string name;               // what the picture as a whole shows
  std::vector<FigureItem> items;  // in reading order
  int focused = -1;               // the item under the picture's focus mark, or -1

  FigureItem& Add(std::string itemName, FigureRole role, Rect place, bool checked = false) {
    items.push_back({std::move(itemName), role, place, checked});
    return items.back();
  }
  friend bool operator==(const AccessibleFigures&, const AccessibleFigures&) = default;
};

}  // namespace lotto
