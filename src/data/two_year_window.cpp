// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/two_year_window.h"

namespace lotto {

TwoYearWindow BuildTwoYearWindow(const DrawHistory& history) {
  TwoYearWindow window;
  int ringRow = history.RingPosition();
  for (int row = 1; row <= kLatestRow; ++row) {
    ringRow = ringRow == kRingSize ? 1 : ringRow + 1;
    window.rows[row] = history.RingRow(ringRow);
  }
  window.rows[kNextDrawRow] = Draw{};
  return window;
}

}  // namespace lotto
