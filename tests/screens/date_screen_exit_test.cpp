// SPDX-License-Identifier: GPL-3.0-or-later
// The chart and the trend graph opened from their date screens, and their Exit: back on the date
// screen with the same draw, its menu whole again, its picture painted, and the selection made
// meanwhile kept for the other screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/screen_registry.h"
#include "data/builtin_history.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

TEST(DateScreenExit, ReturnsToTheDateScreenAsItWas) {
  struct Row {
    ScreenStateId opened;
    int move;          // the date screen's move before opening
    int drawIndex;     // the draw selected by it
    int whileOpen;     // a command given while the screen is up
    int testedNumber;  // TestedNumber afterwards
    const char* prompt;
  };
  const Row rows[] = {
      // The date screen's moves do nothing while the chart is up.
      {ss_FrequencyChart, cm_Back500, 516, id_OneDrawBack, 1,
       "Select End-Date for the Chart using Calendar"},
      // The number tested on the graph stays for the other screens.
      {ss_TrendGraph, cm_Forward500, 500, id_NumberUp, 2,
       "Select Start-Date for the Graph using Calendar"},
  };
  for (const Row& row : rows) {
    const ScreenRow& opened = ScreenOf(row.opened);
    const ScreenRow& dateRow = ScreenOf(opened.openedFrom);
    SCOPED_TRACE(std::string(opened.title));
    HeadlessApp fixture(BuiltinHistory());
    fixture.Command(dateRow.mainButton);
    fixture.Command(row.move);
    fixture.host.PaintTop();
    TMainWindow& dateScreen = fixture.app->TopWindow();
    ASSERT_EQ(fixture.Selection().SelectedDrawIndex, row.drawIndex);
    const std::vector<int> grayed{dateRow.help.command, cm_Back100,    cm_Back200,
                                  cm_Back500,           cm_Back1000,   cm_Forward100,
                                  cm_Forward200,        cm_Forward500, cm_Forward1000};

    fixture.Command(id_DateAction);
    ASSERT_EQ(fixture.Selection().ScreenState, row.opened);
    for (int id : grayed) EXPECT_FALSE(dateScreen.GetMenu().IsEnabled(id)) << id;
    fixture.Command(row.whileOpen);
    EXPECT_EQ(fixture.Selection().SelectedDrawIndex, row.drawIndex);

    fixture.Command(id_ExitToDate);
    EXPECT_EQ(fixture.Selection().ScreenState, dateRow.state);
    EXPECT_EQ(&fixture.app->TopWindow(), &dateScreen);
    EXPECT_EQ(fixture.Selection().SelectedDrawIndex, row.drawIndex);
    EXPECT_EQ(fixture.Selection().TestedNumber, row.testedNumber);
    for (int id : grayed) EXPECT_TRUE(dateScreen.GetMenu().IsEnabled(id)) << id;
    const RecordingCanvas again = fixture.host.PaintTop();
    EXPECT_NE(again.FindText(row.prompt), nullptr);
  }
}

}  // namespace
}  // namespace lotto::test
