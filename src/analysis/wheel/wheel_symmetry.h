// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A symmetry the search may prescribe for a wheel: a permutation of the pool's points, made of
// cycles of given lengths (the remaining points stay fixed), and the orbits of the M-sets
// under its powers. A wheel that holds every image of each of its tickets (a union of ticket
// orbits) meets an M-set exactly when it meets every set of the set's orbit, and it meets the
// orbit exactly when one orbit's representative ticket meets some set of it; so the search can
// work on the representatives alone and count unmet orbits, each weighing as many M-sets as it
// holds. Good wheels often have such symmetries, and the space to search is smaller by the
// permutation's order. The trivial permutation makes every M-set its own orbit.

#include <cstdint>
#include <vector>

#include "analysis/wheel/wheel_subsets.h"

namespace lotto::wheel {

class Symmetry {
 public:
  // Cycles of the given lengths over points 0, 1, ... in turn; the other points are fixed.
  Symmetry(int points, const std::vector<int>& cycles);
  static Symmetry Trivial(int points) { return Symmetry(points, {}); }

  int Points() const { return static_cast<int>(image_.size()); }
  int Order() const { return order_; }  // the smallest power that is the identity
  bool IsTrivial() const { return order_ == 1; }
  const std::vector<int>& Cycles() const { return cycles_; }

  int Image(int point, int power) const;
  PointMask Image(PointMask mask, int power) const;

  // Every image of each mask, without repeats, sorted.
  std::vector<PointMask> Orbits(const std::vector<PointMask>& masks) const;

 private:
  std::vector<int> cycles_;
  std::vector<int> image_;    // the point one step of the permutation takes each point to
  std::vector<int> cycleOf_;  // per point: the start of its cycle and the cycle's length
  std::vector<int> lengthOf_;
  int order_ = 1;
};

// The M-sets grouped into orbits ("classes"); the search counts by class.
struct SetClasses {
  std::vector<std::uint32_t> classOf;     // per M-set rank
  std::vector<PointMask> representative;  // per class: its first set in rank order
  std::vector<std::uint32_t> weight;      // per class: the sets it holds
};

SetClasses OrbitClasses(const SubsetIndex& sets, const Symmetry& symmetry);

}  // namespace lotto::wheel
