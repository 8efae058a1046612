// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fair draws of the null simulations. Simulation r of a run with seed S draws from its own
// generator (xoshiro256**) whose state is four outputs of the counter-based SplitMix64 at
// counters 4r + 1 .. 4r + 4 under a key made from S, so what a simulation draws depends on S
// and r alone, never on which thread runs it or on the simulations before it. A draw takes one
// 64-bit output: its product with 49 x 48 x ... x 44 gives six places of a partial
// Fisher-Yates shuffle (each step's high word a place, its low word the rest), rejected in the
// rare case (about 1 in 2 x 10^9) that Lemire's test finds the low word biased, so that every
// ordered choice of six is equally likely.

#include <array>
#include <cstdint>
#include <numeric>

#include "data/draw.h"

namespace lotto {

inline constexpr std::uint64_t kDefaultSimulationSeed = 20261225;

constexpr std::uint64_t Mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

class SimulationRandom {
 public:
  SimulationRandom(std::uint64_t seed, std::uint64_t simulation) {
    constexpr std::uint64_t kGolden = 0x9E3779B97F4A7C15ull;
    const std::uint64_t key = Mix64(seed ^ 0x6A09E667F3BCC909ull);
    for (std::uint64_t i = 0; i < 4; ++i)
      state_[i] = Mix64(key + (4 * simulation + i + 1) * kGolden);
  }

  std::uint64_t Next() {
    const std::uint64_t result = Rotate(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotate(state_[3], 45);
    return result;
  }

 private:
  static constexpr std::uint64_t Rotate(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
  }
  std::array<std::uint64_t, 4> state_{};
};

class FairDrawSource {
 public:
  FairDrawSource(std::uint64_t seed, std::uint64_t simulation) : random_(seed, simulation) {
    std::iota(deck_.begin(), deck_.end(), std::uint8_t{1});
  }

  // The next draw's six numbers as bits 1 to 49.
  std::uint64_t Next() {
    __extension__ using Wide = unsigned __int128;
    constexpr std::uint64_t kOrderedChoices = 49ull * 48 * 47 * 46 * 45 * 44;
    // 2^64 mod kOrderedChoices: a low word below it would favour some choices.
    constexpr std::uint64_t kBiased = (0 - kOrderedChoices) % kOrderedChoices;
    std::array<std::uint8_t, kNumbersPerDraw> places{};
    for (;;) {
      std::uint64_t rest = random_.Next();
      for (int k = 0; k < kNumbersPerDraw; ++k) {
        const Wide product =
            static_cast<Wide>(rest) * static_cast<std::uint64_t>(kHighestNumber - k);
        places[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(product >> 64);
        rest = static_cast<std::uint64_t>(product);
      }
      if (rest >= kBiased) break;
    }
    std::uint64_t bits = 0;
    for (std::size_t k = 0; k < kNumbersPerDraw; ++k) {
      const std::size_t other = k + places[k];
      const std::uint8_t number = deck_[other];
      deck_[other] = deck_[k];
      deck_[k] = number;
      bits |= std::uint64_t{1} << number;
    }
    return bits;
  }

 private:
  SimulationRandom random_;
  std::array<std::uint8_t, kHighestNumber> deck_{};
};

}  // namespace lotto
