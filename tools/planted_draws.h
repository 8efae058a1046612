// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Histories for checking the fairness tests: fair draws, or draws with one bias planted, made by
// the seeded sampler of draw_sampler.h (a std::mt19937 and sequential weighted picks), which is
// not the generator the tests' null simulations draw from. The biases are the ones the tests
// are made to find:
// - UnequalBalls: balls 1 to 5 weighted `strength` against 1 for the others (counts);
// - CarriedOver: with chance `strength`, one number of the draw before is drawn again
//   (successive);
// - NeighboursTogether: with chance `strength`, a random n and n + 1 are both drawn
//   (consecutive);
// - CoolNumbersDue: a number not drawn in the latest 10 draws weighted `strength` (the premise
//   that cold numbers are due: gaps);
// - HotNumbersStay: a number drawn in the latest 3 draws weighted `strength` (gaps).
// Each history's dates follow one schedule: a draw on Wednesdays and two on Saturdays, from
// Saturday, November 5, 1988, so that 300 draws cross into the 1990s after 180 and the
// homogeneity tests have decades, weekdays and the draws of a day to compare.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/civil_date.h"
#include "data/draw.h"
#include "draw_sampler.h"

namespace lotto::sampling {

enum class Bias {
  None,
  UnequalBalls,
  CarriedOver,
  NeighboursTogether,
  CoolNumbersDue,
  HotNumbersStay
};

struct PlantedBias {
  Bias bias = Bias::None;
  double strength = 0.0;
};

inline constexpr int kWeightScale = 1000;

// Whether an event of chance `chance` happens.
inline bool Happens(Random& random, double chance) {
  return random.Below(kWeightScale) < static_cast<int>(chance * kWeightScale + 0.5);
}

inline int Scaled(double weight) { return static_cast<int>(weight * kWeightScale + 0.5); }

// The draws, oldest first, ascending as draws are stored.
inline std::vector<Draw> PlantedDraws(int count, PlantedBias planted, std::uint32_t seed) {
  Random random(seed);
  std::vector<Draw> draws;
  std::vector<int> lastDrawn(kNumbers + 1, -1000);
  for (int t = 0; t < count; ++t) {
    NumberWeights weights{};
    std::fill(weights.begin() + 1, weights.end(), kWeightScale);
    std::vector<int> forced;
    switch (planted.bias) {
      case Bias::None:
        break;
      case Bias::UnequalBalls:
        for (int n = 1; n <= 5; ++n) weights[n] = Scaled(planted.strength);
        break;
      case Bias::CarriedOver:
        if (t > 0 && Happens(random, planted.strength)) {
          forced.push_back(draws.back()[random.Below(kPerDraw)]);
        }
        break;
      case Bias::NeighboursTogether:
        if (Happens(random, planted.strength)) {
          const int n = random.Below(kNumbers - 1) + 1;
          forced = {n, n + 1};
        }
        break;
      case Bias::CoolNumbersDue:
      case Bias::HotNumbersStay:
        for (int n = 1; n <= kNumbers; ++n) {
          const int gap = t - 1 - lastDrawn[n];
          const bool favoured = planted.bias == Bias::CoolNumbersDue ? gap >= 10 : gap < 3;
          if (favoured) weights[n] = Scaled(planted.strength);
        }
        break;
    }
    SampledDraw sampled = SampleDraw(random, weights, forced);
    std::sort(sampled.begin(), sampled.end());
    Draw draw{};
    for (int k = 0; k < kPerDraw; ++k) {
      draw[k] = static_cast<std::uint8_t>(sampled[k]);
      lastDrawn[sampled[k]] = t;
    }
    draws.push_back(draw);
  }
  return draws;
}

// The schedule's day numbers (DayNumber) for `count` draws.
inline std::vector<std::int64_t> PlantedDays(int count) {
  std::vector<std::int64_t> days;
  CivilDate day{1988, 11, 5};  // a Saturday
  while (static_cast<int>(days.size()) < count) {
    const int weekday = WeekdayOf(day);
    if (weekday == 3) days.push_back(DayNumber(day));
    if (weekday == 6) {
      days.push_back(DayNumber(day));
      if (static_cast<int>(days.size()) < count) days.push_back(DayNumber(day));
    }
    day = AddDays(day, 1);
  }
  return days;
}

}  // namespace lotto::sampling
