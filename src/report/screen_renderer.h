// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws one screen of the real program and hands back its client area. The program runs on
// real Qt widgets (the offscreen platform when there is no display) and is driven as a user
// would drive it: the main window's button opens the screen, the period buttons, the
// "Number to Test" menu, clicks on the chart and the date screens' navigation set the
// selection, and the date screens' main button opens the chart, the trend graph or the entry.
// Needs a QApplication.

#include <QImage>
#include <optional>
#include <variant>

#include "data/draw_history.h"
#include "report/report_options.h"

namespace lotto {

struct RenderRequest {
  ScreenStateId screen = ss_Main;
  std::optional<int> number;  // the tested number, 1 to 49
  std::optional<int> period;  // the selected period
  std::optional<int> index;   // the selected draw of the date screens
  bool wholeWindow = false;   // the menu bar and push buttons too, not only the client area
};

// The 638 x 440 client area as the program draws it (or the whole window), or why the screen could
// not be reached.
std::variant<QImage, ReportError> RenderScreenImage(const DrawHistory& history,
                                                    const RenderRequest& request);

}  // namespace lotto
