// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/number_focus.h"

#include "data/draw.h"

namespace lotto {
namespace {

constexpr int kGridSide = 7;

bool IsNumber(int number) { return number >= 1 && number <= kHighestNumber; }

// The number one step away, or nothing at the edge.
std::optional<int> Step(int number, int by, bool allowed) {
  if (!allowed || !IsNumber(number + by)) return std::nullopt;
  return number + by;
}

std::optional<int> GridStep(int number, Key key) {
  const int row = (number - 1) % kGridSide;
  switch (key) {
    case Key::Up:
      return Step(number, -1, row > 0);
    case Key::Down:
      return Step(number, 1, row < kGridSide - 1);
    case Key::Left:
      return Step(number, -kGridSide, true);
    case Key::Right:
      return Step(number, kGridSide, true);
    case Key::PageUp:
    case Key::PageDown:
    case Key::Home:
    case Key::End:
    case Key::Space:
    case Key::Return:
    case Key::Digit:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

TypedDigit TypeDigit(int pendingDigit, std::int64_t pendingTimeMs, int digit, std::int64_t timeMs) {
  if (pendingDigit >= 0 && timeMs - pendingTimeMs <= kTypingPauseMs) {
    const int both = 10 * pendingDigit + digit;
    if (IsNumber(both)) return {both, -1};
  }
  if (digit >= 1 && digit <= 9) return {digit, digit};
  return {std::nullopt, -1};
}

std::optional<int> NumberAfterKey(NumberLayout layout, int number, Key key) {
  if (key == Key::Home) return 1;
  if (key == Key::End) return kHighestNumber;
  switch (layout) {
    case NumberLayout::Grid:
      return GridStep(number, key);
    case NumberLayout::Row:
      if (key == Key::Left) return Step(number, -1, true);
      if (key == Key::Right) return Step(number, 1, true);
      return std::nullopt;
    case NumberLayout::Column:
      if (key == Key::Up) return Step(number, -1, true);
      if (key == Key::Down) return Step(number, 1, true);
      return std::nullopt;
  }
  return std::nullopt;
}

bool TakesKey(NumberLayout layout, Key key) {
  switch (key) {
    case Key::Home:
    case Key::End:
    case Key::Digit:
    case Key::Space:
    case Key::Return:
      return true;
    case Key::Left:
    case Key::Right:
      return layout != NumberLayout::Column;
    case Key::Up:
    case Key::Down:
      return layout != NumberLayout::Row;
    case Key::PageUp:
    case Key::PageDown:
      return false;
  }
  return false;
}

bool NumberFocus::Take(const KeyPress& key) {
  std::optional<int> target;
  if (key.key == Key::Digit) {
    const TypedDigit typed = TypeDigit(pendingDigit_, pendingTimeMs_, key.digit, key.timeMs);
    pendingDigit_ = typed.pendingDigit;
    pendingTimeMs_ = key.timeMs;
    target = typed.number;
  } else {
    pendingDigit_ = -1;
    target = NumberAfterKey(layout_, number_, key.key);
  }
  const bool firstKey = !keysUsed_;
  keysUsed_ = true;
  pictureFocused_ = true;
  const bool moved = target && *target != number_;
  if (target) number_ = *target;
  return moved || firstKey;
}

bool NumberFocus::SetPictureFocus(bool focused) {
  const bool wasShown = Shown();
  pictureFocused_ = focused;
  if (!focused) pendingDigit_ = -1;
  return Shown() != wasShown;
}

void NumberFocus::StartAt(int number) {
  if (!keysUsed_ && IsNumber(number)) number_ = number;
}

void NumberFocus::Follow(int number) {
  if (IsNumber(number)) number_ = number;
}

}  // namespace lotto
