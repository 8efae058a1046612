// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/prize_tables.h"

#include <string>

#include "report/report_tables.h"

namespace lotto {
namespace {

constexpr int kCentsPerUnit = 100;

std::string NumbersField(const std::vector<int>& numbers) {
  std::string list;
  for (const int number : numbers) {
    if (!list.empty()) list += ' ';
    list += std::to_string(number);
  }
  return list;
}

}  // namespace

std::string PayoutField(std::int64_t cents) {
  if (cents < 0) return {};
  const std::int64_t rest = cents % kCentsPerUnit;
  return std::to_string(cents / kCentsPerUnit) + (rest < 10 ? ".0" : ".") + std::to_string(rest);
}

CsvTable PrizeCheckTable(const DrawHistory& history, const PrizeCheck& check) {
  CsvTable table{{"index", "date", "shared", "shared_numbers", "draw_number", "bonus", "extra",
                  "class", "payout"},
                 {}};
  table.rows.reserve(check.wins.size());
  for (const PrizeWin& win : check.wins) {
    const std::vector<int> shared = win.SharedNumbers();
    const DrawExtras extras = history.ExtrasOf(win.index);
    table.rows.push_back(
        {std::to_string(win.index), DrawDateField(history, win.index),
         std::to_string(shared.size()), NumbersField(shared),
         extras.HasDrawNumber() ? std::to_string(extras.drawNumber) : std::string(),
         extras.HasBonus() ? std::to_string(extras.bonus) : std::string(),
         extras.HasExtra() ? std::to_string(extras.extra) : std::string(),
         std::string(win.className), PayoutField(win.payoutCents)});
  }
  return table;
}

CsvTable PrizeSummaryTable(const PrizeCheck& check, int expectedPlaces) {
  CsvTable table{{"class", "seen", "expected"}, {}};
  table.rows.reserve(check.summary.size());
  for (const ClassSummary& row : check.summary) {
    table.rows.push_back({std::string(row.className), std::to_string(row.seen),
                          DecimalField(row.expected, expectedPlaces)});
  }
  return table;
}

}  // namespace lotto
