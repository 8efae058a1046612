// SPDX-License-Identifier: GPL-3.0-or-later
// The Regression Analyzer: its fits against values worked out by hand on a small fixture
// window, the texts exactly as drawn, the trend lines, the number commands that repaint it, and
// headless (the screen on real Qt widgets: tests/screens_qt).
#include "screens/recent/regression_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "support/drawing_expectations.h"
#include "support/fixtures.h"
#include "support/regression_looks.h"

namespace lotto::test {
namespace {

// The fixture: every draw holds 30 to 35 but for these.
//   7  drawn once, in the latest draw (row 208)
//   9  drawn once, in the oldest draw (row 1)
//   20 drawn in every draw of the past 6 weeks (rows 197 to 208) and never before
//   40 drawn in the first three draws of the past 6 weeks (rows 197 to 199) only
//   1  never drawn
std::vector<Draw> FixtureDraws() {
  std::vector<Draw> draws(kLatestRow, Draw{30, 31, 32, 33, 34, 35});
  draws[0] = Draw{9, 30, 31, 32, 33, 34};
  for (int row = 197; row <= 208; ++row) draws[row - 1] = Draw{20, 30, 31, 32, 33, 34};
  for (int row = 197; row <= 199; ++row) draws[row - 1] = Draw{20, 30, 31, 32, 33, 40};
  draws[207] = Draw{7, 20, 30, 31, 32, 33};
  return draws;
}

TwoYearWindow FixtureWindow() { return BuildTwoYearWindow(HistoryOf(FixtureDraws())); }

// A number drawn once in the latest draw of n draws gives, by hand: slope 6 / (n (n + 1)),
// intercept -2 / n, r squared 3 / (n + 1), frequency 1 / n. Drawn in draws k0..n of n:
// Sxy = sum of (k - (n + 1) / 2) over those draws.
struct FitCase {
  const char* name;
  int number, period;
  double slope, intercept;
  std::optional<double> correlation;
  double frequencyPercent;
  const char* cor;
  const char* det;
  const char* reg;
  const char* freq;
  std::optional<TrendLine> line;  // left out where the fit sits on a truncation boundary
};

const FitCase kFitCases[] = {
    {"once, latest, 208 draws", 7, 1, 6.0 / (208 * 209), -2.0 / 208, std::sqrt(3.0 / 209),
     100.0 / 208, "  0.1198", "{ 1.435%}", "   0.14", " 0.48%", TrendLine{9, 304, 629, 297}},
    {"once, latest, 104 draws", 7, 2, 6.0 / (104 * 105), -2.0 / 104, std::sqrt(3.0 / 105),
     100.0 / 104, "  0.1690", "{ 2.857%}", "   0.55", " 0.96%", TrendLine{321, 278, 629, 263}},
    {"once, latest, 52 draws", 7, 3, 6.0 / (52 * 53), -2.0 / 52, std::sqrt(3.0 / 53), 100.0 / 52,
     "  0.2379", "{ 5.660%}", "   2.18", " 1.92%", TrendLine{477, 259, 629, 229}},
    {"once, latest, 26 draws", 7, 4, 6.0 / (26 * 27), -2.0 / 26, std::sqrt(3.0 / 27), 100.0 / 26,
     "  0.3333", "{11.111%}", "   8.55", " 3.85%", TrendLine{555, 254, 629, 195}},
    // The line starts at -1/6 times 270, right on -45: its truncation is left to the doubles.
    {"once, latest, 12 draws", 7, 5, 6.0 / (12 * 13), -2.0 / 12, std::sqrt(3.0 / 13), 100.0 / 12,
     "  0.4804", "{23.077%}", "  38.46", " 8.33%", std::nullopt},
    {"once, oldest, 208 draws", 9, 1, -6.0 / (208 * 209), 4.0 / 208, -std::sqrt(3.0 / 209),
     100.0 / 208, " -0.1198", "{ 1.435%}", "  -0.14", " 0.48%", TrendLine{9, 290, 629, 297}},
    {"not drawn in the period", 9, 2, 0.0, 0.0, std::nullopt, 0.0, "  --.---", "{--.---%}",
     "   0.00", " 0.00%", TrendLine{321, 263, 629, 263}},
    {"never drawn, 208 draws", 1, 1, 0.0, 0.0, std::nullopt, 0.0, "  --.---", "{--.---%}",
     "   0.00", " 0.00%", TrendLine{9, 297, 629, 297}},
    {"never drawn, 12 draws", 1, 5, 0.0, 0.0, std::nullopt, 0.0, "  --.---", "{--.---%}", "   0.00",
     " 0.00%", TrendLine{597, 161, 629, 161}},
    // 100.00% is seven characters: the field of six drops the percent sign.
    {"drawn in every draw", 20, 5, 0.0, 1.0, std::nullopt, 100.0, "  --.---", "{--.---%}",
     "   0.00", "100.00", TrendLine{597, 161, 629, 161}},
    // Draws 15 to 26 of 26: Sxy = 246 - 12 * 13.5 = 84, Sxx = 1462.5, Syy = 26 p (1 - p).
    // The line would start 402 pixels below its baseline, at y 597: it is cut where it leaves
    // the band of the marks at y 364 and keeps its tilt, 169 / 402 of its 74 pixels wide.
    {"the later half of 26 draws", 20, 4, 84.0 / 1462.5, 12.0 / 26 - 84.0 / 1462.5 * 13.5,
     84.0 / std::sqrt(1462.5 * 26 * (12.0 / 26) * (14.0 / 26)), 1200.0 / 26, "  0.8641",
     "{74.667%}", "  57.44", "46.15%", TrendLine{598, 364, 629, 195}},
    // Draws 1 to 3 of 12: Sxy = -13.5, Sxx = 143. The line would start 305 pixels above its
    // baseline, over the texts: it is cut at y 96, 65 / 305 of its 32 pixels wide.
    {"the first three of 12 draws", 40, 5, -13.5 / 143, 0.25 + 13.5 / 143 * 6.5,
     -13.5 / std::sqrt(143 * 2.25), 25.0, " -0.7526", "{56.643%}", " -94.41", "25.00%",
     TrendLine{622, 96, 629, 161}},
};

TEST(RegressionFigures, FitsWorkedOutByHand) {
  const TwoYearWindow window = FixtureWindow();
  for (const FitCase& c : kFitCases) {
    SCOPED_TRACE(c.name);
    const RegressionFit fit = ComputeRegressionFigures(window, c.number).Fits[c.period];
    const int n = PeriodLength[c.period];
    EXPECT_EQ(fit.Length, n);
    EXPECT_EQ(fit.FirstRow, PeriodStart[c.period]);
    EXPECT_DOUBLE_EQ(fit.MeanX, (n + 1) / 2.0);
    EXPECT_DOUBLE_EQ(fit.Sxx, n * (n * n - 1.0) / 12);
    EXPECT_DOUBLE_EQ(fit.SdX, std::sqrt((n * n - 1.0) / 12));
    EXPECT_NEAR(fit.Slope, c.slope, 1e-12);
    EXPECT_NEAR(fit.Intercept, c.intercept, 1e-12);
    EXPECT_NEAR(fit.Covariance, c.slope * fit.Sxx / n, 1e-12);
    EXPECT_NEAR(fit.EndValue - fit.StartValue, c.slope * n, 1e-12);
    EXPECT_NEAR(fit.FrequencyPercent, c.frequencyPercent, 1e-12);
    ASSERT_EQ(fit.Correlation.has_value(), c.correlation.has_value());
    ASSERT_EQ(fit.DeterminationPercent.has_value(), c.correlation.has_value());
    if (c.correlation) {
      EXPECT_NEAR(*fit.Correlation, *c.correlation, 1e-12);
      EXPECT_NEAR(*fit.DeterminationPercent, *c.correlation * *c.correlation * 100, 1e-10);
    } else {
      EXPECT_EQ(fit.SdY, 0.0);
    }
    ASSERT_TRUE(fit.Factor.has_value());
    EXPECT_NEAR(*fit.Factor, c.slope * 1000, 1e-9);
    EXPECT_EQ(fit.Texts.Cor, c.cor);
    EXPECT_EQ(fit.Texts.Det, c.det);
    EXPECT_EQ(fit.Texts.Reg, c.reg);
    EXPECT_EQ(fit.Texts.Freq, c.freq);
    if (c.line) {
      const TrendLine line = TrendLineOf(fit);
      EXPECT_EQ(line.x1, c.line->x1);
      EXPECT_EQ(line.y1, c.line->y1);
      EXPECT_EQ(line.x2, c.line->x2);
      EXPECT_EQ(line.y2, c.line->y2);
    }
  }
}

TEST(RegressionFigures, DrawnRowsOfTheWindow) {
  const RegressionFigures seven = ComputeRegressionFigures(FixtureWindow(), 7);
  EXPECT_EQ(seven.TestedNumber, 7);
  EXPECT_EQ(std::count(seven.Drawn.begin(), seven.Drawn.end(), 1), 1);
  EXPECT_EQ(seven.Drawn[208], 1);
  const RegressionFigures twenty = ComputeRegressionFigures(FixtureWindow(), 20);
  EXPECT_EQ(std::count(twenty.Drawn.begin(), twenty.Drawn.end(), 1), 12);
  EXPECT_EQ(twenty.Drawn[196], 0);
  EXPECT_EQ(twenty.Drawn[197], 1);
  // A number outside 1 to 49 is simply never drawn.
  const RegressionFigures none = ComputeRegressionFigures(FixtureWindow(), 0);
  EXPECT_EQ(std::count(none.Drawn.begin(), none.Drawn.end(), 1), 0);
  EXPECT_EQ(none.Fits[1].Texts.Cor, "  --.---");
}

// On the whole built-in history every fit stays within its fields and every line within the
// band of the marks.
TEST(RegressionFigures, EveryNumberOfTheBuiltInHistoryFitsItsFields) {
  const TwoYearWindow window = BuildTwoYearWindow(BuiltinHistory());
  for (int number = 1; number <= 49; ++number) {
    const RegressionFigures figures = ComputeRegressionFigures(window, number);
    for (int period = 1; period <= 5; ++period) {
      SCOPED_TRACE(testing::Message() << number << " in period " << period);
      const RegressionFit& fit = figures.Fits[period];
      ASSERT_TRUE(fit.Factor.has_value());
      if (fit.Correlation) {
        EXPECT_LE(std::fabs(*fit.Correlation), 1.0);
      } else {
        EXPECT_TRUE(fit.FrequencyPercent == 0.0 || fit.FrequencyPercent == 100.0);
      }
      EXPECT_EQ(fit.Texts.Reg.front(), ' ') << "nothing was cut off the factor";
      EXPECT_EQ(fit.Texts.Det.back(), '}');
      EXPECT_EQ(fit.Texts.Freq.back(), '%');
      const TrendLine line = TrendLineOf(fit);
      EXPECT_GE(std::min(line.y1, line.y2), 96);
      EXPECT_LE(std::max(line.y1, line.y2), 364);
      EXPECT_EQ(line.x2, 629);
      EXPECT_GE(line.x1, 3 * PeriodStart[period] + 6);
    }
  }
}

TEST(RegressionTexts, PaddedAndCutToTheirFields) {
  struct Row {
    const char* name;
    std::optional<double> correlation, factor;
    double frequency;
    const char* cor;
    const char* det;
    const char* reg;
    const char* freq;
  };
  const double r1523 = std::sqrt(0.01523);  // squared correlation 1.523 percent
  const Row rows[] = {
      {"negative r, small factor", -0.1234, 0.52, 14.42, " -0.1234", "{ 1.523%}", "   0.52",
       "14.42%"},
      {"small r, negative factor", 0.0523, -12.34, 8.33, "  0.0523", "{ 0.274%}", " -12.34",
       " 8.33%"},
      {"squared correlation 1.523", r1523, 0.0, 0.0, "  0.1234", "{ 1.523%}", "   0.00", " 0.00%"},
      // Ten characters: the closing brace is cut. Seven: the percent sign is cut.
      {"perfect correlation", 1.0, 144.4, 100.0, "  1.0000", "{100.000%", " 144.40", "100.00"},
      {"perfect negative correlation", -1.0, -144.4, 99.99, " -1.0000", "{100.000%", "-144.40",
       "99.99%"},
      {"no correlation, factor out of range", std::nullopt, std::nullopt, 50.0, "  --.---",
       "{--.---%}", " ---.--", "50.00%"},
      {"eight-character factor", 0.5, -9999.99, 1.0, "  0.5000", "{25.000%}", "-9999.9", " 1.00%"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const RegressionTexts texts = FormatRegressionTexts(row.correlation, row.factor, row.frequency);
    EXPECT_EQ(texts.Cor, row.cor);
    EXPECT_EQ(texts.Det, row.det);
    EXPECT_EQ(texts.Reg, row.reg);
    EXPECT_EQ(texts.Freq, row.freq);
  }
  EXPECT_EQ(FitToField("abc", 5), "  abc");
  EXPECT_EQ(FitToField("abcdef", 5), "abcde");
  EXPECT_EQ(LeftPad("abcdef", 5), "abcdef");
}

TEST(RegressionTexts, FactorShownOnlyBelowTenPerDraw) {
  struct Row {
    const char* name;
    double start, end;
    int length;
    std::optional<double> factor;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {"rising", 0.1, 0.3, 208, 0.2 / 208 * 1000},
      {"falling", 0.3, 0.1, 12, -0.2 / 12 * 1000},
      {"flat", 0.5, 0.5, 26, 0.0},
      {"just below 10", 0.0, 999.9, 100, 9999.0},
      {"exactly 10", 0.0, 1000.0, 100, std::nullopt},
      {"falling by 10", 1000.0, 0.0, 100, std::nullopt},
      {"not a number", nan, 0.0, 12, std::nullopt},
      {"infinite", 0.0, inf, 12, std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<double> factor = RegressionFactor(row.start, row.end, row.length);
    ASSERT_EQ(factor.has_value(), row.factor.has_value());
    if (factor) {
      EXPECT_NEAR(*factor, *row.factor, 1e-9);
    }
  }
}

// The screen on a headless host, opened on the fixture history.
class RegressionScreen : public testing::Test {
 protected:
  HeadlessApp fixture{HistoryOf(FixtureDraws())};

  void Open(int number) {
    fixture.Selection().TestedNumber = number;
    fixture.Command(id_RegressionAnalyses);
  }
  TMainWindow& Screen() { return fixture.app->TopWindow(); }
};

TEST_F(RegressionScreen, OpensWithItsButtonsMenuAndState) {
  fixture.Selection().SelectedPeriod = 4;
  Open(20);
  EXPECT_EQ(Screen().Title(), "Regression Analyzer");
  EXPECT_EQ(fixture.Selection().ScreenState, ss_Regression);
  EXPECT_EQ(fixture.Selection().SelectedPeriod, 1);
  struct Button {
    int id;
    const char* caption;
    Rect rect;
  };
  const Button expected[] = {
      {id_NumberDown, "Number DOWN", {7, 395, 215, 435}},
      {id_NumberUp, "Number UP", {215, 395, 423, 435}},
      {id_Exit, "Exit", {423, 395, 632, 435}},
  };
  ASSERT_EQ(Screen().Buttons().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].caption);
    EXPECT_EQ(Screen().Buttons()[i].id, expected[i].id);
    EXPECT_EQ(Screen().Buttons()[i].caption, expected[i].caption);
    EXPECT_EQ(Screen().Buttons()[i].rect, expected[i].rect);
  }
  const Menu& menu = Screen().GetMenu();
  ASSERT_NE(menu.Template(), nullptr);
  EXPECT_TRUE(ResourceNamesMatch(menu.Template()->name, "menu2"));
  EXPECT_TRUE(menu.HasItem(cm_HelpRegression));
  for (int id = cm_NumberFirst; id <= cm_NumberLast; ++id) EXPECT_TRUE(menu.HasItem(id)) << id;

  fixture.Command(id_NumberUp);
  fixture.Command(id_Exit);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_Main);
  EXPECT_EQ(fixture.Selection().TestedNumber, 21) << "the chosen number stays for other screens";
}

TEST_F(RegressionScreen, PaintsTheFixedPictureAndTheTestedNumber) {
  Open(7);
  const RecordingCanvas picture = fixture.host.PaintTop();
  const DrawOp& frame = picture.Ops().front();
  EXPECT_EQ(frame.kind, DrawOp::Kind::Rectangle);
  EXPECT_EQ((Rect{frame.x1, frame.y1, frame.x2, frame.y2}), (Rect{1, 1, 637, 439}));
  EXPECT_EQ(frame.pen, (Pen{PenStyle::Solid, 3, kRed}));
  EXPECT_EQ(frame.brush, kLightGrey);

  struct Fixed {
    const char* text;
    int x, y;
    Colour colour;
  };
  const Fixed fixedTexts[] = {
      {"Frequency and Regression Chart", 230, 375, kDarkRed},
      {"Tested Time-Period", 10, 3, kDarkBlue},
      {"<-Two Years Ago", 7, 375, kDarkBlue},
      {"Present->", 569, 375, kDarkBlue},
      {"Tested Number:", 500, 3, kDarkBlue},
      {" 7", 610, 3, kYellow},
  };
  for (const Fixed& fixed : fixedTexts) {
    SCOPED_TRACE(fixed.text);
    const DrawOp* op = picture.FindText(fixed.text);
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->x1, fixed.x);
    EXPECT_EQ(op->y1, fixed.y);
    EXPECT_EQ(op->textColour, fixed.colour);
    EXPECT_EQ(op->textBackground, kLightGrey);
  }

  // 208 ticks under the rows, one mark for the one draw of 7 at the latest row's x 630.
  std::vector<DrawOp> ticks, marks;
  for (const DrawOp& line : picture.Lines()) {
    if (line.y1 == 368) ticks.push_back(line);
    if (line.pen.colour == kPurple) marks.push_back(line);
  }
  ASSERT_EQ(ticks.size(), 208u);
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    const int x = 3 * static_cast<int>(i + 1) + 6;
    EXPECT_EQ((Rect{ticks[i].x1, ticks[i].y1, ticks[i].x2, ticks[i].y2}), (Rect{x, 368, x, 371}));
    EXPECT_EQ(ticks[i].pen, (Pen{PenStyle::Solid, 2, kDarkBlue}));
  }
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ((Rect{marks[0].x1, marks[0].y1, marks[0].x2, marks[0].y2}), (Rect{630, 365, 630, 95}));
  EXPECT_EQ(marks[0].pen.width, 2);
}

TEST_F(RegressionScreen, DrawsEachPeriodsTextsInItsColourAndWidth) {
  Open(20);
  const RecordingCanvas picture = fixture.host.PaintTop();
  struct Expected {
    int period;
    const char* name;
    const char* cor;
    const char* det;
    const char* reg;
    const char* freq;
  };
  // 20 is in the latest 12 draws only: 12 of 208, 104 and 52, the later half of 26, all of 12.
  const Expected rows[] = {
      {1, "Past 2 Years", nullptr, nullptr, nullptr, " 5.77%"},
      {2, "Past Year", nullptr, nullptr, nullptr, "11.54%"},
      {3, "Past 6 Months", nullptr, nullptr, nullptr, "23.08%"},
      {4, "Past 3 Months", "  0.8641", "{74.667%}", "  57.44", "46.15%"},
      {5, "Past 6 Weeks", "  --.---", "{--.---%}", "   0.00", "100.00"},
  };
  for (const Expected& row : rows) {
    SCOPED_TRACE(row.name);
    const PeriodLook& look = kLooks[row.period];
    struct Field {
      int x;
      std::size_t width;
      const char* text;  // nullptr: only its width is checked
    };
    const Field fields[] = {
        {10, std::string(row.name).size(), row.name},
        {280, 4, "Cor="},
        {310, 8, row.cor},
        {370, 9, row.det},
        {130, 11, "Reg.Factor="},
        {205, 7, row.reg},
        {470, 5, "Freq="},
        {510, 6, row.freq},
        {570, 8, "{12.24%}"},
    };
    for (const Field& field : fields) {
      SCOPED_TRACE(field.x);
      const DrawOp* op = picture.TextAt(field.x, look.y);
      ASSERT_NE(op, nullptr);
      EXPECT_EQ(op->text.size(), field.width);
      if (field.text) {
        EXPECT_EQ(op->text, field.text);
      }
      EXPECT_EQ(op->textColour, look.colour);
      EXPECT_EQ(op->textBackground, kLightGrey);
    }
  }
}

TEST_F(RegressionScreen, DrawsTheFiveTrendLinesOverTheMarks) {
  Open(7);
  const RecordingCanvas picture = fixture.host.PaintTop();
  std::vector<DrawOp> trends;
  for (const DrawOp& line : picture.Lines()) {
    if (line.pen.width == 3) trends.push_back(line);
  }
  ASSERT_EQ(trends.size(), 5u);
  for (int period = 1; period <= 5; ++period) {
    SCOPED_TRACE(period);
    const DrawOp& line = trends[static_cast<std::size_t>(period - 1)];
    EXPECT_EQ(line.pen, (Pen{PenStyle::Solid, 3, kLooks[period].colour}));
    EXPECT_EQ(line.x1, 3 * PeriodStart[period] + 6);
    EXPECT_EQ(line.x2, 629);
    EXPECT_EQ(line.y2, kLooks[period].baseline);
    EXPECT_GT(line.y1, line.y2) << "a rising trend slopes upward to the right";
  }
  // The hand-worked tilts of the one draw at the end: 7, 15, 30 and 59 pixels.
  EXPECT_EQ(trends[0].y1, 304);
  EXPECT_EQ(trends[1].y1, 278);
  EXPECT_EQ(trends[2].y1, 259);
  EXPECT_EQ(trends[3].y1, 254);
  // The lines come last, over the marks.
  const auto& ops = picture.Ops();
  const auto mark = std::find_if(ops.begin(), ops.end(),
                                 [](const DrawOp& op) { return op.pen.colour == kPurple; });
  const auto firstTrend = std::find_if(ops.begin(), ops.end(), [](const DrawOp& op) {
    return op.kind == DrawOp::Kind::Line && op.pen.width == 3;
  });
  EXPECT_LT(mark, firstTrend);
}

TEST_F(RegressionScreen, NumberCommandsRepaintTheWorkArea) {
  struct Row {
    const char* name;
    int start;
    int command;
    int number;
    const char* shown;
    const char* sixWeeksFreq;
  };
  const Row rows[] = {
      {"down from 1 wraps to 49", 1, id_NumberDown, 49, "49", " 0.00%"},
      {"up from 49 wraps to 1", 49, id_NumberUp, 1, " 1", " 0.00%"},
      {"down from 8", 8, id_NumberDown, 7, " 7", " 8.33%"},
      {"up from 19", 19, id_NumberUp, 20, "20", "100.00"},
      {"menu item 40", 5, cm_NumberFirst + 39, 40, "40", "25.00%"},
      {"menu item 1", 20, cm_NumberFirst, 1, " 1", " 0.00%"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Open(row.start);
    fixture.host.PaintTop();
    fixture.Command(row.command);
    EXPECT_EQ(fixture.Selection().TestedNumber, row.number);
    ASSERT_EQ(fixture.host.PendingRects(Screen()), (std::vector<Rect>{kWorkArea}));
    EXPECT_TRUE(fixture.host.Outside(Screen()).Ops().empty());
    const RecordingCanvas picture = fixture.host.PaintTop();
    EXPECT_EQ(TextShownAt(picture, 610, 3), row.shown);
    EXPECT_EQ(TextShownAt(picture, 510, 78), row.sixWeeksFreq);
    fixture.Command(id_Exit);
  }
}

}  // namespace
}  // namespace lotto::test
