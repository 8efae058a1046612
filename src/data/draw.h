#pragma once
// A draw: six different numbers 1 to 49, six unsigned bytes. Stored ascending, with one
// historical exception kept as it was entered (see the built-in history). The analyses treat a
// draw as a set; only the date screens show the stored order.

#include <array>
#include <cstdint>

namespace lotto {

constexpr int kNumbersPerDraw = 6;
constexpr int kHighestNumber = 49;

using Draw = std::array<std::uint8_t, kNumbersPerDraw>;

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

}  // namespace lotto
