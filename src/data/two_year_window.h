// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The working copy of the latest 208 draws, oldest first (rows 1 to 208), and the next draw's
// row 209 of six zeros. Built from the ring of a history; screens read it, never write it.

#include <array>

#include "data/draw.h"
#include "data/draw_history.h"

namespace lotto {

constexpr int kLatestRow = 208;
constexpr int kNextDrawRow = 209;

struct TwoYearWindow {
  std::array<Draw, kNextDrawRow + 1> rows{};  // index 0 unused

  const Draw& Row(int row) const { return rows[static_cast<std::size_t>(row)]; }
};

TwoYearWindow BuildTwoYearWindow(const DrawHistory& history);

// The analysis periods 1 to 6, indexed by period (index 0 unused). Period k of 1 to 5 covers
// rows PeriodStart[k] to 208; period 6 is the whole archive and starts past the window.
inline constexpr std::array<int, 7> PeriodStart{0, 1, 105, 157, 183, 197, 209};
inline constexpr std::array<int, 7> PeriodLength{0, 208, 104, 52, 26, 12, 0};
inline constexpr std::array<int, 7> PeriodHalfLength{0, 104, 52, 26, 13, 6, 0};

constexpr int kFirstPeriod = 1;
constexpr int kLastWindowPeriod = 5;
constexpr int kWholeHistoryPeriod = 6;

}  // namespace lotto
