// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The search's picture of a candidate wheel: its tickets (blocks of six pool points), and for
// every class of M-sets (each set alone, or the orbits of a prescribed symmetry, see
// wheel_symmetry.h) how many of the class's sets the blocks meet in T or more points, with the
// list of the classes no block meets. The cost is the M-sets in those classes.
//
// Moving one point of a block changes only the M-sets that hold the point leaving or the point
// coming and exactly T - 1 of the block's other points, so a move's change of cost is counted
// from those alone, without looking at the rest of the wheel: Evaluate applies the move to the
// counts and says what it changes, then Keep makes it part of the wheel or Undo takes it back.

#include <cstdint>
#include <vector>

#include "analysis/wheel/wheel_random.h"
#include "analysis/wheel/wheel_subsets.h"
#include "analysis/wheel/wheel_symmetry.h"

namespace lotto::wheel {

class CoverState {
 public:
  // `sets` indexes the M-subsets of the pool, `classes` groups them; both outlive the state.
  // `hold` is T.
  CoverState(const SubsetIndex& sets, const SetClasses& classes, int hold,
             const std::vector<PointMask>& blocks);

  const std::vector<PointMask>& Blocks() const { return blocks_; }
  // The M-sets no block meets: the cost.
  std::uint64_t UncoveredSets() const { return uncoveredSets_; }
  std::uint32_t UncoveredClasses() const { return static_cast<std::uint32_t>(uncovered_.size()); }
  PointMask UncoveredRepresentative(std::uint32_t place) const {
    return classes_.representative[uncovered_[place]];
  }

  // A random one of the blocks that share the most points with `set`; there is a block.
  std::size_t CloseBlock(PointMask set, SearchRandom& random);

  // Point `out` of the block gives way to `in`, a point outside it, in the counts; returns how
  // many more M-sets are then unmet (negative when the move covers more than it uncovers).
  // Keep or Undo must follow before anything else.
  std::int64_t Evaluate(std::size_t block, int out, int in);
  void Keep();
  void Undo();

  void AddBlock(PointMask block);
  // The last block takes the removed one's place.
  void RemoveBlock(std::size_t block);
  // The M-sets that removing the block would leave unmet.
  std::uint64_t LossWithout(std::size_t block);

 private:
  template <typename Visit>
  void ForEachSetMet(PointMask block, Visit&& visit) const;
  void Uncover(std::uint32_t group);
  void Cover(std::uint32_t group);
  void SetMember(std::size_t block, PointMask points, bool member);
  void ListMoved(std::size_t block, int out, int in);

  const SubsetIndex& sets_;
  const SetClasses& classes_;
  int hold_;
  int drawn_;
  PointMask allPoints_;
  std::vector<PointMask> blocks_;
  std::vector<std::uint32_t> counts_;     // per class: the (block, set) pairs that meet
  std::vector<std::uint32_t> uncovered_;  // the classes no block meets
  std::vector<std::int32_t> placeOf_;     // per class: its place in uncovered_, or -1
  std::uint64_t uncoveredSets_ = 0;
  // Per point, bit i of the words set when block i holds it: the blocks' shares of a set are
  // counted 64 blocks at a time, in three bit planes.
  std::vector<std::vector<std::uint64_t>> members_;
  std::vector<std::uint64_t> planes_;
  // The move being evaluated: its block, the block after it, the classes of the M-sets it
  // stops and starts meeting.
  std::size_t moveBlock_ = 0;
  PointMask moveResult_ = 0;
  std::vector<std::uint32_t> losing_;
  std::vector<std::uint32_t> gaining_;
  std::vector<PointMask> kept_;  // the T - 1 subsets of the block's other points
  std::vector<PointMask> rest_;  // the M - T subsets of the points outside block and move
};

}  // namespace lotto::wheel
