// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket check: the draws that share three or more numbers with a ticket, and the summary
// of 3 to 6 shared numbers against chance.
#include "analysis/ticket_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace lotto::test {
namespace {

const std::vector<Draw> kDraws{
    {1, 2, 3, 10, 11, 12},   // 0: shares 1 2 3
    {7, 8, 9, 10, 11, 12},   // 1: shares none
    {1, 2, 3, 4, 5, 6},      // 2: all six
    {2, 4, 6, 40, 41, 42},   // 3: shares 2 4 6
    {40, 6, 5, 4, 3, 41},    // 4: stored out of order; shares 3 4 5 6
    {1, 2, 20, 21, 22, 23},  // 5: two only
};
const Ticket kTicket{6, 5, 4, 3, 2, 1};

TEST(TicketCheck, ListsEveryDrawSharingThreeOrMoreWithItsNumbersAscending) {
  const TicketCheck check = CheckTicket(kDraws, kTicket, 0, 5);
  EXPECT_EQ(check.draws, 6);
  ASSERT_EQ(check.matches.size(), 4u);
  EXPECT_EQ(check.matches[0].index, 0);
  EXPECT_EQ(check.matches[0].numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(check.matches[1].index, 2);
  EXPECT_EQ(check.matches[1].numbers, (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(check.matches[2].index, 3);
  EXPECT_EQ(check.matches[3].index, 4);
  EXPECT_EQ(check.matches[3].numbers, (std::vector<int>{3, 4, 5, 6}));
  const int seen[] = {2, 1, 0, 1};  // 3, 4, 5, 6 shared
  for (int k = 3; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const SharedSummary& row = check.summary[static_cast<std::size_t>(k - 3)];
    EXPECT_EQ(row.shared, k);
    EXPECT_EQ(row.seen, seen[k - 3]);
    EXPECT_DOUBLE_EQ(row.expected, 6 * SharedChance(k));
  }
}

TEST(TicketCheck, TheRangeLimitsTheDrawsCheckedAndTheExpectedCounts) {
  const TicketCheck check = CheckTicket(kDraws, kTicket, 3, 4);
  EXPECT_EQ(check.draws, 2);
  ASSERT_EQ(check.matches.size(), 2u);
  EXPECT_EQ(check.matches[0].index, 3);
  EXPECT_EQ(check.matches[1].index, 4);
  EXPECT_DOUBLE_EQ(check.summary[0].expected, 2 * SharedChance(3));
}

TEST(TicketCheck, ChanceOfSharedNumbersIsTheHypergeometricLaw) {
  // C(6,k) C(43,6-k) / C(49,6), C(49,6) = 13 983 816.
  EXPECT_DOUBLE_EQ(SharedChance(6), 1.0 / 13983816);
  EXPECT_DOUBLE_EQ(SharedChance(5), 6.0 * 43 / 13983816);
  EXPECT_DOUBLE_EQ(SharedChance(3), 20.0 * 12341 / 13983816);
  double total = 0.0;
  for (int k = 0; k <= 6; ++k) total += SharedChance(k);
  EXPECT_NEAR(total, 1.0, 1e-12);
}

TEST(TicketCheck, ATicketMustHoldSixDifferentNumbersFrom1To49) {
  struct Row {
    const char* name;
    Ticket ticket;
    const char* problem;
  };
  const Row cases[] = {
      {"valid", {49, 1, 2, 3, 4, 5}, ""},
      {"zero", {0, 1, 2, 3, 4, 5}, "ticket number 0 is not from 1 to 49"},
      {"fifty", {1, 2, 3, 4, 5, 50}, "ticket number 50 is not from 1 to 49"},
      {"repeated", {1, 2, 3, 4, 5, 1}, "ticket number 1 is given twice"},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(TicketProblem(row.ticket), row.problem);
  }
}

}  // namespace
}  // namespace lotto::test
