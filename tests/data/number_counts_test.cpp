// SPDX-License-Identifier: GPL-3.0-or-later
// The counts the history keeps at the end of every block of draws: a count up to any index is
// the count of walking every draw, through block ends, appends that fill a block, and
// corrections on either side of one.
#include "data/number_counts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

#include "data/draw_history.h"

namespace lotto {
namespace {

std::vector<Draw> SampledDraws(int count) {
  std::mt19937 generator(49);
  std::array<std::uint8_t, kHighestNumber> numbers{};
  std::iota(numbers.begin(), numbers.end(), std::uint8_t{1});
  std::vector<Draw> draws(static_cast<std::size_t>(count));
  for (Draw& draw : draws) {
    std::shuffle(numbers.begin(), numbers.end(), generator);
    std::copy_n(numbers.begin(), kNumbersPerDraw, draw.begin());
  }
  return draws;
}

// Every slot holding 1 to 49 counts, a number held twice twice, an empty slot not at all.
NumberTable<int> WalkedCounts(const DrawHistory& history, int lastIndex) {
  NumberTable<int> counts;
  for (int i = 0; i <= lastIndex; ++i) {
    for (int number : history.ArchiveDraw(i)) {
      if (number >= 1 && number <= kHighestNumber) ++counts[number];
    }
  }
  return counts;
}

void ExpectWalkedCounts(const DrawHistory& history) {
  const int last = history.TotalDraws() - 1;
  const int indexes[] = {0,           1,    kCountBlock - 2,     kCountBlock - 1,
                         kCountBlock, 5000, 2 * kCountBlock - 1, 2 * kCountBlock,
                         last - 1,    last};
  for (int index : indexes) {
    SCOPED_TRACE("through index " + std::to_string(index));
    ASSERT_EQ(history.CountsThrough(index), WalkedCounts(history, std::min(index, last)));
  }
  EXPECT_EQ(history.CountsThrough(last + 1000), WalkedCounts(history, last));
  EXPECT_EQ(history.CountsThrough(-1), NumberTable<int>{});
}

constexpr int kDraws = 2 * kCountBlock + 5;

TEST(NumberCountIndex, CountsThroughAnyIndexAreTheWalkedCounts) {
  const std::vector<Draw> draws = SampledDraws(kDraws);
  SCOPED_TRACE("made whole");
  ExpectWalkedCounts(DrawHistory::FromArchive(draws));

  SCOPED_TRACE("grown draw by draw");
  DrawHistory grown = DrawHistory::FromArchive({draws.begin(), draws.begin() + kRingSize});
  for (auto i = static_cast<std::size_t>(kRingSize); i < draws.size(); ++i) {
    grown.AppendDraw(draws[i]);
  }
  ExpectWalkedCounts(grown);
}

TEST(NumberCountIndex, CorrectionsChangeTheCountsOfEveryLaterBlock) {
  DrawHistory history = DrawHistory::FromArchive(SampledDraws(kDraws));
  // A damaged row among them: a number held twice and an empty slot.
  const Draw damaged{7, 7, 0, 1, 2, 3};
  for (int index : {10, kCountBlock - 1, kCountBlock, 5000, kDraws - 1}) {
    SCOPED_TRACE("correction at " + std::to_string(index));
    history.ReplaceDraw(index, damaged);
    ExpectWalkedCounts(history);
  }
  history.ReplaceDraw(5000, Draw{44, 45, 46, 47, 48, 49});
  ExpectWalkedCounts(history);
}

}  // namespace
}  // namespace lotto
