// SPDX-License-Identifier: GPL-3.0-or-later
// The chi-square law's upper tail against published tables and closed forms, and the merging
// of bins that expect too little.
#include "analysis/chi_square.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lotto::test {
namespace {

TEST(ChiSquare, UpperTailMatchesPublishedTablesAndClosedForms) {
  struct Row {
    const char* name;
    double statistic;
    int df;
    double p;
    double tolerance;
  };
  const Row cases[] = {
      // Critical values as printed in the usual tables (three decimals).
      {"df 1 at 5 %", 3.841, 1, 0.05, 1e-4},
      {"df 10 at 1 %", 23.209, 10, 0.01, 1e-5},
      {"df 48 at 5 %", 65.171, 48, 0.05, 1e-5},
      {"df 3 at 95 %", 0.352, 3, 0.95, 1e-4},
      // Two degrees of freedom: P = exp(-x/2) exactly; one: P = erfc(sqrt(x/2)).
      {"df 2 closed form", 2.0, 2, std::exp(-1.0), 1e-12},
      {"df 1 closed form", 25.875244855452042, 1, std::erfc(std::sqrt(25.875244855452042 / 2)),
       1e-15},
      {"zero statistic", 0.0, 5, 1.0, 0.0},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    const auto p = ChiSquareUpperTail(row.statistic, row.df);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(*p, row.p, row.tolerance);
  }
}

TEST(ChiSquare, NoUpperTailWithoutDegreesOfFreedomOrForANonsenseStatistic) {
  EXPECT_FALSE(ChiSquareUpperTail(1.0, 0).has_value());
  EXPECT_FALSE(ChiSquareUpperTail(-1.0, 3).has_value());
  EXPECT_FALSE(ChiSquareUpperTail(std::nan(""), 3).has_value());
}

TEST(ChiSquare, BinsMergeUntilEachExpectsFive) {
  struct Row {
    const char* name;
    std::vector<Bin> bins;
    std::vector<Bin> merged;
  };
  const Row cases[] = {
      {"all large", {{1, 6}, {2, 7}, {3, 8}}, {{1, 6}, {2, 7}, {3, 8}}},
      {"small head", {{1, 2}, {2, 4}, {3, 8}}, {{3, 6}, {3, 8}}},
      {"small tail joins the last", {{1, 9}, {2, 6}, {3, 2}, {4, 1}}, {{1, 9}, {9, 9}}},
      {"small middle", {{1, 6}, {2, 1}, {3, 4}, {4, 7}}, {{1, 6}, {5, 5}, {4, 7}}},
      {"too little in all", {{1, 1}, {2, 2}}, {{3, 3}}},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    const std::vector<Bin> merged = MergeBins(row.bins);
    ASSERT_EQ(merged.size(), row.merged.size());
    for (std::size_t i = 0; i < merged.size(); ++i) {
      EXPECT_DOUBLE_EQ(merged[i].observed, row.merged[i].observed);
      EXPECT_DOUBLE_EQ(merged[i].expected, row.merged[i].expected);
    }
  }
}

TEST(ChiSquare, PearsonSumsSquaredDeviationsOverExpectation) {
  // (10 - 5)^2 / 5 + (0 - 5)^2 / 5 = 10; the bin that expects nothing is left out.
  EXPECT_DOUBLE_EQ(PearsonStatistic({{10, 5}, {0, 5}, {3, 0}}), 10.0);
}

}  // namespace
}  // namespace lotto::test
