// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A draw: six different numbers 1 to 49, six unsigned bytes. Stored ascending, with one
// historical exception kept as it was entered (see the built-in history); a draw read from a
// game's own file keeps the order the file gives. The analyses treat a draw as a set; only the
// date screens show the stored order.
//
// Beside the six numbers a game may draw a bonus number (one of the 43 left) or an extra digit
// (0 to 9, matched against a digit of the ticket), and number its draws: DrawExtras holds what
// the game gives, each field with a value that says "none".

#include <array>
#include <cstdint>

namespace lotto {

constexpr int kNumbersPerDraw = 6;
constexpr int kHighestNumber = 49;

using Draw = std::array<std::uint8_t, kNumbersPerDraw>;

// What a draw holds beside its six numbers. Eight bytes, so that a column of them for a long
// history stays small.
struct DrawExtras {
  static constexpr std::uint8_t kNoBonus = 0;
  static constexpr std::int8_t kNoExtra = -1;
  static constexpr std::int32_t kNoDrawNumber = 0;

  std::uint8_t bonus = kNoBonus;            // 1 to 49, not one of the six
  std::int8_t extra = kNoExtra;             // 0 to 9
  std::int32_t drawNumber = kNoDrawNumber;  // the game's own number of the draw, 1 and up

  constexpr bool HasBonus() const { return bonus != kNoBonus; }
  constexpr bool HasExtra() const { return extra != kNoExtra; }
  constexpr bool HasDrawNumber() const { return drawNumber != kNoDrawNumber; }
  constexpr bool Empty() const { return !HasBonus() && !HasExtra() && !HasDrawNumber(); }

  friend bool operator==(const DrawExtras&, const DrawExtras&) = default;
};

constexpr bool DrawContains(const Draw& draw, int number) {
  for (auto value : draw) {
    if (value == number) return true;
  }
  return false;
}

// Six different numbers, each 1 to 49.
constexpr bool IsValidDraw(const Draw& draw) {
  for (int i = 0; i < kNumbersPerDraw; ++i) {
    if (draw[i] < 1 || draw[i] > kHighestNumber) return false;
    for (int j = 0; j < i; ++j) {
      if (draw[j] == draw[i]) return false;
    }
  }
  return true;
}

// The extras fit the draw: a bonus 1 to 49 that is not one of the six, an extra digit 0 to 9,
// a draw number of 1 or more; a field that is absent always fits.
constexpr bool ExtrasFit(const Draw& draw, const DrawExtras& extras) {
  if (extras.HasBonus() && (extras.bonus > kHighestNumber || DrawContains(draw, extras.bonus))) {
    return false;
  }
  if (extras.HasExtra() && (extras.extra < 0 || extras.extra > 9)) return false;
  return extras.drawNumber >= 0;
}

}  // namespace lotto
