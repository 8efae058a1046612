// SPDX-License-Identifier: GPL-3.0-or-later
// The walk over the draws that hold a number: the draws a comparison of every draw finds, for
// every alignment of the range against the eight-byte words it reads, at either end of the
// archive, and for damaged rows.
#include "data/draw_scan.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <vector>

namespace lotto {
namespace {

std::vector<int> Visited(std::span<const Draw> archive, int first, int last, int number) {
  std::vector<int> indexes;
  ForEachDrawHolding(archive, first, last, number, [&](int i) { indexes.push_back(i); });
  return indexes;
}

std::vector<int> Compared(std::span<const Draw> archive, int first, int last, int number) {
  std::vector<int> indexes;
  for (int i = std::max(first, 0); i <= last; ++i) {
    if (DrawContains(archive[static_cast<std::size_t>(i)], number)) indexes.push_back(i);
  }
  return indexes;
}

// Random rows of a few values, so that many hold a number twice and many have empty slots.
std::vector<Draw> RoughRows(int count) {
  constexpr std::uint8_t kValues[] = {0, 1, 2, 7, 13, 30, 48, 49};
  std::mt19937 generator(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kValues) - 1);
  std::vector<Draw> rows(static_cast<std::size_t>(count));
  for (Draw& row : rows) {
    for (auto& slot : row) slot = kValues[pick(generator)];
  }
  return rows;
}

TEST(ForEachDrawHolding, FindsWhatComparingEveryDrawFinds) {
  const std::vector<Draw> rows = RoughRows(64);
  const int last = static_cast<int>(rows.size()) - 1;
  for (int number : {0, 1, 7, 48, 49}) {
    for (int first = -1; first <= 9; ++first) {
      for (int end : {first, first + 1, first + 3, last - 5, last - 1, last}) {
        SCOPED_TRACE("number " + std::to_string(number) + ", draws " + std::to_string(first) +
                     " to " + std::to_string(end));
        ASSERT_EQ(Visited(rows, first, end, number), Compared(rows, first, end, number));
      }
    }
  }
}

TEST(ForEachDrawHolding, ADrawHoldingTheNumberTwiceIsVisitedOnce) {
  const std::vector<Draw> rows = {{5, 5, 1, 2, 3, 4}, {1, 2, 3, 4, 6, 5}, {5, 1, 2, 3, 4, 5}};
  EXPECT_EQ(Visited(rows, 0, 2, 5), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(Visited(rows, 2, 1, 5), std::vector<int>{});
  EXPECT_EQ(Visited(rows, 0, 2, 50), std::vector<int>{});
  EXPECT_EQ(Visited(rows, 0, 2, 300), std::vector<int>{});
}

}  // namespace
}  // namespace lotto
