// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/wheel/wheel_symmetry.h"

#include <algorithm>
#include <bit>
#include <numeric>

namespace lotto::wheel {

Symmetry::Symmetry(int points, const std::vector<int>& cycles)
    : cycles_(cycles),
      image_(static_cast<std::size_t>(points)),
      cycleOf_(static_cast<std::size_t>(points)),
      lengthOf_(static_cast<std::size_t>(points), 1) {
  for (int point = 0; point < points; ++point) {
    cycleOf_[static_cast<std::size_t>(point)] = point;
    image_[static_cast<std::size_t>(point)] = point;
  }
  int start = 0;
  for (const int length : cycles) {
    if (length < 1 || start + length > points) break;
    for (int i = 0; i < length; ++i) {
      const auto point = static_cast<std::size_t>(start + i);
      cycleOf_[point] = start;
      lengthOf_[point] = length;
      image_[point] = start + (i + 1) % length;
    }
    order_ = std::lcm(order_, length);
    start += length;
  }
}

int Symmetry::Image(int point, int power) const {
  const auto place = static_cast<std::size_t>(point);
  const int start = cycleOf_[place];
  const int length = lengthOf_[place];
  return start + (point - start + power % length) % length;
}

PointMask Symmetry::Image(PointMask mask, int power) const {
  if (power % order_ == 0) return mask;
  PointMask image = 0;
  for (PointMask rest = mask; rest != 0; rest &= rest - 1) {
    image |= PointBit(Image(std::countr_zero(rest), power));
  }
  return image;
}

std::vector<PointMask> Symmetry::Orbits(const std::vector<PointMask>& masks) const {
  std::vector<PointMask> all;
  all.reserve(masks.size() * static_cast<std::size_t>(order_));
  for (const PointMask mask : masks) {
    for (int power = 0; power < order_; ++power) all.push_back(Image(mask, power));
  }
  std::sort(all.begin(), all.end());
  all.erase(std::unique(all.begin(), all.end()), all.end());
  return all;
}

SetClasses OrbitClasses(const SubsetIndex& sets, const Symmetry& symmetry) {
  SetClasses classes;
  constexpr std::uint32_t kNone = ~std::uint32_t{0};
  classes.classOf.assign(sets.Count(), kNone);
  for (std::uint32_t rank = 0; rank < sets.Count(); ++rank) {
    if (classes.classOf[rank] != kNone) continue;
    const auto id = static_cast<std::uint32_t>(classes.representative.size());
    const PointMask set = sets.Mask(rank);
    std::uint32_t size = 0;
    for (int power = 0; power < symmetry.Order(); ++power) {
      const std::uint32_t image = sets.Rank(symmetry.Image(set, power));
      if (classes.classOf[image] == kNone) {
        classes.classOf[image] = id;
        ++size;
      }
    }
    classes.representative.push_back(set);
    classes.weight.push_back(size);
  }
  return classes;
}

}  // namespace lotto::wheel
