// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/screen_factory.h"

#include "screens/dated/data_entry_window.h"
#include "screens/dated/date_window.h"
#include "screens/dated/frequency_chart_window.h"
#include "screens/dated/trend_graph_window.h"
#include "screens/recent/conjunction_window.h"
#include "screens/recent/frequency_window.h"
#include "screens/recent/overdue_window.h"
#include "screens/recent/patterns_window.h"
#include "screens/recent/random_window.h"
#include "screens/recent/regression_window.h"
#include "screens/recent/skipping_window.h"

namespace lotto {

std::unique_ptr<TMainWindow> MakeScreen(ScreenStateId state, TAnalyzerApp& app, TMainWindow& owner,
                                        const std::string& title) {
  switch (state) {
    case ss_Main:
      return nullptr;
    case ss_Frequency:
      return std::make_unique<TFrequencyWindow>(app, owner, title);
    case ss_Regression:
      return std::make_unique<TRegressionWindow>(app, owner, title);
    case ss_Conjunction:
      return std::make_unique<TConjunctionWindow>(app, owner, title);
    case ss_Overdue:
      return std::make_unique<TOverdueWindow>(app, owner, title);
    case ss_ChartDate:
      return std::make_unique<TChartDateWindow>(app, owner, title);
    case ss_Patterns:
      return std::make_unique<TPatternsWindow>(app, owner, title);
    case ss_EntryDate:
      return std::make_unique<TEntryDateWindow>(app, owner, title);
    case ss_GraphDate:
      return std::make_unique<TGraphDateWindow>(app, owner, title);
    case ss_Skipping:
      return std::make_unique<TSkippingWindow>(app, owner, title);
    case ss_Random:
      return std::make_unique<TRandomWindow>(app, owner, title);
    case ss_FrequencyChart:
      return std::make_unique<TFrequencyChartWindow>(app, owner, title);
    case ss_TrendGraph:
      return std::make_unique<TTrendGraphWindow>(app, owner, title);
    case ss_DataEntry:
      return std::make_unique<TDataEntryWindow>(app, owner, title);
  }
  return nullptr;
}

}  // namespace lotto
