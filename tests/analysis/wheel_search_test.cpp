// SPDX-License-Identifier: GPL-3.0-or-later
// The search for a wheel: the optimal sizes reached with a fixed seed and a small budget, the
// same wheel whatever the number of threads, every wheel passing the exhaustive check; and the
// incremental cost it anneals on, against the exhaustive count, with and without a prescribed
// symmetry.
#include "analysis/wheel/wheel_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <numeric>
#include <vector>

#include "analysis/wheel/wheel_cover_state.h"
#include "analysis/wheel/wheel_random.h"
#include "analysis/wheel/wheel_subsets.h"
#include "analysis/wheel/wheel_symmetry.h"
#include "analysis/wheel/wheel_verifier.h"

namespace lotto::wheel {
namespace {

constexpr std::uint64_t kTestMovesPerRun = 50'000;

std::vector<int> Pool(int first, int size) {
  std::vector<int> pool(static_cast<std::size_t>(size));
  std::iota(pool.begin(), pool.end(), first);
  return pool;
}

WheelSearchSettings TestSettings(int threads) {
  WheelSearchSettings settings;
  settings.seed = 1;
  settings.movesPerRun = kTestMovesPerRun;
  settings.threads = threads;
  return settings;
}

TEST(WheelSearch, ReachesTheOptimalSizesWithAFixedSeed) {
  struct Row {
    const char* name;
    std::vector<int> pool;
    Guarantee guarantee;
    std::size_t optimal;
  };
  const Row cases[] = {
      {"C(8,6,4)", Pool(1, 8), {4, 4}, 7},
      {"C(12,6,3)", Pool(1, 12), {3, 3}, 15},
      {"3 if 6 over 12", Pool(20, 12), {3, 6}, 2},
      {"4 if 6 over 9", Pool(41, 9), {4, 6}, 3},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    const WheelSearchResult result = SearchWheel(row.pool, row.guarantee, TestSettings(2));
    EXPECT_EQ(result.tickets.size(), row.optimal);
    EXPECT_EQ(result.rejected, 0);
    EXPECT_FALSE(result.cutShort);
    EXPECT_EQ(CheckWheel(row.pool, row.guarantee, result.tickets).missed, 0U);
    for (const Ticket& ticket : result.tickets) {
      for (const int number : ticket) {
        EXPECT_NE(std::find(row.pool.begin(), row.pool.end(), number), row.pool.end());
      }
    }
  }
}

TEST(WheelSearch, TheSameSeedAndBudgetGiveTheSameWheelOnAnyNumberOfThreads) {
  const std::vector<int> pool = Pool(1, 12);
  const WheelSearchResult one = SearchWheel(pool, {3, 3}, TestSettings(1));
  const WheelSearchResult three = SearchWheel(pool, {3, 3}, TestSettings(3));
  EXPECT_EQ(one.tickets, three.tickets);
  EXPECT_EQ(one.run, three.run);
  WheelSearchSettings otherSeed = TestSettings(3);
  otherSeed.seed = 2;
  EXPECT_NE(SearchWheel(pool, {3, 3}, otherSeed).tickets, one.tickets);
}

TEST(WheelSearch, AStopEndsTheSearchWithTheGreedyWheelChecked) {
  WheelSearchMonitor monitor;
  monitor.stop = true;
  WheelSearchSettings settings = TestSettings(2);
  settings.monitor = &monitor;
  const std::vector<int> pool = Pool(1, 15);
  const WheelSearchResult result = SearchWheel(pool, {4, 4}, settings);
  EXPECT_TRUE(result.cutShort);
  EXPECT_LE(result.tickets.size(), result.constructed);
  EXPECT_EQ(CheckWheel(pool, {4, 4}, result.tickets).missed, 0U);
}

std::vector<Ticket> TicketsOf(const std::vector<PointMask>& blocks) {
  std::vector<Ticket> tickets;
  for (const PointMask block : blocks) {
    Ticket ticket{};
    std::size_t place = 0;
    for (int point = 0; point < kMostPoints; ++point) {
      if ((block & PointBit(point)) != 0) ticket[place++] = point + 1;
    }
    tickets.push_back(ticket);
  }
  return tickets;
}

int RandomPointOf(PointMask mask, SearchRandom& random) {
  for (auto skip = random.Below(static_cast<std::uint32_t>(PointCount(mask))); skip > 0; --skip) {
    mask &= mask - 1;
  }
  return std::countr_zero(mask);
}

// Random moves kept or taken back; the cost the state keeps is the verifier's count of the
// wheel the state stands for (every orbit expanded).
TEST(WheelCoverState, TheIncrementalCostIsTheExhaustiveCountAfterEveryKindOfChange) {
  struct Row {
    const char* name;
    int points;
    Guarantee guarantee;
    std::vector<int> cycles;
  };
  const Row cases[] = {
      {"covering", 11, {3, 3}, {}},
      {"4 if 6", 10, {4, 6}, {}},
      {"covering under two 4-cycles", 11, {3, 3}, {4, 4}},
      {"3 if 5 under a 9-cycle", 10, {3, 5}, {9}},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    const SubsetIndex sets(row.points, row.guarantee.drawn);
    const Symmetry symmetry(row.points, row.cycles);
    const SetClasses classes = OrbitClasses(sets, symmetry);
    SearchRandom random(7);
    const auto randomBlock = [&] {
      PointMask block = 0;
      while (PointCount(block) < kTicketSize) {
        block |= PointBit(static_cast<int>(random.Below(static_cast<std::uint32_t>(row.points))));
      }
      return block;
    };
    std::vector<PointMask> start;
    for (int i = 0; i < 4; ++i) start.push_back(randomBlock());
    CoverState state(sets, classes, row.guarantee.hold, start);
    const std::vector<int> pool = Pool(1, row.points);
    for (int step = 0; step < 300; ++step) {
      const std::size_t block = random.Below(static_cast<std::uint32_t>(state.Blocks().size()));
      const PointMask ticket = state.Blocks()[block];
      const int out = RandomPointOf(ticket, random);
      const int in = RandomPointOf(AllPoints(row.points) & ~ticket, random);
      const std::uint64_t before = state.UncoveredSets();
      const std::int64_t change = state.Evaluate(block, out, in);
      if (random.Below(2) == 0) {
        state.Keep();
        EXPECT_EQ(static_cast<std::int64_t>(state.UncoveredSets()),
                  static_cast<std::int64_t>(before) + change);
      } else {
        state.Undo();
        EXPECT_EQ(state.UncoveredSets(), before);
      }
      if (step % 50 == 0) state.AddBlock(randomBlock());
      if (step % 70 == 0) state.RemoveBlock(0);
      const std::vector<Ticket> tickets = TicketsOf(symmetry.Orbits(state.Blocks()));
      ASSERT_EQ(state.UncoveredSets(), CheckWheel(pool, row.guarantee, tickets, 0).missed)
          << "after step " << step;
    }
  }
}

TEST(WheelSubsets, RanksAreTheColexPlacesOfTheMasks) {
  const SubsetIndex sets(9, 4);
  ASSERT_EQ(sets.Count(), 126U);
  EXPECT_EQ(sets.Mask(0), 0b1111U);
  EXPECT_EQ(sets.Mask(1), 0b10111U);
  EXPECT_EQ(sets.Mask(125), 0b111100000U);
  for (std::uint32_t rank = 0; rank < sets.Count(); ++rank) {
    EXPECT_EQ(sets.Rank(sets.Mask(rank)), rank);
    if (rank > 0) {
      EXPECT_LT(sets.Mask(rank - 1), sets.Mask(rank));
    }
  }
  int subsets = 0;
  ForEachSubset(0b1011011U, 3, [&](PointMask subset) {
    EXPECT_EQ(PointCount(subset), 3);
    EXPECT_EQ(subset & ~0b1011011U, 0U);
    ++subsets;
  });
  EXPECT_EQ(subsets, 10);
}

}  // namespace
}  // namespace lotto::wheel
