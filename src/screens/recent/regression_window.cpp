// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/recent/regression_window.h"

#include <cmath>
#include <utility>

#include "app/command_ids.h"
#include "app/drawing.h"
#include "data/draw.h"

namespace lotto {
namespace {

constexpr Colour kFrameColour = kRed;
constexpr Colour kCaptionColour = kDarkRed;
constexpr Colour kLabelColour = kDarkBlue;
constexpr Colour kTickColour = kDarkBlue;
constexpr Colour kMarkColour = kPurple;
constexpr Colour kNumberColour = kYellow;

constexpr std::array<PlacedText, 5> kFixedLabels{{
    {{230, 375, kCaptionColour}, "Frequency and Regression Chart"},
    {{10, 3, kLabelColour}, "Tested Time-Period"},
    {{7, 375, kLabelColour}, "<-Two Years Ago"},
    {{569, 375, kLabelColour}, "Present->"},
    {{500, 3, kLabelColour}, "Tested Number:"},
}};

struct PeriodStyle {
  const char* name;
  Colour colour;
};

constexpr std::array<PeriodStyle, kLastWindowPeriod + 1> kPeriodStyles{{
    {"", kBlack},
    {"Past 2 Years", kBlue},
    {"Past Year", kDarkGreen},
    {"Past 6 Months", kDarkGrey},
    {"Past 3 Months", kRed},
    {"Past 6 Weeks", kMagenta},
}};

// One text field of a period's row: where it starts and how many characters it holds.
struct Field {
  int x;
  int width;
};

constexpr Field kCorLabel{280, 4};
constexpr Field kCorField{310, 8};
constexpr Field kDetField{370, 9};
constexpr Field kRegLabel{130, 11};
constexpr Field kRegField{205, 7};
constexpr Field kFreqLabel{470, 5};
constexpr Field kFreqField{510, 6};
constexpr Field kExpectedField{570, 8};
constexpr int kNameX = 10;

constexpr const char* kNoCorrelationText = "--.---";
constexpr const char* kNoFactorText = " ---.--";
constexpr double kFactorLimit = 10.0;

constexpr int kTickTop = 368;
constexpr int kTickBottom = 371;
constexpr int kMarkBottom = 365;
constexpr int kNumberX = 610;
constexpr int kNumberY = 3;
constexpr int kTrendRightX = 629;
constexpr int kTrendPenWidth = 3;
// The band of the drawing marks (y 95 to 365) that a trend line's 3-pixel pen stays in, clear
// of the period texts above it and of the time axis and its labels below.
constexpr int kTrendTopY = kMarkBottom - kFrequencyPixels + 1;
constexpr int kTrendBottomY = kMarkBottom - 1;

constexpr std::array<ButtonSpec, 3> kButtons{{
    {id_NumberDown, "Number DOWN", 7, 395, 208, 40},
    {id_NumberUp, "Number UP", 215, 395, 208, 40},
    {id_Exit, "Exit", 423, 395, 209, 40},
}};

int RowX(int row) { return 3 * row + 6; }
int TextRowY(int period) { return 15 * period + 3; }
int TrendBaselineY(int period) { return 365 - 34 * (period + 1); }

void DrawFixedTexts(Canvas& canvas) { DrawPlacedTexts(canvas, kFixedLabels); }

void DrawTimeAxisTicks(Canvas& canvas) {
  for (int row = 1; row <= kLatestRow; ++row) {
    DrawLine(canvas, RowX(row), kTickTop, RowX(row), kTickBottom, PenStyle::Solid, 2, kTickColour);
  }
}

void DrawTestedNumber(Canvas& canvas, int testedNumber) {
  canvas.SetTextColour(kNumberColour);
  canvas.Text(kNumberX, kNumberY, FitToField(IntText(testedNumber, 2), 2));
}

void DrawDrawingMarks(Canvas& canvas, const DrawnFlags& drawn) {
  for (int row = 1; row <= kLatestRow; ++row) {
    if (drawn[static_cast<std::size_t>(row)] == 0) continue;
    DrawLine(canvas, RowX(row), kMarkBottom, RowX(row), kMarkBottom - kFrequencyPixels,
             PenStyle::Solid, 2, kMarkColour);
  }
}

void DrawField(Canvas& canvas, const Field& field, int y, const std::string& text) {
  canvas.Text(field.x, y, FitToField(text, field.width));
}

// The period's texts in its colour, then its trend line.
void DrawPeriod(Canvas& canvas, const RegressionFit& fit) {
  const PeriodStyle& style = kPeriodStyles[static_cast<std::size_t>(fit.Period)];
  const int y = TextRowY(fit.Period);
  canvas.SetTextColour(style.colour);
  canvas.Text(kNameX, y, style.name);
  DrawField(canvas, kCorLabel, y, "Cor=");
  DrawField(canvas, kCorField, y, fit.Texts.Cor);
  DrawField(canvas, kDetField, y, fit.Texts.Det);
  DrawField(canvas, kRegLabel, y, "Reg.Factor=");
  DrawField(canvas, kRegField, y, fit.Texts.Reg);
  DrawField(canvas, kFreqLabel, y, "Freq=");
  DrawField(canvas, kFreqField, y, fit.Texts.Freq);
  DrawField(canvas, kExpectedField, y, kExpectedFrequencyText);
  const TrendLine line = TrendLineOf(fit);
  DrawLine(canvas, line.x1, line.y1, line.x2, line.y2, PenStyle::Solid, kTrendPenWidth,
           style.colour);
}

// A figure of a period as a voice reads it: the value with the decimals the field shows, uncut,
// or "none" where the field shows dashes.
std::string SpokenFigure(const std::optional<double>& value, int decimals) {
  return value ? FixedText(*value, decimals) : std::string("none");
}

Rect FieldRect(const Field& field, int y) {
  return {field.x, y, field.x + 7 * field.width, y + 14};
}

void AddPeriodCells(AccessibleFigures& figures, const RegressionFit& fit) {
  const std::string period = kPeriodStyles[static_cast<std::size_t>(fit.Period)].name;
  const int y = TextRowY(fit.Period);
  const std::optional<double> determination = fit.DeterminationPercent;
  figures.Add(period + ", regression factor: " + SpokenFigure(fit.Factor, 2), FigureRole::Cell,
              FieldRect(kRegField, y));
  figures.Add(period + ", correlation: " + SpokenFigure(fit.Correlation, 4), FigureRole::Cell,
              FieldRect(kCorField, y));
  figures.Add(period + ", determination: " +
                  (determination ? FixedText(*determination, 3) + "%" : std::string("none")),
              FigureRole::Cell, FieldRect(kDetField, y));
  figures.Add(period + ", frequency: " + FixedText(fit.FrequencyPercent, 2) + "%, expected " +
                  std::string(kExpectedFrequencyText).substr(1, 6),
              FigureRole::Cell, FieldRect(kFreqField, y));
}

}  // namespace

DrawnFlags DrawnRows(const TwoYearWindow& window, int testedNumber) {
  DrawnFlags drawn{};
  for (int row = 1; row <= kLatestRow; ++row) {
    for (const auto number : window.Row(row)) {
      if (number == testedNumber) drawn[static_cast<std::size_t>(row)] = 1;
    }
  }
  return drawn;
}

std::string LeftPad(std::string text, int width) {
  const auto size = static_cast<std::size_t>(width);
  if (text.size() < size) text.insert(0, size - text.size(), ' ');
  return text;
}

std::string FitToField(std::string text, int width) {
  text = LeftPad(std::move(text), width);
  text.resize(static_cast<std::size_t>(width));
  return text;
}

std::optional<double> RegressionFactor(double startValue, double endValue, int length) {
  const double rise = endValue - startValue;
  // Written so that a value that is not a number fails the test and shows the dashes.
  if (!(std::fabs(rise) / length < kFactorLimit)) return std::nullopt;
  return rise / length * 1000.0;
}

RegressionTexts FormatRegressionTexts(std::optional<double> correlation,
                                      std::optional<double> factor, double frequencyPercent) {
  RegressionTexts texts;
  const std::string det =
      correlation ? FixedText(*correlation * *correlation * 100.0, 3) : kNoCorrelationText;
  texts.Cor =
      FitToField(correlation ? FixedText(*correlation, 4) : kNoCorrelationText, kCorField.width);
  texts.Det = FitToField("{" + LeftPad(det, 6) + "%}", kDetField.width);
  texts.Reg = FitToField(factor ? FixedText(*factor, 2) : kNoFactorText, kRegField.width);
  texts.Freq = FitToField(LeftPad(FixedText(frequencyPercent, 2), 5) + "%", kFreqField.width);
  return texts;
}

RegressionFit FitPeriod(const DrawnFlags& drawn, int period) {
  RegressionFit fit;
  fit.Period = period;
  fit.FirstRow = PeriodStart[static_cast<std::size_t>(period)];
  fit.Length = PeriodLength[static_cast<std::size_t>(period)];
  const int n = fit.Length;
  auto yAt = [&](int k) { return static_cast<double>(drawn[fit.FirstRow + k - 1]); };

  double sumX = 0.0, sumY = 0.0;
  for (int k = 1; k <= n; ++k) {
    sumX += k;
    sumY += yAt(k);
  }
  fit.MeanX = sumX / n;
  fit.MeanY = sumY / n;
  for (int k = 1; k <= n; ++k) {
    const double dx = k - fit.MeanX;
    const double dy = yAt(k) - fit.MeanY;
    fit.Sxy += dx * dy;
    fit.Sxx += dx * dx;
    fit.Syy += dy * dy;
  }
  fit.Slope = fit.Sxy / fit.Sxx;
  fit.Intercept = fit.MeanY - fit.Slope * fit.MeanX;
  fit.Covariance = fit.Sxy / n;
  fit.SdX = std::sqrt(fit.Sxx / n);
  fit.SdY = std::sqrt(fit.Syy / n);
  if (fit.SdX != 0.0 && fit.SdY != 0.0) {
    const double r = fit.Covariance / fit.SdX / fit.SdY;
    fit.Correlation = r;
    fit.DeterminationPercent = r * r * 100.0;
  }
  fit.StartValue = fit.Intercept;
  fit.EndValue = fit.Slope * n + fit.Intercept;
  fit.Factor = RegressionFactor(fit.StartValue, fit.EndValue, n);
  fit.FrequencyPercent = fit.MeanY * 100.0;
  fit.Texts = FormatRegressionTexts(fit.Correlation, fit.Factor, fit.FrequencyPercent);
  return fit;
}

RegressionFigures ComputeRegressionFigures(const TwoYearWindow& window, int testedNumber) {
  RegressionFigures figures;
  figures.TestedNumber = testedNumber;
  figures.Drawn = DrawnRows(window, testedNumber);
  for (int period = kFirstPeriod; period <= kLastWindowPeriod; ++period) {
    figures.Fits[static_cast<std::size_t>(period)] = FitPeriod(figures.Drawn, period);
  }
  return figures;
}

TrendLine TrendLineOf(const RegressionFit& fit) {
  const int ys = static_cast<int>(fit.StartValue * kFrequencyPixels);
  const int ye = static_cast<int>(fit.EndValue * kFrequencyPixels);
  const int baseline = TrendBaselineY(fit.Period);
  TrendLine line{RowX(fit.FirstRow), baseline + (ye - ys), kTrendRightX, baseline};
  // A steep trend over a short period would run over the texts or out of the work area: the
  // line keeps its tilt and starts where it enters the band of the marks instead.
  const int limit = line.y1 > kTrendBottomY ? kTrendBottomY
                    : line.y1 < kTrendTopY  ? kTrendTopY
                                            : line.y1;
  if (limit != line.y1) {
    const double t = static_cast<double>(limit - line.y2) / (line.y1 - line.y2);
    line.x1 = line.x2 - static_cast<int>(std::lround(t * (line.x2 - line.x1)));
    line.y1 = limit;
  }
  return line;
}

TRegressionWindow::TRegressionWindow(TAnalyzerApp& app, TMainWindow& owner,
                                     const std::string& title)
    : TMainWindow(app, &owner, title) {
  Selection().ScreenState = ss_Regression;
  AddButtons(kButtons);
  Selection().SelectedPeriod = 1;
}

AccessibleFigures TRegressionWindow::Figures() const {
  const RegressionFigures figures =
      ComputeRegressionFigures(State().twoYearWindow, Selection().TestedNumber);
  int drawn = 0;
  for (const auto flag : figures.Drawn) drawn += flag;
  AccessibleFigures list;
  list.name = "Frequency and regression of the tested number";
  list.Add("Tested Number: " + std::to_string(figures.TestedNumber), FigureRole::Value,
           {500, kNumberY, 632, kNumberY + 14});
  list.Add("Drawn in " + std::to_string(drawn) + " of the latest 208 draws", FigureRole::Value,
           {RowX(1), kMarkBottom - kFrequencyPixels, kTrendRightX, kMarkBottom});
  for (int period = kFirstPeriod; period <= kLastWindowPeriod; ++period) {
    AddPeriodCells(list, figures.Fits[static_cast<std::size_t>(period)]);
  }
  return list;
}

void TRegressionWindow::Paint(Canvas& canvas) {
  const RegressionFigures figures =
      ComputeRegressionFigures(State().twoYearWindow, Selection().TestedNumber);
  canvas.SetTextBackground(kLightGrey);
  DrawFilledScreenFrame(canvas, kFrameColour);
  DrawFixedTexts(canvas);
  DrawTimeAxisTicks(canvas);
  DrawTestedNumber(canvas, figures.TestedNumber);
  DrawDrawingMarks(canvas, figures.Drawn);
  for (int period = kFirstPeriod; period <= kLastWindowPeriod; ++period) {
    DrawPeriod(canvas, figures.Fits[static_cast<std::size_t>(period)]);
  }
}

}  // namespace lotto
