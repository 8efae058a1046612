// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counting facts of a 6-of-49 draw that several analyses use.

#include "data/draw.h"

namespace lotto {

// C(n, k) as a floating-point number; 0 outside 0 <= k <= n.
double Binomial(int n, int k);

// The chance that a fair draw of six from 49 holds exactly `shared` of six given numbers:
// C(6, k) C(43, 6 - k) / C(49, 6). Also the law of the numbers two fair draws share.
double HypergeometricShared(int shared);

// The chance that a fair draw holds a given number (6/49) and a given pair (15/1176).
inline constexpr double kNumberChance = static_cast<double>(kNumbersPerDraw) / kHighestNumber;
inline constexpr double kPairChance = static_cast<double>(kNumbersPerDraw * (kNumbersPerDraw - 1)) /
                                      (kHighestNumber * (kHighestNumber - 1));
inline constexpr int kPairCount = kHighestNumber * (kHighestNumber - 1) / 2;  // 1176

}  // namespace lotto
