#pragma once
// The window title and menu resource of every screen state.

#include <array>
#include <string_view>

#include "data/selection_state.h"

namespace lotto {

struct ScreenInfo {
  ScreenStateId state;
  std::string_view title;
  std::string_view menuName;
};

inline constexpr std::array<ScreenInfo, 14> kScreens{{
    {ss_Main, "Varnholt 'Lotto 6/49' Analyzer", "menum"},
    {ss_Frequency, "Frequency Analyzer", "menu1"},
    {ss_Regression, "Regression Analyzer", "menu2"},
    {ss_Conjunction, "Conjunction Analyzer", "menu3"},
    {ss_Overdue, "'OVERDUE' Chart", "menu4"},
    {ss_ChartDate, "Frequency Chart - Select Date", "menu5"},
    {ss_Patterns, "Patterns", "menu6"},
    {ss_EntryDate, "Enter New or Change Old Data - Select Date", "menu7"},
    {ss_GraphDate, "Archives - Trend Graph Select Date", "menu8"},
    {ss_Skipping, "Skipping Habit Table", "menu9"},
    {ss_Random, "Random Numbers Generator", "menu0"},
    {ss_FrequencyChart, "Frequency Chart", "menu_1"},
    {ss_TrendGraph, "Trend Graph", "menu_2"},
    {ss_DataEntry, "Enter New Data", "menu_3"},
}};

constexpr const ScreenInfo& InfoOf(ScreenStateId state) { return kScreens[state]; }

// States 1 to 10 open over the main window; 11 to 13 over a date selection screen.
constexpr bool IsFirstLevelScreen(ScreenStateId state) {
  return state >= ss_Frequency && state <= ss_Random;
}
constexpr bool IsSecondLevelScreen(ScreenStateId state) { return state >= ss_FrequencyChart; }

}  // namespace lotto
