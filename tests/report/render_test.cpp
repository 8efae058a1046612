// SPDX-License-Identifier: GPL-3.0-or-later
// render: each screen of the real program on Qt widgets, reached as a user reaches it; the
// picture is the one a user sees after the same clicks.
#include <gtest/gtest.h>

#include <variant>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "data/two_year_window.h"
#include "platform/colour.h"
#include "report/screen_renderer.h"
#include "screens/recent/patterns_window.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

QImage Render(const RenderRequest& request) {
  auto rendered = RenderScreenImage(BuiltinHistory(), request);
  if (auto* error = std::get_if<ReportError>(&rendered)) {
    ADD_FAILURE() << error->message;
    return {};
  }
  return std::get<QImage>(rendered);
}

bool AnyPixelOf(const QImage& image, int left, int top, int right, int bottom, Colour colour) {
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (PixelAt(image, x, y) == colour) return true;
    }
  }
  return false;
}

TEST(RenderScreen, EveryScreenHasAPictureOfItsOwn) {
  std::vector<QImage> images;
  for (ScreenStateId screen : AllRenderScreens()) {
    SCOPED_TRACE(std::string(RenderScreenName(screen)));
    const QImage image = Render({screen, {}, {}, {}});
    ASSERT_EQ(image.size(), QSize(638, 440));
    for (const QImage& other : images) EXPECT_NE(image, other);
    images.push_back(image);
  }
}

// The same clicks by hand: a push button, or else a menu item, of the top window.
TEST(RenderScreen, ThePictureAUserSeesAfterTheSameClicks) {
  struct Row {
    const char* name;
    RenderRequest request;
    std::vector<int> clicks;
  };
  const Row rows[] = {
      {"frequency, 6 weeks", {ss_Frequency, {}, 5, {}}, {id_FrequencyAnalyses, 721}},
      {"regression of 17", {ss_Regression, 17, {}, {}}, {id_RegressionAnalyses, 617}},
      {"skipping of 7 since the first draw", {ss_Skipping, 7, 6, {}}, {id_SkippingHabit, 607, 106}},
      {"chart to draw 101",
       {ss_FrequencyChart, {}, {}, 101},
       {id_FrequencyChart, cm_Back500, cm_Back200, cm_Back200, id_EightDrawsBack, id_OneDrawBack,
        id_OneDrawBack, id_OneDrawBack, id_OneDrawBack, id_OneDrawBack, id_OneDrawBack,
        id_OneDrawBack, id_DateAction}},
      {"trend of 5 from draw 600",
       {ss_TrendGraph, 5, {}, 600},
       {id_ArchivesTrend, cm_Forward500, cm_Forward100, id_DateAction, 605}},
      {"graph date of the first draw", {ss_GraphDate, {}, {}, 0}, {id_ArchivesTrend}},
      {"entry of the next draw",
       {ss_DataEntry, {}, {}, 1017},
       {id_EnterData, id_OneDrawAhead, id_DateAction}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QImage byHand;
    {
      QtApp program(BuiltinHistory());
      for (int click : row.clicks) ASSERT_TRUE(program.Press(click) || program.ChooseMenu(click));
      byHand = program.Grab();
    }
    EXPECT_EQ(Render(row.request), byHand);
  }
}

// The number picked by a click on the chart shows in yellow: its label on the Conjunction
// Analyzer, its marks on Patterns.
TEST(RenderScreen, ClickedNumbersShowInYellow) {
  const QImage conjunction = Render({ss_Conjunction, 20, 3, {}});
  EXPECT_TRUE(AnyPixelOf(conjunction, 12 * 20 + 35, 363, 12 * 20 + 45, 390, kYellow));
  EXPECT_FALSE(AnyPixelOf(conjunction, 12 * 21 + 35, 363, 12 * 21 + 45, 390, kYellow));

  const QImage patterns = Render({ss_Patterns, 9, {}, {}});
  const TwoYearWindow window = BuildTwoYearWindow(BuiltinHistory());
  int drawn = 0, missed = 0;
  for (int column = 1; column <= kLatestRow; ++column) {
    const Colour mark = PixelAt(patterns, PatternColumnX(column), PatternMarkTop(9) + 2);
    if (DrawContains(window.Row(column), 9)) {
      EXPECT_EQ(mark, kYellow) << column;
      ++drawn;
    } else {
      EXPECT_NE(mark, kYellow) << column;
      ++missed;
    }
  }
  EXPECT_GT(drawn, 0);
  EXPECT_GT(missed, 0);
}

}  // namespace
}  // namespace lotto::test

namespace lotto::test {
namespace {

// The whole window holds the client area below the menu bar, with the push buttons over it.
TEST(RenderScreen, TheWholeWindowShowsTheMenuBarAndTheButtons) {
  const QImage client = Render({ss_Frequency, {}, 5, {}});
  const QImage window = Render({ss_Frequency, {}, 5, {}, true});
  ASSERT_EQ(window.width(), client.width());
  const int menuHeight = window.height() - client.height();
  ASSERT_GT(menuHeight, 10);
  // The chart is the same below the menu bar, down to the buttons' row.
  for (int y = 0; y < 395; y += 7) {
    for (int x = 0; x < client.width(); x += 5) {
      ASSERT_EQ(PixelAt(window, x, y + menuHeight), PixelAt(client, x, y)) << x << "," << y;
    }
  }
  // A push button covers the light grey of the client area under it.
  bool differs = false;
  for (int x = 20; x < 100 && !differs; ++x) {
    differs = PixelAt(window, x, 415 + menuHeight) != PixelAt(client, x, 415);
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace lotto::test
