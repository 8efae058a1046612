// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Subsets of a pool of up to 30 points as bit masks (point i is bit i), and the index of all
// subsets of one size: each has a rank, its place in colexicographic order, which is the order
// of the masks as numbers. A rank is the sum of C(point, place) over the subset's points taken
// ascending (places from 1); tabled a byte of the mask at a time, ranking costs four look-ups.
// The search keeps a counter per rank instead of a hash of sets.

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace lotto::wheel {

using PointMask = std::uint32_t;

inline constexpr int kMostPoints = 30;
inline constexpr int kMostSubsetSize = 6;

inline constexpr PointMask PointBit(int point) { return PointMask{1} << point; }
inline constexpr PointMask AllPoints(int points) { return (PointMask{1} << points) - 1; }
// Bits counted by halves (std::popcount becomes a library call on the x86-64 baseline, and
// the search counts bits in its innermost loop).
inline int PointCount(PointMask mask) {
  mask = mask - ((mask >> 1) & 0x55555555U);
  mask = (mask & 0x33333333U) + ((mask >> 2) & 0x33333333U);
  mask = (mask + (mask >> 4)) & 0x0F0F0F0FU;
  return static_cast<int>((mask * 0x01010101U) >> 24);
}
inline int WordCount(std::uint64_t word) {
  word = word - ((word >> 1) & 0x5555555555555555ULL);
  word = (word & 0x3333333333333333ULL) + ((word >> 2) & 0x3333333333333333ULL);
  word = (word + (word >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
  return static_cast<int>((word * 0x0101010101010101ULL) >> 56);
}

// C(n, k) for n up to 30 and k up to 6; 0 where k > n.
std::uint32_t SubsetBinomial(int n, int k);

// The next mask with as many points, above `mask` (Gosper's step); the colex successor.
inline PointMask NextSubset(PointMask mask) {
  const PointMask lowest = mask & (~mask + 1);
  const PointMask ripple = mask + lowest;
  return ripple | (((mask ^ ripple) >> 2) / lowest);
}

class SubsetIndex {
 public:
  // Every subset of `size` (0 to 6) points of the `points` (0 to 30).
  SubsetIndex(int points, int size);

  int Points() const { return points_; }
  int Size() const { return size_; }
  std::uint32_t Count() const { return static_cast<std::uint32_t>(masks_.size()); }

  // The mask taken a byte at a time: each byte's part of the rank depends only on the byte and
  // on how many points lie below it, so four look-ups with no chain between them.
  std::uint32_t Rank(PointMask mask) const {
    const PointMask low = mask & 0xFFU;
    const PointMask second = (mask >> 8) & 0xFFU;
    const PointMask third = (mask >> 16) & 0xFFU;
    const PointMask high = mask >> 24;
    const std::uint32_t belowSecond = kByteCounts[low];
    const std::uint32_t belowThird = belowSecond + kByteCounts[second];
    const std::uint32_t belowHigh = belowThird + kByteCounts[third];
    return byteRanks_[0][low][0] + byteRanks_[1][second][Capped(belowSecond)] +
           byteRanks_[2][third][Capped(belowThird)] + byteRanks_[3][high][Capped(belowHigh)];
  }
  PointMask Mask(std::uint32_t rank) const { return masks_[rank]; }

 private:
  int points_;
  int size_;
  static constexpr int kBytes = 4;
  static constexpr std::array<std::uint8_t, 256> kByteCounts = [] {
    std::array<std::uint8_t, 256> counts{};
    for (std::size_t byte = 0; byte < counts.size(); ++byte) {
      counts[byte] = static_cast<std::uint8_t>(std::popcount(byte));
    }
    return counts;
  }();
  static std::size_t Capped(std::uint32_t below) {
    return below < kMostSubsetSize ? below : kMostSubsetSize;
  }

  // Per byte place, byte value and points below it: the byte's part of the rank.
  std::array<std::array<std::array<std::uint32_t, kMostSubsetSize + 1>, 256>, kBytes> byteRanks_{};
  std::vector<PointMask> masks_;
};

// Calls visit(subset) for every subset of `size` points of `within`, in colex order.
template <typename Visit>
void ForEachSubset(PointMask within, int size, Visit&& visit) {
  if (size == 0) {
    visit(PointMask{0});
    return;
  }
  std::array<PointMask, kMostPoints> bits{};
  int count = 0;
  for (PointMask rest = within; rest != 0; rest &= rest - 1) {
    bits[static_cast<std::size_t>(count++)] = rest & (~rest + 1);
  }
  if (size > count || size < 0) return;
  // The subset as a pattern over the `count` bits, stepped through in colex order.
  const PointMask end = PointMask{1} << count;
  for (PointMask pattern = AllPoints(size); pattern < end; pattern = NextSubset(pattern)) {
    PointMask subset = 0;
    for (PointMask rest = pattern; rest != 0; rest &= rest - 1) {
      subset |= bits[static_cast<std::size_t>(std::countr_zero(rest))];
    }
    visit(subset);
  }
}

}  // namespace lotto::wheel
