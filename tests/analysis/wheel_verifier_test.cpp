// SPDX-License-Identifier: GPL-3.0-or-later
// The exhaustive check of a wheel against designs whose answer is known, a wrong one among
// them; the lower bounds and the chance of the guarantee's condition; what a wheel does
// against one draw.
#include "analysis/wheel/wheel_verifier.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "analysis/wheel/wheel_bounds.h"

namespace lotto::wheel {
namespace {

std::vector<int> Pool(int size) {
  std::vector<int> pool(static_cast<std::size_t>(size));
  std::iota(pool.begin(), pool.end(), 1);
  return pool;
}

// C(8,6,4) = 7: the complements of the edges of two triangles and one more edge on 1..8 (a
// 4-set lies in a ticket exactly when it avoids the ticket's missing pair, and every 4-set of
// the other four points holds an edge of that graph).
const std::vector<Ticket> kCovering8{{3, 4, 5, 6, 7, 8}, {2, 4, 5, 6, 7, 8}, {1, 4, 5, 6, 7, 8},
                                     {1, 2, 3, 6, 7, 8}, {1, 2, 3, 5, 7, 8}, {1, 2, 3, 4, 7, 8},
                                     {1, 2, 3, 4, 5, 6}};

TEST(WheelVerifier, KnownDesignsHoldAndBrokenOnesAreRejectedWithTheirMissedSets) {
  struct Row {
    const char* name;
    int pool;
    Guarantee guarantee;
    std::vector<Ticket> tickets;
    std::uint64_t sets;
    std::uint64_t missed;
    std::vector<int> firstMissed;  // empty when none is missed
  };
  std::vector<Ticket> withoutLast = kCovering8;
  withoutLast.pop_back();
  const Row cases[] = {
      {"C(8,6,4) = 7", 8, {4, 4}, kCovering8, 70, 0, {}},
      // Without the ticket that avoids 7 and 8, the 4-sets {a, b, c, d} whose other four points
      // are 7, 8, one of 1-3 and one of 4-6 are missed: nine of them.
      {"C(8,6,4) short of a ticket", 8, {4, 4}, withoutLast, 70, 9, {1, 2, 4, 5}},
      {"C(7,6,3) = 4",
       7,
       {3, 3},
       {{2, 3, 4, 5, 6, 7}, {1, 3, 4, 5, 6, 7}, {1, 2, 4, 5, 6, 7}, {1, 2, 3, 5, 6, 7}},
       35,
       0,
       {}},
      // The published table's four tickets for "4 if 4" over 7 numbers: five are needed.
      {"4 if 4 over 7 with four tickets",
       7,
       {4, 4},
       {{2, 3, 4, 5, 6, 7}, {1, 3, 4, 5, 6, 7}, {1, 2, 4, 5, 6, 7}, {1, 2, 3, 5, 6, 7}},
       35,
       1,
       {1, 2, 3, 4}},
      {"3 if 6 over 12: two halves",
       12,
       {3, 6},
       {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}},
       924,
       0,
       {}},
      // One half twice: every 6-set with four or more of 7-12 is missed.
      {"3 if 6 over 12: one half twice",
       12,
       {3, 6},
       {{1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}},
       924,
       262,
       {1, 2, 7, 8, 9, 10}},
      // Thirds X, Y, Z: a 6-set has at most two in its smallest third, so four in the others.
      {"4 if 6 over 9: three pairs of thirds",
       9,
       {4, 6},
       {{1, 2, 3, 4, 5, 6}, {4, 5, 6, 7, 8, 9}, {1, 2, 3, 7, 8, 9}},
       84,
       0,
       {}},
      {"4 if 6 over 9 without X and Z",
       9,
       {4, 6},
       {{1, 2, 3, 4, 5, 6}, {4, 5, 6, 7, 8, 9}},
       84,
       1,
       {1, 2, 3, 7, 8, 9}},
      // A number outside the pool counts for nothing: 40 in place of 8 leaves three 4-sets
      // with 3 and 8 that no other ticket holds.
      {"a number outside the pool",
       8,
       {4, 4},
       {{3, 4, 5, 6, 7, 40},
        {2, 4, 5, 6, 7, 8},
        {1, 4, 5, 6, 7, 8},
        {1, 2, 3, 6, 7, 8},
        {1, 2, 3, 5, 7, 8},
        {1, 2, 3, 4, 7, 8},
        {1, 2, 3, 4, 5, 6}},
       70,
       3,
       {3, 4, 5, 8}},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    const WheelCheck check = CheckWheel(Pool(row.pool), row.guarantee, row.tickets);
    EXPECT_EQ(check.sets, row.sets);
    EXPECT_EQ(check.missed, row.missed);
    ASSERT_EQ(check.firstMissed.empty(), row.firstMissed.empty());
    if (!row.firstMissed.empty()) {
      EXPECT_EQ(check.firstMissed.front(), row.firstMissed);
    }
  }
}

TEST(WheelVerifier, ListsAtMostTheFirstTwentyMissedSetsInOrder) {
  const WheelCheck check = CheckWheel(Pool(10), {3, 3}, {{1, 2, 3, 4, 5, 6}});
  EXPECT_EQ(check.sets, 120U);
  EXPECT_EQ(check.missed, 100U);  // all but the twenty 3-sets of 1-6
  ASSERT_EQ(check.firstMissed.size(), 20U);
  EXPECT_EQ(check.firstMissed[0], (std::vector<int>{1, 2, 7}));
  EXPECT_EQ(check.firstMissed[1], (std::vector<int>{1, 2, 8}));
  EXPECT_EQ(check.firstMissed[4], (std::vector<int>{1, 3, 7}));
  EXPECT_EQ(check.firstMissed[19], (std::vector<int>{1, 6, 10}));
}

TEST(WheelBounds, SchoenheimForCoveringsTheCountOtherwiseRaisedWhereEveryWheelIsTried) {
  struct Row {
    int pool;
    Guarantee guarantee;
    std::uint64_t bound;
  };
  const Row cases[] = {
      {8, {4, 4}, 7},
      {7, {4, 4}, 5},
      {12, {3, 3}, 14},
      {10, {4, 4}, 19},
      {18, {4, 4}, 204},
      {20, {3, 3}, 64},
      {30, {6, 6}, 593775},
      {12, {3, 6}, 2},
      {12, {4, 6}, 4},
      {7, {5, 6}, 1},
      // The count gives 2, but none of the 83 wheels of two tickets (the first one fixed)
      // holds 4 if 6 over 9 numbers.
      {9, {4, 6}, 3},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(std::to_string(row.pool) + " " + GuaranteeText(row.guarantee));
    EXPECT_EQ(WheelLowerBound(row.pool, row.guarantee), row.bound);
  }
}

TEST(WheelBounds, ChanceOfTheConditionCountsTheDrawsWithMOfThePool) {
  const ConditionChance allSix = GuaranteeConditionChance(12, {3, 6});
  EXPECT_EQ(allSix.draws, 924U);
  EXPECT_EQ(allSix.allDraws, 13983816U);
  // Three or more of 12: 220 x 7770 + 495 x 666 + 792 x 37 + 924.
  EXPECT_EQ(GuaranteeConditionChance(12, {3, 3}).draws, 2069298U);
}

TEST(WheelDraws, SharedNumbersPerTicketAndTheCondition) {
  const std::vector<Ticket> tickets{
      {1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {1, 2, 7, 8, 40, 41}};
  const Draw draw{1, 2, 3, 7, 40, 49};
  const std::array<int, 7> shared = SharedWithDraw(tickets, draw);
  EXPECT_EQ(shared, (std::array<int, 7>{0, 1, 0, 1, 1, 0, 0}));
  EXPECT_TRUE(DrawMeetsCondition(Pool(12), {3, 4}, draw));
  EXPECT_FALSE(DrawMeetsCondition(Pool(12), {3, 5}, draw));
}

}  // namespace
}  // namespace lotto::wheel
