// SPDX-License-Identifier: GPL-3.0-or-later
// The date selection screen on real Qt widgets: the framed day, the number boxes, the texts kept
// inside the frame, and no trace of earlier selections after many moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/screen_states.h"
#include "data/builtin_history.h"
#include "screens/dated/date_window.h"
#include "screens/screen_factory.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

// ---------------------------------------------------------------------------------------------
// On real Qt widgets

bool AnyPixelOf(const QImage& image, const Rect& area, Colour colour) {
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (PixelAt(image, x, y) == colour) return true;
    }
  }
  return false;
}

// The date half's right-hand frame along a text line: a text running over it would cover the
// magenta with its light grey background.
void ExpectFrameIntactAlong(const QImage& image, int top) {
  for (int y = top; y < top + 14; ++y) {
    SCOPED_TRACE("y = " + std::to_string(y));
    for (int x = 631; x <= 633; ++x) EXPECT_EQ(PixelAt(image, x, y), kMagenta);
  }
}

TEST(DateWindowOnScreen, ChartDateShowsTheLatestDrawFramed) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_FrequencyChart));
  EXPECT_EQ(program.Host().FrameWidget()->windowTitle(), "Frequency Chart - Select Date");
  const QImage image = program.Grab();
  SaveScreenshot(image, "chart_date");

  // The red frame of Wednesday the 26th, three pixels wide about (145, 235)-(174, 260).
  for (int x : {144, 145, 146, 173, 174, 175}) EXPECT_EQ(PixelAt(image, x, 247), kRed);
  for (int y : {234, 235, 236, 259, 260, 261}) EXPECT_EQ(PixelAt(image, 160, y), kRed);
  EXPECT_EQ(PixelAt(image, 148, 247), kLightGrey);
  EXPECT_TRUE(AnyPixelOf(image, {150, 240, 172, 254}, kBlack));  // the digits 26
  // The neighbouring Tuesday keeps a grey frame.
  EXPECT_EQ(PixelAt(image, 105, 247), kLightGrey);

  // The first number box: magenta frame, blue digits inside.
  EXPECT_EQ(PixelAt(image, 336, 176), kMagenta);
  EXPECT_EQ(PixelAt(image, 371, 176), kMagenta);
  EXPECT_EQ(PixelAt(image, 350, 158), kMagenta);
  EXPECT_TRUE(AnyPixelOf(image, {338, 160, 370, 193}, kBlue));
  EXPECT_FALSE(AnyPixelOf(image, {338, 160, 370, 166}, kBlue));  // above the text line

  // The padded date and the prompt stay inside the frame at x = 632.
  EXPECT_TRUE(AnyPixelOf(image, {320, 96, 630, 110}, kYellow));
  ExpectFrameIntactAlong(image, 96);
  ExpectFrameIntactAlong(image, 276);
  ExpectFrameIntactAlong(image, 60);
}

TEST(DateWindowOnScreen, PromptsAndDatesOfEveryVariantStayInsideTheFrame) {
  struct Shot {
    const char* name;
    int mainButton;
    std::vector<int> moves;
    const char* dateText;
  };
  const Shot shots[] = {
      {"entry_date_next_draw", id_EnterData, {id_OneDrawAhead}, "Saturday March  1, 1997"},
      {"graph_date", id_ArchivesTrend, {}, "Saturday November  5, 1983"},
      // One of the longest date texts: Wednesday, September 30, 1992 (index 556).
      {"chart_date_long_date",
       id_FrequencyChart,
       {cm_Back500, id_EightDrawsAhead, id_EightDrawsAhead, id_EightDrawsAhead, id_EightDrawsAhead,
        id_EightDrawsAhead},
       "Wednesday September 30, 1992"},
  };
  for (const Shot& shot : shots) {
    SCOPED_TRACE(shot.name);
    QtApp program(BuiltinHistory());
    ASSERT_TRUE(program.Press(shot.mainButton));
    for (int move : shot.moves) {
      ASSERT_TRUE(program.Press(move) || program.ChooseMenu(move));
    }
    EXPECT_EQ(program.Selection().SelectedDateText, shot.dateText);
    const QImage image = program.Grab();
    SaveScreenshot(image, shot.name);
    ExpectFrameIntactAlong(image, 96);
    ExpectFrameIntactAlong(image, 276);
    // The prompt's text lies to the right of the date half's left frame.
    for (int y = 276; y < 290; ++y) EXPECT_EQ(PixelAt(image, 313, y), kMagenta);
  }
}

// A calendar reached through many moves looks exactly like one painted in a single step: no
// longer text, frame or day of an earlier month shows through.
TEST(DateWindowOnScreen, MovesLeaveNoTraceOfEarlierSelections) {
  QImage direct;
  {
    QtApp program(BuiltinHistory());
    ASSERT_TRUE(program.Press(id_ArchivesTrend));
    ASSERT_TRUE(program.ChooseMenu(cm_Forward100));
    ASSERT_TRUE(program.Press(id_OneDrawAhead));
    EXPECT_EQ(program.Selection().SelectedDrawIndex, 101);
    direct = program.Grab();
  }
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_FrequencyChart));
  for (int menu : {cm_Back500, cm_Back200, cm_Back200}) ASSERT_TRUE(program.ChooseMenu(menu));
  for (int button :
       {id_OneDrawAhead, id_EightDrawsBack, id_EightDrawsBack, id_OneDrawAhead, id_OneDrawBack}) {
    ASSERT_TRUE(program.Press(button));
  }
  EXPECT_EQ(program.Selection().SelectedDrawIndex, 101);
  const QImage travelled = program.Grab();
  // Everything but the prompt line, which differs between the chart and the graph.
  for (const Rect& area : {Rect{0, 0, 638, 270}, Rect{0, 270, 313, 295}, Rect{0, 295, 638, 440}}) {
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x) {
        if (PixelAt(direct, x, y) != PixelAt(travelled, x, y)) {
          ADD_FAILURE() << "pixel " << x << ", " << y << " differs";
          return;
        }
      }
    }
  }
}

}  // namespace
}  // namespace lotto::test
