// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one state object of a run: the history, the two-year window built from it, and the
// selection the screens share. Owned by the application and passed by reference.

#include "data/draw_history.h"
#include "data/selection_state.h"
#include "data/two_year_window.h"

namespace lotto {

struct AnalyzerState {
  DrawHistory history;
  TwoYearWindow twoYearWindow;
  SelectionState selection;

  int TotalDraws() const { return history.TotalDraws(); }
  int LastArchiveIndex() const { return history.TotalDraws() - 1; }
};

}  // namespace lotto
