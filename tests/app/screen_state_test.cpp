// SPDX-License-Identifier: GPL-3.0-or-later
// The screen state machine and the menu graying, on the headless host.
#include <gtest/gtest.h>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

constexpr int kMainMenuItems[] = {
    cm_OpenDrawsFromFile, cm_ExportDraws,     cm_UseBuiltinDraws, cm_CheckNumbers,
    cm_FairnessOfDraws,   cm_HintsBeatChance, cm_About,           cm_HelpFrequency,
    cm_HelpRegression,    cm_HelpConjunction, cm_HelpOverdue,     cm_HelpFrequencyChart,
    cm_HelpPatterns,      cm_HelpEnterData,   cm_HelpArchives,    cm_HelpSkipping,
    cm_HelpRandom};

void ExpectMainMenu(TAnalyzerApp& app, bool enabled) {
  for (int id : kMainMenuItems) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(app.MainWindow().GetMenu().HasItem(id));
    EXPECT_EQ(app.MainWindow().GetMenu().IsEnabled(id), enabled);
  }
}

TEST(ScreenState, StartUpShowsTheMainWindow) {
  HeadlessApp fixture(BuiltinHistory());
  TAnalyzerApp& app = *fixture.app;
  EXPECT_EQ(fixture.Selection().ScreenState, ss_Main);
  EXPECT_EQ(fixture.Selection().TestedNumber, 1);
  EXPECT_EQ(app.State().TotalDraws(), 1017);
  EXPECT_EQ(fixture.host.Top(), &app.MainWindow());
  EXPECT_EQ(app.MainWindow().Title(), "Varnholt 'Lotto 6/49' Analyzer");
  EXPECT_EQ(app.MainWindow().Buttons().size(), 11u);
  ExpectMainMenu(app, true);

  const RecordingCanvas picture = fixture.host.PaintTop();
  ASSERT_EQ(picture.Ops().size(), 1u);
  EXPECT_EQ(picture.Ops()[0].kind, DrawOp::Kind::Blit);
  EXPECT_EQ(picture.Ops()[0].x1, 209);
  EXPECT_EQ(picture.Ops()[0].y1, 40);
  EXPECT_EQ(picture.Ops()[0].imageWidth, 221);
  EXPECT_EQ(picture.Ops()[0].imageHeight, 150);
}

TEST(ScreenState, FrequencyAnalyzerOpensGraysTheMainMenuAndExits) {
  HeadlessApp fixture(BuiltinHistory());
  TAnalyzerApp& app = *fixture.app;
  fixture.Command(id_FrequencyAnalyses);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_Frequency);
  EXPECT_EQ(fixture.Selection().SelectedPeriod, 1);
  EXPECT_EQ(app.TopWindow().Title(), "Frequency Analyzer");
  EXPECT_EQ(fixture.host.Top(), &app.TopWindow());
  ExpectMainMenu(app, false);

  fixture.Command(id_Exit);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_Main);
  EXPECT_EQ(fixture.host.Top(), &app.MainWindow());
  ExpectMainMenu(app, true);
}

TEST(ScreenState, MainWindowButtonsAreIgnoredWhileAScreenIsOpen) {
  HeadlessApp fixture(BuiltinHistory());
  fixture.Command(id_FrequencyAnalyses);
  TMainWindow* screen = &fixture.app->TopWindow();
  for (int id = id_FrequencyAnalyses; id <= id_ExitProgram; ++id) {
    SCOPED_TRACE(id);
    fixture.Command(id);
    EXPECT_EQ(&fixture.app->TopWindow(), screen);
    EXPECT_EQ(fixture.Selection().ScreenState, ss_Frequency);
  }
  EXPECT_FALSE(fixture.host.quitRequested);
}

TEST(ScreenState, ExitProgramEndsTheProgramFromTheMainWindowOnly) {
  HeadlessApp fixture(BuiltinHistory());
  fixture.Command(id_ExitProgram);
  EXPECT_TRUE(fixture.host.quitRequested);
  EXPECT_FALSE(fixture.app->Running());
}

TEST(ScreenState, ClosingTheFrameLeavesAScreenAndEndsTheProgramOnlyOnTheMainWindow) {
  HeadlessApp fixture(BuiltinHistory());
  fixture.Command(id_FrequencyAnalyses);
  fixture.app->CloseRequested();
  EXPECT_FALSE(fixture.host.quitRequested);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_Main);
  EXPECT_EQ(fixture.host.Top(), &fixture.app->MainWindow());
  fixture.app->EscapePressed();
  EXPECT_FALSE(fixture.host.quitRequested);
  fixture.app->CloseRequested();
  EXPECT_TRUE(fixture.host.quitRequested);
}

TEST(ScreenState, CommandsOutsideTheirStateAreIgnored) {
  HeadlessApp fixture(BuiltinHistory());
  // Exit and the date screen's main button have no meaning on the main window.
  fixture.Command(id_Exit);
  fixture.Command(id_ExitToDate);
  fixture.Command(id_DateAction);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_Main);
  EXPECT_EQ(fixture.host.Top(), &fixture.app->MainWindow());
  EXPECT_FALSE(fixture.host.quitRequested);
}

TEST(ScreenState, TheMainWindowIsShownAgainAsItWas) {
  HeadlessApp fixture(BuiltinHistory());
  fixture.host.PaintTop();
  fixture.Command(id_FrequencyAnalyses);
  fixture.Command(id_Exit);
  // Uncovered, the main window keeps its picture: nothing needs painting again.
  EXPECT_FALSE(fixture.host.PaintPending(fixture.app->MainWindow()));
}

}  // namespace
}  // namespace lotto::test
