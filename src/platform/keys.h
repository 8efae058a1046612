// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keys a window's picture answers, as the backend reports them: the arrows and the page
// and end keys that move a selection, Space and Return that press or toggle, and the digits
// that type a number. Each press carries the time it was made, in milliseconds of a clock that
// only rises, so that two digits typed one after the other can be read as one number.

#include <cstdint>

namespace lotto {

enum class Key { Left, Right, Up, Down, PageUp, PageDown, Home, End, Space, Return, Digit };

struct KeyPress {
  Key key = Key::Space;
  int digit = 0;            // 0 to 9 for Key::Digit
  std::int64_t timeMs = 0;  // when the key went down
};

}  // namespace lotto
