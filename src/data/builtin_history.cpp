// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/builtin_history.h"

#include <array>

namespace lotto {
namespace {

constexpr std::array<Draw, kBuiltinBlockRows> kBlock{{
#include "data/builtin_history_block.inc"
}};

}  // namespace

std::span<const Draw> BuiltinHistoryBlock() { return kBlock; }

DrawHistory BuiltinHistory() { return DrawHistory::FromBlock(kBlock); }

bool IsBuiltinHistory(const DrawHistory& history) {
  if (history.TotalDraws() != kBuiltinTotalDraws || history.KeepsBonus() ||
      history.KeepsExtraDigit() || !history.Payouts().empty() || !history.Game().empty()) {
    return false;
  }
  const DrawHistory builtin = BuiltinHistory();
  if (history.Archive() != builtin.Archive()) return false;
  for (int i = 0; i < builtin.TotalDraws(); ++i) {
    if (history.DayOf(i) != builtin.DayOf(i) || !history.ExtrasOf(i).Empty()) return false;
  }
  return true;
}

}  // namespace lotto
