// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/wheel/wheel_construction.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace lotto::wheel {
namespace {

class Greedy {
 public:
  Greedy(const SubsetIndex& sets, int hold, const Symmetry& symmetry)
      : sets_(sets),
        symmetry_(symmetry),
        hold_(hold),
        drawn_(sets.Size()),
        allPoints_(AllPoints(sets.Points())),
        met_(sets.Count(), 0) {}

  std::vector<PointMask> Build(int ticketSize) {
    std::vector<PointMask> blocks;
    for (std::uint32_t rank = 0; rank < sets_.Count(); ++rank) {
      if (met_[rank] != 0) continue;
      PointMask block = LowestPoints(sets_.Mask(rank), hold_);
      while (PointCount(block) < ticketSize) block |= PointBit(BestPointFor(block));
      for (int power = 0; power < symmetry_.Order(); ++power) {
        MarkMet(symmetry_.Image(block, power));
      }
      blocks.push_back(block);
    }
    return blocks;
  }

 private:
  static PointMask LowestPoints(PointMask mask, int count) {
    PointMask lowest = 0;
    for (int i = 0; i < count; ++i) {
      lowest |= mask & (~mask + 1);
      mask &= mask - 1;
    }
    return lowest;
  }

  // The unmet M-sets that the partial block would newly meet with `point` added: those holding
  // the point, exactly T - 1 of the block's points and the rest outside both.
  std::uint32_t Gain(PointMask block, int point) const {
    std::uint32_t gain = 0;
    const PointMask outside = allPoints_ & ~block & ~PointBit(point);
    ForEachSubset(block, hold_ - 1, [&](PointMask kept) {
      ForEachSubset(outside, drawn_ - hold_, [&](PointMask rest) {
        gain += met_[sets_.Rank(kept | rest | PointBit(point))] != 0 ? 0 : 1;
      });
    });
    return gain;
  }

  int BestPointFor(PointMask block) const {
    int best = -1;
    std::uint32_t bestGain = 0;
    for (PointMask free = allPoints_ & ~block; free != 0; free &= free - 1) {
      const int point = std::countr_zero(free);
      const std::uint32_t gain = Gain(block, point);
      if (best < 0 || gain > bestGain) {
        best = point;
        bestGain = gain;
      }
    }
    return best;
  }

  void MarkMet(PointMask block) {
    const PointMask outside = allPoints_ & ~block;
    for (int shared = hold_; shared <= std::min(drawn_, PointCount(block)); ++shared) {
      ForEachSubset(block, shared, [&](PointMask inside) {
        ForEachSubset(outside, drawn_ - shared,
                      [&](PointMask rest) { met_[sets_.Rank(inside | rest)] = 1; });
      });
    }
  }

  const SubsetIndex& sets_;
  const Symmetry& symmetry_;
  int hold_;
  int drawn_;
  PointMask allPoints_;
  std::vector<std::uint8_t> met_;  // per M-set rank: 1 once a block meets it
};

}  // namespace

std::vector<PointMask> GreedyWheel(const SubsetIndex& sets, int hold, int ticketSize,
                                   const Symmetry& symmetry) {
  return Greedy(sets, hold, symmetry).Build(ticketSize);
}

}  // namespace lotto::wheel
