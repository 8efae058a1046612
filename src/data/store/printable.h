// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text from a file, or from SQLite about a file, made fit to show to the user.

#include <string>
#include <string_view>

namespace lotto::store {

// Printable ASCII and valid UTF-8 stay; every other byte becomes \xNN, so that a spoiled file
// cannot put control characters or broken text on the screen.
std::string Printable(std::string_view text);

}  // namespace lotto::store
