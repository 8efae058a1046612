// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/draw_structure.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "data/civil_date.h"
#include "data/draw_history.h"

namespace lotto {
namespace {

constexpr int kYearsPerDecade = 10;

// Each key's group, numbered in the keys' order.
template <typename Key>
std::map<Key, int> Numbered(const std::map<Key, int>& keys) {
  std::map<Key, int> numbered;
  int next = 0;
  for (const auto& [key, unused] : keys) numbered[key] = next++;
  return numbered;
}

}  // namespace

std::vector<DrawDay> DrawDaysOf(std::span<const std::int64_t> days) {
  std::vector<DrawDay> result(days.size());
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < days.size(); ++i) {
    if (i > 0 && days[i] != days[i - 1]) runStart = i;
    result[i] = {days[i], static_cast<int>(i - runStart) + 1, 1};
  }
  // Each run's length, from its last draw back.
  for (std::size_t i = days.size(); i-- > 0;) {
    const bool lastOfRun = i + 1 == days.size() || days[i + 1] != days[i];
    result[i].drawsThatDay = lastOfRun ? result[i].place : result[i + 1].drawsThatDay;
  }
  return result;
}

DrawStructure StructureOf(std::span<const DrawDay> days) {
  using Cell = std::tuple<int, int, int>;  // decade, weekday, place (0: no place)
  std::vector<Cell> cellKeys(days.size());
  std::map<Cell, int> cells;
  std::array<std::map<int, int>, kGroupingCount> groupKeys;
  for (std::size_t i = 0; i < days.size(); ++i) {
    const CivilDate date = DateFromDayNumber(days[i].day);
    const int decade = date.year / kYearsPerDecade;
    const int weekday = WeekdayOf(date);
    const int place = days[i].drawsThatDay > 1 ? days[i].place : 0;
    cellKeys[i] = {decade, weekday, place};
    cells[cellKeys[i]] = 0;
    groupKeys[0][decade] = 0;
    groupKeys[1][weekday] = 0;
    if (place > 0) groupKeys[2][place] = 0;
  }
  DrawStructure structure;
  const auto cellNumbers = Numbered(cells);
  structure.cells = static_cast<int>(cellNumbers.size());
  std::array<std::map<int, int>, kGroupingCount> groupNumbers;
  for (std::size_t g = 0; g < kGroupingCount; ++g) {
    groupNumbers[g] = Numbered(groupKeys[g]);
    structure.groups[g] = static_cast<int>(groupNumbers[g].size());
    structure.groupOfCell[g].assign(cellNumbers.size(), -1);
  }
  for (const auto& [key, cell] : cellNumbers) {
    const auto [decade, weekday, place] = key;
    const auto index = static_cast<std::size_t>(cell);
    structure.groupOfCell[0][index] = groupNumbers[0].at(decade);
    structure.groupOfCell[1][index] = groupNumbers[1].at(weekday);
    if (place > 0) structure.groupOfCell[2][index] = groupNumbers[2].at(place);
  }
  structure.cellOf.reserve(days.size());
  for (const Cell& key : cellKeys) {
    structure.cellOf.push_back(static_cast<std::uint32_t>(cellNumbers.at(key)));
  }
  return structure;
}

DrawStructure StructureOf(const DrawHistory& history) {
  std::vector<std::int64_t> days(static_cast<std::size_t>(history.TotalDraws()));
  for (int i = 0; i < history.TotalDraws(); ++i) {
    days[static_cast<std::size_t>(i)] = DayNumber(history.DateOf(i));
  }
  const std::vector<DrawDay> drawDays = DrawDaysOf(days);
  return StructureOf(drawDays);
}

DrawStructure UndatedStructure(int draws) {
  DrawStructure structure;
  structure.cellOf.assign(static_cast<std::size_t>(std::max(draws, 0)), 0);
  structure.cells = 1;
  for (auto& groups : structure.groupOfCell) groups.assign(1, -1);
  return structure;
}

std::vector<int> GroupDraws(const DrawStructure& structure, Grouping grouping, int first,
                            int last) {
  const auto g = static_cast<std::size_t>(grouping);
  std::vector<int> draws(static_cast<std::size_t>(structure.groups[g]), 0);
  for (int i = std::max(first, 0); i <= last && i < static_cast<int>(structure.cellOf.size());
       ++i) {
    const int group = structure.groupOfCell[g][structure.cellOf[static_cast<std::size_t>(i)]];
    if (group >= 0) ++draws[static_cast<std::size_t>(group)];
  }
  return draws;
}

}  // namespace lotto
