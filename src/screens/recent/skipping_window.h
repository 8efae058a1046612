// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Skipping Habit Table: for the tested number and the selected period, how many draws the
// number skipped between one appearance and the next, as a table of 10 by 10 cells. Cell (r, c)
// counts the gaps of exactly 10r + c draws for gaps 0 to 98; the last cell counts every gap of
// 99 draws or more. Gaps are measured over the whole archive, so the gap before an appearance
// early in the period may reach back before the period.

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "app/main_window.h"
#include "data/civil_date.h"
#include "data/draw.h"

namespace lotto {

inline constexpr int kGapCells = 100;
// The last cell holds this gap and every longer one.
inline constexpr int kOpenEndedGap = 99;
// The draw count that stands for the whole history.
inline constexpr int kWholeHistory = 1;
inline constexpr int kSkippingPeriods = 6;

// Counters wide enough for any history: a long one outgrows 16 bits.
struct SkippingCounts {
  std::array<int, kGapCells> GapCounts{};
};

// The gaps of testedNumber in the archive up to lastArchiveIndex. An appearance counts the
// draws strictly between it and the previous appearance (for the first one, the draws before
// it) when it lies in the latest periodSize draws. periodSize kWholeHistory, or one that reaches
// back to the first draw, counts from index 1: an appearance in the first draw has no gap before
// it. The open gap after the last appearance counts in every period unless the latest draw holds
// the number. An index past the end of the archive is taken as its last draw.
SkippingCounts CountGaps(std::span<const Draw> archive, int testedNumber, int periodSize,
                         int lastArchiveIndex);

// The draw count passed to CountGaps for SelectedPeriod 1 to 6 (kWholeHistory for 6), and the
// caption the table shows for it, with the spaces that wipe the caption it replaces. A period
// outside 1 to 6 is read as the nearest of them.
int PeriodSizeOf(int period);
// The whole history's caption ends in the date of its first draw, "November 5, 1983".
std::string PeriodCaptionOf(int period, const CivilDate& firstDate);

// The tested number as four characters: " 7  ", "17  ".
std::string TestedNumberText(int testedNumber);

class TSkippingWindow : public TMainWindow {
 public:
  TSkippingWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title);
  void Paint(Canvas& canvas) override;
  bool OwnCommand(int id) override;
  // The period, the tested number and the hundred cells of the table, row by row.
  AccessibleFigures Figures() const override;

 private:
  // Recounts the gaps and draws the counts, the tested number and the period caption.
  void RefreshSkipping(Canvas& canvas);
};

}  // namespace lotto
