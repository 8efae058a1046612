// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/wheel/wheel_subsets.h"

namespace lotto::wheel {
namespace {

constexpr std::array<std::array<std::uint32_t, kMostSubsetSize + 1>, kMostPoints + 1>
MakeBinomials() {
  std::array<std::array<std::uint32_t, kMostSubsetSize + 1>, kMostPoints + 1> table{};
  for (std::size_t n = 0; n <= kMostPoints; ++n) {
    table[n][0] = 1;
    for (std::size_t k = 1; k <= kMostSubsetSize && k <= n; ++k) {
      table[n][k] = table[n - 1][k - 1] + (k < n ? table[n - 1][k] : 0);
    }
  }
  return table;
}

constexpr auto kBinomials = MakeBinomials();

}  // namespace

std::uint32_t SubsetBinomial(int n, int k) {
  if (n < 0 || k < 0 || k > n || n > kMostPoints || k > kMostSubsetSize) return 0;
  return kBinomials[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
}

SubsetIndex::SubsetIndex(int points, int size) : points_(points), size_(size) {
  for (std::size_t place = 0; place < kBytes; ++place) {
    for (std::uint32_t byte = 0; byte < 256; ++byte) {
      for (std::uint32_t below = 0; below <= kMostSubsetSize; ++below) {
        std::uint32_t part = 0;
        std::uint32_t order = below;
        for (int bit = 0; bit < 8; ++bit) {
          if ((byte & (1U << bit)) == 0) continue;
          part += SubsetBinomial(static_cast<int>(8 * place) + bit, static_cast<int>(++order));
        }
        byteRanks_[place][byte][below] = part;
      }
    }
  }
  masks_.reserve(SubsetBinomial(points, size));
  if (size == 0) {
    masks_.push_back(0);
    return;
  }
  const PointMask end = PointBit(points);
  for (PointMask mask = AllPoints(size); mask < end; mask = NextSubset(mask)) {
    masks_.push_back(mask);
  }
}

}  // namespace lotto::wheel
