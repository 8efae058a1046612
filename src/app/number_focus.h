// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The focus mark of a screen's choice of a number 1 to 49 (the entry grid, the tested number of
// the Conjunction Analyzer and of Patterns): which number the keys have reached, and whether the
// mark shows. It shows only once a key has been used and while the picture has the keyboard, so
// a screen never touched by a key looks exactly as it always has. Two digits typed one after
// the other, within kTypingPauseMs, are read as one number ("1", "7" reaches 17).

#include <cstdint>
#include <optional>

#include "platform/keys.h"

namespace lotto {

inline constexpr std::int64_t kTypingPauseMs = 1000;

// A digit typed after an earlier one (or none): the number the two make when they make one of
// 1 to 49 and the pause was short, else the digit alone when it is 1 to 9, else nothing.
struct TypedDigit {
  std::optional<int> number;  // where the focus goes
  int pendingDigit = -1;      // the digit kept for the next one, or -1
};
TypedDigit TypeDigit(int pendingDigit, std::int64_t pendingTimeMs, int digit, std::int64_t timeMs);

// How the arrow keys move over a screen's numbers.
enum class NumberLayout {
  Grid,    // seven columns of seven, 1 to 7 down the first (the entry grid)
  Row,     // 1 to 49 from left to right (the Conjunction Analyzer's axis)
  Column,  // 1 to 49 from top to bottom (the rows of Patterns)
};

// The keys a number choice of the layout answers: its arrows, Home, End, the digits, Space and
// Return.
bool TakesKey(NumberLayout layout, Key key);

// Where an arrow, Home or End takes the focus from a number; nothing for another key or a
// direction the layout does not move in. The focus stops at the edges.
std::optional<int> NumberAfterKey(NumberLayout layout, int number, Key key);

class NumberFocus {
 public:
  NumberFocus(NumberLayout layout, int number) : layout_(layout), number_(number) {}

  int Number() const { return number_; }
  // The mark is to be drawn.
  bool Shown() const { return keysUsed_ && pictureFocused_; }

  // A key: true when it moved the focus or showed the mark for the first time (the caller then
  // redraws the mark). Space and Return are the screen's own and move nothing here.
  bool Take(const KeyPress& key);
  // The picture took or lost the keyboard; true when that shows or hides the mark.
  bool SetPictureFocus(bool focused);
  // The number the screen's choice stands on, before any key: where the first key starts.
  void StartAt(int number);
  // The number the mouse chose: the focus goes there, shown or not.
  void Follow(int number);

 private:
  NumberLayout layout_;
  int number_;
  bool keysUsed_ = false;
  bool pictureFocused_ = true;
  int pendingDigit_ = -1;
  std::int64_t pendingTimeMs_ = 0;
};

}  // namespace lotto
