// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fourteen menu templates of the program, found by name without regard to case.

#include <string_view>
#include <vector>

#include "platform/menu.h"

namespace lotto {

const std::vector<MenuTemplate>& AllMenus();
// nullptr when no menu has that name.
const MenuTemplate* FindMenu(std::string_view name);

}  // namespace lotto
