// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The selection that the screens share for the whole run: which screen is open, the tested
// number, the period, the selected draw, the random set and the last click. One object, owned
// by the application and passed by reference; never saved.

#include <array>
#include <string>

namespace lotto {

enum ScreenStateId : int {
  ss_Main = 0,
  ss_Frequency = 1,
  ss_Regression = 2,
  ss_Conjunction = 3,
  ss_Overdue = 4,
  ss_ChartDate = 5,
  ss_Patterns = 6,
  ss_EntryDate = 7,
  ss_GraphDate = 8,
  ss_Skipping = 9,
  ss_Random = 10,
  ss_FrequencyChart = 11,
  ss_TrendGraph = 12,
  ss_DataEntry = 13,
};

using RandomNumbers = std::array<int, 6>;

// SelectionState::ClickY when no chart click is waiting.
inline constexpr int kNoClickWaiting = -1;

struct SelectionState {
  ScreenStateId ScreenState = ss_Main;
  int TestedNumber = 1;
  int SelectedPeriod = 0;
  int SelectedDrawIndex = 0;
  int SelectedWindowRow = 0;
  RandomNumbers RandomSet{};
  // A click on a chart that waits for the screen's next drawing to become the tested number
  // (Conjunction, Patterns), or the data entry screen's click; ClickY kNoClickWaiting: none.
  int ClickX = 0;
  int ClickY = kNoClickWaiting;
  // Left by the date selection screen for the screens it opens.
  std::string SelectedDateText;
  std::string ChartEndText;
};

// Six different numbers 1 to 49 in the order drawn, from a generator seeded by the clock at a
// resolution fine enough that two sets made in one second differ.
void GenerateRandomSet(RandomNumbers& set);

}  // namespace lotto
