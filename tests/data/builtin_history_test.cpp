// SPDX-License-Identifier: GPL-3.0-or-later
// The shipped history: the draws and totals on record, the agreement of header, ring and archive,
// and that everything else in it looks like chance.
#include "data/builtin_history.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "data/draw.h"
#include "data/draw_history.h"
#include "data/two_year_window.h"

namespace lotto {
namespace {

constexpr int kOutOfOrderIndex = 891;

int CountDraws(const DrawHistory& history, int number, int first, int last) {
  int count = 0;
  for (int i = first; i <= last; ++i) count += DrawContains(history.ArchiveDraw(i), number) ? 1 : 0;
  return count;
}

std::array<int, kHighestNumber + 1> Totals(const DrawHistory& history, int last) {
  std::array<int, kHighestNumber + 1> totals{};
  for (int i = 0; i <= last; ++i) {
    for (auto number : history.ArchiveDraw(i)) ++totals[number];
  }
  return totals;
}

// A number is in a draw with probability 6/49, independently from draw to draw, so its count over
// n draws is binomial. A count in either tail beyond 1 in 2000 is one chance would hardly give.
bool PlausibleByChance(int count, int draws) {
  const double p = static_cast<double>(kNumbersPerDraw) / kHighestNumber;
  double atMost = 0.0;
  double atLeast = 0.0;
  for (int k = 0; k <= draws; ++k) {
    const double logChoose =
        std::lgamma(draws + 1.0) - std::lgamma(k + 1.0) - std::lgamma(draws - k + 1.0);
    const double probability = std::exp(logChoose + k * std::log(p) + (draws - k) * std::log1p(-p));
    if (k <= count) atMost += probability;
    if (k >= count) atLeast += probability;
  }
  constexpr double kTail = 1.0 / 2000;
  return atMost >= kTail && atLeast >= kTail;
}

// The trend line of one number from a first draw: one point per draw, up 7.17 when it is drawn
// and down 1 when it is not (screen y grows downward).
std::vector<std::pair<int, int>> TrendPoints(const DrawHistory& history, int number, int first) {
  std::vector<std::pair<int, int>> points;
  double level = 220.0;
  int x = 7;
  for (int i = first; i < first + 600 && i < history.TotalDraws(); ++i) {
    level += DrawContains(history.ArchiveDraw(i), number) ? -7.17 : 1.0;
    points.emplace_back(++x, static_cast<int>(level));
  }
  return points;
}

TEST(BuiltinHistoryTest, HeaderRingAndArchiveAgree) {
  const auto block = BuiltinHistoryBlock();
  ASSERT_EQ(block.size(), 1226u);
  EXPECT_EQ(block[0], (Draw{185, 4, 0, 0, 0, 0}));

  const DrawHistory history = BuiltinHistory();
  EXPECT_EQ(history.InvariantViolation(), "");
  EXPECT_EQ(history.TotalDraws(), kBuiltinTotalDraws);
  ASSERT_EQ(history.Archive().size(), 1017u);
  EXPECT_EQ(history.RingRow(185), history.ArchiveDraw(1016));
  EXPECT_EQ(history.RingRow(186), history.ArchiveDraw(809));

  const TwoYearWindow window = BuildTwoYearWindow(history);
  EXPECT_EQ(window.Row(1), (Draw{4, 7, 12, 22, 28, 40}));
  EXPECT_EQ(window.Row(208), (Draw{4, 9, 17, 20, 43, 44}));
  EXPECT_EQ(window.Row(209), (Draw{0, 0, 0, 0, 0, 0}));
  for (int row = 1; row <= kLatestRow; ++row) {
    EXPECT_EQ(window.Row(row), history.ArchiveDraw(808 + row)) << "row " << row;
  }
}

TEST(BuiltinHistoryTest, DrawsOnRecordAreStoredAsEntered) {
  struct Case {
    int index;
    Draw stored;
  };
  constexpr Case kCases[] = {
      {0, {9, 13, 16, 17, 22, 28}},
      {373, {2, 10, 20, 21, 27, 39}},
      {374, {5, 15, 25, 26, 32, 44}},
      {809, {4, 7, 12, 22, 28, 40}},
      {kOutOfOrderIndex, {13, 9, 40, 23, 8, 42}},
      {1016, {4, 9, 17, 20, 43, 44}},
  };
  const DrawHistory history = BuiltinHistory();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(history.ArchiveDraw(c.index), c.stored);
  }
}

TEST(BuiltinHistoryTest, EveryOtherDrawIsSixAscendingNumbers) {
  const DrawHistory history = BuiltinHistory();
  for (int i = 0; i < history.TotalDraws(); ++i) {
    const Draw& draw = history.ArchiveDraw(i);
    EXPECT_TRUE(IsValidDraw(draw)) << "index " << i;
    if (i != kOutOfOrderIndex) {
      EXPECT_TRUE(std::is_sorted(draw.begin(), draw.end())) << "index " << i;
    }
  }
}

TEST(BuiltinHistoryTest, OneNumberIsDrawn154TimesAndOne77Times) {
  const DrawHistory history = BuiltinHistory();
  const auto totals = Totals(history, history.TotalDraws() - 1);
  const auto first = totals.begin() + 1;
  EXPECT_EQ(*std::max_element(first, totals.end()), 154);
  EXPECT_EQ(*std::min_element(first, totals.end()), 77);
  EXPECT_EQ(std::count(first, totals.end(), 154), 1);
  EXPECT_EQ(std::count(first, totals.end(), 77), 1);
}

// The frequency chart scales by the spread of the counts up to the chosen draw, which must never
// be zero.
TEST(BuiltinHistoryTest, EveryPrefixHasUnequalCounts) {
  const DrawHistory history = BuiltinHistory();
  std::array<int, kHighestNumber + 1> totals{};
  for (int i = 0; i < history.TotalDraws(); ++i) {
    for (auto number : history.ArchiveDraw(i)) ++totals[number];
    const auto [least, most] = std::minmax_element(totals.begin() + 1, totals.end());
    EXPECT_LT(*least, *most) << "up to index " << i;
  }
}

TEST(BuiltinHistoryTest, NumberOneTrendFromTheFirstDraw) {
  const DrawHistory history = BuiltinHistory();
  EXPECT_EQ(CountDraws(history, 1, 0, 2), 0);
  EXPECT_TRUE(DrawContains(history.ArchiveDraw(3), 1));
  EXPECT_EQ(CountDraws(history, 1, 0, 599), 91);

  const auto points = TrendPoints(history, 1, 0);
  ASSERT_EQ(points.size(), 600u);
  const std::vector<std::pair<int, int>> start(points.begin(), points.begin() + 4);
  EXPECT_EQ(start, (std::vector<std::pair<int, int>>{{8, 221}, {9, 222}, {10, 223}, {11, 215}}));
  EXPECT_EQ(points.back(), std::make_pair(607, 76));
}

TEST(BuiltinHistoryTest, RecentPeriodCountsLookLikeChance) {
  const DrawHistory history = BuiltinHistory();
  for (int period = kFirstPeriod; period <= kLastWindowPeriod; ++period) {
    const int length = PeriodLength[period];
    for (int number = 1; number <= kHighestNumber; ++number) {
      const int count =
          CountDraws(history, number, history.TotalDraws() - length, history.TotalDraws() - 1);
      EXPECT_TRUE(PlausibleByChance(count, length))
          << number << " drawn " << count << " times in the latest " << length;
    }
  }
}

// Apart from the two extremes on record, the whole history and every stretch of 100 draws in it
// look like chance, and no number stays away for long.
TEST(BuiltinHistoryTest, ArchiveCountsAndGapsLookLikeChance) {
  const DrawHistory history = BuiltinHistory();
  const int total = history.TotalDraws();
  const auto totals = Totals(history, total - 1);
  const int hottest =
      static_cast<int>(std::max_element(totals.begin() + 1, totals.end()) - totals.begin());
  const int coldest =
      static_cast<int>(std::min_element(totals.begin() + 1, totals.end()) - totals.begin());
  constexpr int kStretch = 100;
  constexpr int kLongestGap = 100;
  for (int number = 1; number <= kHighestNumber; ++number) {
    SCOPED_TRACE(number);
    if (number != hottest && number != coldest) {
      EXPECT_TRUE(PlausibleByChance(totals[number], total)) << totals[number] << " in all";
    }
    for (int first = 0; first + kStretch <= total; first += kStretch) {
      const int count = CountDraws(history, number, first, first + kStretch - 1);
      EXPECT_TRUE(PlausibleByChance(count, kStretch)) << count << " from index " << first;
    }
    int previous = -1;
    for (int i = 0; i <= total; ++i) {
      if (i == total || DrawContains(history.ArchiveDraw(i), number)) {
        EXPECT_LE(i - previous - 1, kLongestGap) << "absent after index " << previous;
        previous = i;
      }
    }
  }
}

}  // namespace
}  // namespace lotto
