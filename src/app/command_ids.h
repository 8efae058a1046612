// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every push-button, menu and internal command id of the program.

namespace lotto {

enum CommandId : int {
  cm_About = 12,
  cm_PeriodFirst = 101,  // 101 to 106: Time Period menu, period 1 to 6
  cm_PeriodLast = 106,
  cm_HelpFrequency = 109,
  cm_HelpRegression = 110,
  cm_HelpConjunction = 111,
  cm_HelpOverdue = 112,
  cm_HelpFrequencyChart = 113,
  cm_HelpPatterns = 114,
  cm_HelpEnterData = 115,
  cm_HelpArchives = 116,
  cm_HelpSkipping = 117,
  cm_HelpRandom = 118,
  cm_Back100 = 301,
  cm_Back200 = 302,
  cm_Back500 = 303,
  cm_Back1000 = 304,
  cm_Forward100 = 401,
  cm_Forward200 = 402,
  cm_Forward500 = 403,
  cm_Forward1000 = 404,
  cm_GoToDate = 501,     // the date screens' "Go to Date..."
  cm_NumberFirst = 601,  // 601 to 649: Number to Test menu, number 1 to 49
  cm_NumberLast = 649,
  id_Period2Years = 717,
  id_Period1Year = 718,
  id_Period6Months = 719,
  id_Period3Months = 720,
  id_Period6Weeks = 721,
  id_FrequencyAnalyses = 1000,
  id_SaveNewData = 1000,  // the data entry screen's own button
  id_RegressionAnalyses = 1001,
  id_ConjunctionAnalyses = 1002,
  id_OverdueChart = 1003,
  id_FrequencyChart = 1004,
  id_Patterns = 1005,
  id_EnterData = 1006,
  id_ArchivesTrend = 1007,
  id_SkippingHabit = 1008,
  id_RandomGenerator = 1009,
  id_ExitProgram = 1010,
  id_Exit = 1013,
  id_NumberDown = 1015,
  id_NumberUp = 1016,
  id_ExitToDate = 1017,
  id_GenerateRandom = 1019,
  id_DateAction = 1020,
  id_OneDrawBack = 1021,
  id_OneDrawAhead = 1022,
  id_EightDrawsBack = 1023,
  id_EightDrawsAhead = 1024,
  id_FirstDraw = 1025,
  id_LastDraw = 1026,
  cm_HelpChartDate = 1131,
  cm_HelpChart = 1132,
  cm_HelpEntryDate = 1151,
  cm_HelpEntry = 1152,
  cm_HelpGraphDate = 1161,
  cm_HelpGraph = 1162,
  // The main window's "File" pop-up, carried out by the desktop layer. Ids from 2000 up belong
  // to such pop-ups, a hundred to each.
  cm_OpenDrawsFromFile = 2001,
  cm_ExportDraws = 2002,
  cm_UseBuiltinDraws = 2003,
  // The main window's "Statistics" pop-up.
  cm_CheckNumbers = 2101,
  cm_FairnessOfDraws = 2102,
  cm_HintsBeatChance = 2103,
  // The main window's "Tickets" pop-up.
  cm_MakeWheel = 2201,
  cm_CheckWheel = 2202,
  cm_RefreshCalendar = 11115,
  cm_RefreshPatterns = 11116,
  cm_RefreshSkipping = 11117,
  cm_EntryClick = 11118,
};

}  // namespace lotto
