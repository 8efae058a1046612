// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/number_counts.h"

#include <cstddef>

namespace lotto {
namespace {

NumberTable<int> CountRange(std::span<const Draw> archive, std::size_t first, std::size_t end,
                            NumberTable<int> counts) {
  for (std::size_t i = first; i < end; ++i) AddDrawCounts(counts, archive[i]);
  return counts;
}

}  // namespace

void AddDrawCounts(NumberTable<int>& counts, const Draw& draw, int sign) {
  for (auto number : draw) {
    if (IsLotteryNumber(number)) counts[number] += sign;
  }
}

void NumberCountIndex::Rebuild(std::span<const Draw> archive) {
  blockEnds_.clear();
  const std::size_t blocks = archive.size() / kCountBlock;
  blockEnds_.reserve(blocks);
  NumberTable<int> counts;
  for (std::size_t b = 0; b < blocks; ++b) {
    counts = CountRange(archive, b * kCountBlock, (b + 1) * kCountBlock, counts);
    blockEnds_.push_back(counts);
  }
}

void NumberCountIndex::Appended(std::span<const Draw> archive) {
  if (archive.empty() || archive.size() % kCountBlock != 0) return;
  const std::size_t first = archive.size() - kCountBlock;
  blockEnds_.push_back(CountRange(archive, first, archive.size(),
                                  blockEnds_.empty() ? NumberTable<int>{} : blockEnds_.back()));
}

void NumberCountIndex::Replaced(int index, const Draw& before, const Draw& after) {
  for (auto b = static_cast<std::size_t>(index / kCountBlock); b < blockEnds_.size(); ++b) {
    AddDrawCounts(blockEnds_[b], before, -1);
    AddDrawCounts(blockEnds_[b], after);
  }
}

NumberTable<int> NumberCountIndex::CountsThrough(std::span<const Draw> archive,
                                                 int lastIndex) const {
  const auto end = static_cast<std::size_t>(lastIndex + 1);
  const std::size_t wholeBlocks = end / kCountBlock;
  if (wholeBlocks == 0) return CountRange(archive, 0, end, {});
  return CountRange(archive, wholeBlocks * kCountBlock, end, blockEnds_[wholeBlocks - 1]);
}

}  // namespace lotto
