// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/wheel/wheel_cover_state.h"

#include <algorithm>
#include <array>
#include <bit>

namespace lotto::wheel {

CoverState::CoverState(const SubsetIndex& sets, const SetClasses& classes, int hold,
                       const std::vector<PointMask>& blocks)
    : sets_(sets),
      classes_(classes),
      hold_(hold),
      drawn_(sets.Size()),
      allPoints_(AllPoints(sets.Points())),
      counts_(classes.weight.size(), 0),
      placeOf_(classes.weight.size(), -1),
      members_(static_cast<std::size_t>(sets.Points())) {
  uncovered_.reserve(classes.weight.size());
  for (std::uint32_t group = 0; group < classes.weight.size(); ++group) Uncover(group);
  for (const PointMask block : blocks) AddBlock(block);
}

// Every M-set that meets the block in `shared` >= T points: `shared` of the block's points
// and the rest from outside it.
template <typename Visit>
void CoverState::ForEachSetMet(PointMask block, Visit&& visit) const {
  const PointMask outside = allPoints_ & ~block;
  for (int shared = hold_; shared <= std::min(drawn_, PointCount(block)); ++shared) {
    ForEachSubset(block, shared, [&](PointMask inside) {
      ForEachSubset(outside, drawn_ - shared,
                    [&](PointMask rest) { visit(classes_.classOf[sets_.Rank(inside | rest)]); });
    });
  }
}

void CoverState::Uncover(std::uint32_t group) {
  placeOf_[group] = static_cast<std::int32_t>(uncovered_.size());
  uncovered_.push_back(group);
  uncoveredSets_ += classes_.weight[group];
}

void CoverState::Cover(std::uint32_t group) {
  const std::int32_t place = placeOf_[group];
  const std::uint32_t last = uncovered_.back();
  uncovered_[static_cast<std::size_t>(place)] = last;
  placeOf_[last] = place;
  uncovered_.pop_back();
  placeOf_[group] = -1;
  uncoveredSets_ -= classes_.weight[group];
}

void CoverState::SetMember(std::size_t block, PointMask points, bool member) {
  const std::uint64_t bit = std::uint64_t{1} << (block % 64);
  for (PointMask rest = points; rest != 0; rest &= rest - 1) {
    std::uint64_t& word = members_[static_cast<std::size_t>(std::countr_zero(rest))][block / 64];
    word = member ? word | bit : word & ~bit;
  }
}

void CoverState::AddBlock(PointMask block) {
  blocks_.push_back(block);
  const std::size_t words = (blocks_.size() + 63) / 64;
  for (auto& member : members_) member.resize(words, 0);
  SetMember(blocks_.size() - 1, block, true);
  ForEachSetMet(block, [&](std::uint32_t group) {
    if (counts_[group]++ == 0) Cover(group);
  });
}

void CoverState::RemoveBlock(std::size_t block) {
  ForEachSetMet(blocks_[block], [&](std::uint32_t group) {
    if (--counts_[group] == 0) Uncover(group);
  });
  SetMember(block, blocks_[block], false);
  const std::size_t last = blocks_.size() - 1;
  if (block != last) {
    SetMember(last, blocks_[last], false);
    SetMember(block, blocks_[last], true);
    blocks_[block] = blocks_[last];
  }
  blocks_.pop_back();
}

std::uint64_t CoverState::LossWithout(std::size_t block) {
  std::uint64_t loss = 0;
  ForEachSetMet(blocks_[block], [&](std::uint32_t group) {
    if (--counts_[group] == 0) loss += classes_.weight[group];
  });
  ForEachSetMet(blocks_[block], [&](std::uint32_t group) { ++counts_[group]; });
  return loss;
}

std::size_t CoverState::CloseBlock(PointMask set, SearchRandom& random) {
  const std::size_t words = (blocks_.size() + 63) / 64;
  planes_.resize(3 * words);
  std::array<const std::uint64_t*, kMostSubsetSize> rows{};
  int rowCount = 0;
  for (PointMask rest = set; rest != 0; rest &= rest - 1) {
    rows[static_cast<std::size_t>(rowCount++)] =
        members_[static_cast<std::size_t>(std::countr_zero(rest))].data();
  }
  // Per block a count of 0 to 6 shared points, as three bit planes (a carry-save adder).
  for (std::size_t w = 0; w < words; ++w) {
    std::uint64_t ones = 0, twos = 0, fours = 0;
    for (int row = 0; row < rowCount; ++row) {
      const std::uint64_t x = rows[static_cast<std::size_t>(row)][w];
      const std::uint64_t carry = ones & x;
      ones ^= x;
      fours |= twos & carry;
      twos ^= carry;
    }
    planes_[3 * w] = ones;
    planes_[3 * w + 1] = twos;
    planes_[3 * w + 2] = fours;
  }
  const std::size_t tail = blocks_.size() % 64;
  const std::uint64_t lastWord = tail == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << tail) - 1;
  const auto sharing = [&](std::size_t w, int shared) {
    const std::uint64_t ones = (shared & 1) != 0 ? planes_[3 * w] : ~planes_[3 * w];
    const std::uint64_t twos = (shared & 2) != 0 ? planes_[3 * w + 1] : ~planes_[3 * w + 1];
    const std::uint64_t fours = (shared & 4) != 0 ? planes_[3 * w + 2] : ~planes_[3 * w + 2];
    return ones & twos & fours & (w + 1 == words ? lastWord : ~std::uint64_t{0});
  };
  for (int shared = rowCount; shared > 0; --shared) {
    std::uint32_t count = 0;
    for (std::size_t w = 0; w < words; ++w) {
      count += static_cast<std::uint32_t>(WordCount(sharing(w, shared)));
    }
    if (count == 0) continue;
    std::uint32_t pick = random.Below(count);
    for (std::size_t w = 0;; ++w) {
      std::uint64_t word = sharing(w, shared);
      const auto here = static_cast<std::uint32_t>(WordCount(word));
      if (pick >= here) {
        pick -= here;
        continue;
      }
      for (; pick > 0; --pick) word &= word - 1;
      return 64 * w + static_cast<std::size_t>(std::countr_zero(word));
    }
  }
  return random.Below(static_cast<std::uint32_t>(blocks_.size()));
}

// An M-set stops being met by the block exactly when it holds `out`, not `in`, and exactly
// T - 1 of the block's other points; it starts being met exactly when it holds `in`, not
// `out`, and the same T - 1 other points. Both are one T - 1 subset of the block's other
// points and one M - T subset of the points outside block and move.
void CoverState::ListMoved(std::size_t block, int out, int in) {
  losing_.clear();
  gaining_.clear();
  kept_.clear();
  rest_.clear();
  const PointMask old = blocks_[block];
  const PointMask others = old & ~PointBit(out);
  const PointMask outside = allPoints_ & ~old & ~PointBit(in);
  ForEachSubset(others, hold_ - 1, [&](PointMask kept) { kept_.push_back(kept); });
  ForEachSubset(outside, drawn_ - hold_, [&](PointMask rest) { rest_.push_back(rest); });
  for (const PointMask kept : kept_) {
    const PointMask losingBase = kept | PointBit(out);
    const PointMask gainingBase = kept | PointBit(in);
    for (const PointMask rest : rest_) {
      losing_.push_back(classes_.classOf[sets_.Rank(losingBase | rest)]);
      gaining_.push_back(classes_.classOf[sets_.Rank(gainingBase | rest)]);
    }
  }
  moveBlock_ = block;
  moveResult_ = others | PointBit(in);
}

// The counts change at once; the list of unmet classes only in Keep. A class may appear more
// than once among the sets of one move, so the change is followed count by count.
std::int64_t CoverState::Evaluate(std::size_t block, int out, int in) {
  ListMoved(block, out, in);
  std::int64_t change = 0;
  for (const std::uint32_t group : losing_) {
    if (--counts_[group] == 0) change += classes_.weight[group];
  }
  for (const std::uint32_t group : gaining_) {
    if (counts_[group]++ == 0) change -= classes_.weight[group];
  }
  return change;
}

void CoverState::Keep() {
  for (const auto* touched : {&losing_, &gaining_}) {
    for (const std::uint32_t group : *touched) {
      const bool listed = placeOf_[group] >= 0;
      if (counts_[group] == 0 && !listed) Uncover(group);
      if (counts_[group] != 0 && listed) Cover(group);
    }
  }
  SetMember(moveBlock_, blocks_[moveBlock_] & ~moveResult_, false);
  SetMember(moveBlock_, moveResult_ & ~blocks_[moveBlock_], true);
  blocks_[moveBlock_] = moveResult_;
}

void CoverState::Undo() {
  for (const std::uint32_t group : losing_) ++counts_[group];
  for (const std::uint32_t group : gaining_) --counts_[group];
}

}  // namespace lotto::wheel
