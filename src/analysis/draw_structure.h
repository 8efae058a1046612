// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a history's draws fall into the groups the homogeneity tests compare: the calendar decade
// of each draw's date (the 1980s, the 1990s ...), its weekday, and its place among the draws of
// its date where a date has several (a run of equal dates, oldest first: the first, second ...
// draw of the day). The fair histories the tests simulate keep these dates, so they keep the
// same groups. A draw's group of each kind is found through its cell, the draws sharing all
// three; counting a draw once in its cell counts it in all three groupings.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace lotto {

class DrawHistory;

enum class Grouping { Decade, Weekday, Place };
inline constexpr std::array<Grouping, 3> kGroupings{Grouping::Decade, Grouping::Weekday,
                                                    Grouping::Place};
inline constexpr std::size_t kGroupingCount = kGroupings.size();

// A group takes part in a test over a stretch of draws only with at least this many of them,
// so that each of its numbers expects one draw or more (10 x 6/49).
inline constexpr int kMinGroupDraws = 10;

// One draw's date (DayNumber) and its place in the run of draws on that date: 1, 2, ... and
// the run's length.
struct DrawDay {
  std::int64_t day = 0;
  int place = 1;
  int drawsThatDay = 1;
};

// Places from consecutive equal days, oldest first.
std::vector<DrawDay> DrawDaysOf(std::span<const std::int64_t> days);

struct DrawStructure {
  std::vector<std::uint32_t> cellOf;  // per draw
  int cells = 0;
  // Per grouping, each cell's group, or -1 where the grouping leaves the cell out (the draws of
  // a date with one draw have no place to compare).
  std::array<std::vector<int>, kGroupingCount> groupOfCell;
  std::array<int, kGroupingCount> groups{};
};

DrawStructure StructureOf(std::span<const DrawDay> days);
// From the history's dates (DateOf).
DrawStructure StructureOf(const DrawHistory& history);
// Draws without dates: one cell and no groups.
DrawStructure UndatedStructure(int draws);

// The draws of each group of a grouping among draws first..last (indices, both included).
std::vector<int> GroupDraws(const DrawStructure& structure, Grouping grouping, int first, int last);

}  // namespace lotto
