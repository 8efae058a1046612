// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/selection_state.h"

#include <chrono>
#include <random>

namespace lotto {

void GenerateRandomSet(RandomNumbers& set) {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(now).count();
  std::mt19937_64 generator(static_cast<std::uint64_t>(ticks));
  std::uniform_int_distribution<int> pick(0, 48);
  for (std::size_t slot = 0; slot < set.size(); ++slot) {
    bool repeated = true;
    while (repeated) {
      set[slot] = pick(generator) + 1;
      repeated = false;
      for (std::size_t earlier = 0; earlier < slot; ++earlier) {
        if (set[earlier] == set[slot]) repeated = true;
      }
    }
  }
}

}  // namespace lotto
