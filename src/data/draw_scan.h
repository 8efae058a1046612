// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The draws that hold a number, found without a branch per number: the draws' bytes are read
// eight at a time and every byte equal to the number shows as the top bit of its byte in a mask.
// A number is in about one draw in eight, so most words hold none and cost a few operations; a
// walk over a million draws reads them at several times the speed of a comparison per byte.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "data/draw.h"

namespace lotto {

// Calls visit(index) for every draw from first to last (archive indexes; last within the
// archive, a first below 0 read as 0) that holds number, in order and once per draw, also for a
// damaged draw that holds it twice. Number 0 finds the empty slots of rows that are not draws.
template <class Visit>
void ForEachDrawHolding(std::span<const Draw> archive, int first, int last, int number,
                        Visit&& visit) {
  static_assert(sizeof(Draw) == kNumbersPerDraw, "a draw is its six bytes");
  first = first < 0 ? 0 : first;
  if (first > last || number < 0 || number > 0xFF) return;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(archive.data());
  std::size_t at = static_cast<std::size_t>(first) * kNumbersPerDraw;
  const std::size_t end = (static_cast<std::size_t>(last) + 1) * kNumbersPerDraw;
  int previous = -1;
  const auto found = [&](std::size_t byte) {
    const auto draw = static_cast<int>(byte / kNumbersPerDraw);
    if (draw == previous) return;
    previous = draw;
    visit(draw);
  };
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7Fu;
    const std::uint64_t pattern = kOnes * static_cast<std::uint64_t>(number);
    for (; at + sizeof(std::uint64_t) <= end; at += sizeof(std::uint64_t)) {
      std::uint64_t word = 0;
      std::memcpy(&word, bytes + at, sizeof word);
      const std::uint64_t x = word ^ pattern;
      // The top bit of each byte of x that is zero; no carry crosses a byte.
      std::uint64_t zeros = ~(((x & kLowBits) + kLowBits) | x | kLowBits);
      while (zeros != 0) {
        found(at + static_cast<std::size_t>(std::countr_zero(zeros)) / 8);
        zeros &= zeros - 1;
      }
    }
  }
  for (; at < end; ++at) {
    if (bytes[at] == number) found(at);
  }
}

}  // namespace lotto
