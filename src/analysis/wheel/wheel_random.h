// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search's random numbers, the same on every machine and standard library: xoshiro256**
// seeded through splitmix64, and a bounded draw by multiplication. (The standard's
// distributions may differ between libraries, which would change the wheel a seed gives.)

#include <cstdint>

namespace lotto::wheel {

// One step of splitmix64: a well-mixed 64-bit value from any state, the state advanced.
inline std::uint64_t SplitMix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

class SearchRandom {
 public:
  explicit SearchRandom(std::uint64_t seed) {
    for (auto& word : state_) word = SplitMix64(seed);
  }

  std::uint64_t Next() {
    const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const std::uint64_t shifted = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= shifted;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
  }

  std::uint32_t Next32() { return static_cast<std::uint32_t>(Next() >> 32); }

  // A whole number from 0 to bound - 1 (bound at least 1); the bias of at most bound / 2^32 is
  // far below anything the search could notice.
  std::uint32_t Below(std::uint32_t bound) {
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(Next32()) * bound) >> 32);
  }

 private:
  static std::uint64_t RotateLeft(std::uint64_t value, int shift) {
    return (value << shift) | (value >> (64 - shift));
  }

  std::uint64_t state_[4]{};
};

}  // namespace lotto::wheel
