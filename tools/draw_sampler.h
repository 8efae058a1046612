// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Seeded draws of six different numbers 1 to 49, shared by the generator of the built-in history
// and by the benchmarks' long histories. A std::mt19937 (whose output the standard fixes) feeds
// our own uniform mapping, so one seed gives the same draws with every compiler and library.

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace lotto::sampling {

inline constexpr int kNumbers = 49;
inline constexpr int kPerDraw = 6;

using SampledDraw = std::array<int, kPerDraw>;
// Index 1 to 49; index 0 unused.
using NumberWeights = std::array<int, kNumbers + 1>;

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}

  // Uniform over 0 to n - 1. Rejects the top partial block of the 32-bit range so every value is
  // equally likely; std::uniform_int_distribution is avoided because its output is not fixed by
  // the standard.
  int Below(int n) {
    const std::uint64_t range = std::uint64_t{1} << 32;
    const std::uint64_t limit = range - range % static_cast<std::uint64_t>(n);
    for (;;) {
      const std::uint64_t value = engine_();
      if (value < limit) return static_cast<int>(value % static_cast<std::uint64_t>(n));
    }
  }

 private:
  std::mt19937 engine_;
};

// Six different numbers, each picked with probability proportional to its weight among those not
// yet picked, in the order picked; numbers in `forced` are taken first.
inline SampledDraw SampleDraw(Random& random, NumberWeights weights,
                              const std::vector<int>& forced) {
  SampledDraw draw{};
  int filled = 0;
  for (int number : forced) {
    draw[filled++] = number;
    weights[number] = 0;
  }
  while (filled < kPerDraw) {
    int total = 0;
    for (int n = 1; n <= kNumbers; ++n) total += weights[n];
    int pick = random.Below(total);
    int number = 1;
    while (pick >= weights[number]) pick -= weights[number++];
    draw[filled++] = number;
    weights[number] = 0;
  }
  return draw;
}

// Six different numbers, every one equally likely, ascending as draws are stored.
inline SampledDraw UniformSortedDraw(Random& random) {
  NumberWeights weights{};
  std::fill(weights.begin() + 1, weights.end(), 1);
  SampledDraw draw = SampleDraw(random, weights, {});
  std::sort(draw.begin(), draw.end());
  return draw;
}

}  // namespace lotto::sampling
