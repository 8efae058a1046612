// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Exact laws of one fair draw of six numbers from 49, as the fairness tests bin them:
// - the sum of the six numbers (21 to 279), counted over all C(49, 6) draws, in ten bins of
//   about equal chance;
// - the neighbouring pairs j in a draw (n and n + 1 both drawn), C(5, j) C(44, 6 - j) / C(49, 6),
//   j = 3 to 5 pooled;
// - the numbers a draw shares with the draw before it, the hypergeometric law, 3 to 6 pooled.

#include <array>

#include "data/draw.h"

namespace lotto {

inline constexpr int kSumBins = 10;
inline constexpr int kLeastSum = 21;      // 1 + 2 + ... + 6
inline constexpr int kGreatestSum = 279;  // 44 + 45 + ... + 49
inline constexpr int kNeighbourBins = 4;  // 0, 1, 2, 3 or more
inline constexpr int kSharedBins = 4;     // 0, 1, 2, 3 or more

// The exact chance of each sum.
std::array<double, kGreatestSum + 1> SumChances();

struct SumBinning {
  std::array<int, kGreatestSum + 1> binOfSum{};  // every possible sum to its bin
  std::array<double, kSumBins> chances{};
};
// Bins of neighbouring sums, each closed once it holds a tenth of the chance.
SumBinning SumBins();

std::array<double, kNeighbourBins> NeighbourChances();
std::array<double, kSharedBins> SharedChances();

}  // namespace lotto
