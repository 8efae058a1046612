// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Regression Analyzer: for the tested number, when it was drawn over the latest 208 draws
// and the least-squares trend of its drawing frequency in each of the five recent periods.
// Each period's series is one value per draw, 1 when the number was drawn and 0 when not,
// against the draw's position in the period (1 = the oldest). The fits and the texts they show
// are plain functions of the two-year window, usable without a window; Paint only draws them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/main_window.h"
#include "data/two_year_window.h"

namespace lotto {

// 6 in 49 in percent, the frequency every number has on average.
inline constexpr const char* kExpectedFrequencyText = "{12.24%}";
// Pixels per unit of frequency, for the drawing marks and the trend lines alike.
inline constexpr int kFrequencyPixels = 270;

// One flag per two-year window row (index 1 to 208; 0 unused): 1 when the tested number is
// among the row's six numbers.
using DrawnFlags = std::array<std::uint8_t, kLatestRow + 1>;

// The texts of one period as they are drawn: padded and cut to their fields.
struct RegressionTexts {
  std::string Cor;   // 8 characters: r with 4 decimals, or "--.---"
  std::string Det;   // 9 characters: "{" r squared in percent with 3 decimals "%}"
  std::string Reg;   // 7 characters: the factor with 2 decimals, or " ---.--"
  std::string Freq;  // 6 characters: the frequency in percent with 2 decimals and "%"
};

// The least-squares fit of one period, every value in double precision.
struct RegressionFit {
  int Period = 0;
  int FirstRow = 0;  // PeriodStart[Period]
  int Length = 0;    // PeriodLength[Period], the n of the fit
  double MeanX = 0.0, MeanY = 0.0;
  double Sxy = 0.0, Sxx = 0.0, Syy = 0.0;
  double Slope = 0.0, Intercept = 0.0;  // b and a of y = a + b x
  double Covariance = 0.0, SdX = 0.0, SdY = 0.0;
  // r, and r squared times 100; absent when either standard deviation is 0 (the number drawn
  // in none or in all of the period's draws).
  std::optional<double> Correlation;
  std::optional<double> DeterminationPercent;
  double StartValue = 0.0;  // the line at x = 0
  double EndValue = 0.0;    // the line at x = Length
  // The slope per draw times 1000; absent when it is out of the range the field shows.
  std::optional<double> Factor;
  double FrequencyPercent = 0.0;  // MeanY times 100
  RegressionTexts Texts;
};

struct RegressionFigures {
  int TestedNumber = 0;
  DrawnFlags Drawn{};
  std::array<RegressionFit, kLastWindowPeriod + 1> Fits{};  // index 1 to 5; 0 unused
};

// Which rows of the window hold the number.
DrawnFlags DrawnRows(const TwoYearWindow& window, int testedNumber);

// The fit of one period (1 to 5) over the flags, with its texts.
RegressionFit FitPeriod(const DrawnFlags& drawn, int period);

// The flags and the five fits for the number.
RegressionFigures ComputeRegressionFigures(const TwoYearWindow& window, int testedNumber);

// The factor from the line's values at 0 and at n: ((end - start) / n) times 1000 while the
// slope |end - start| / n is below 10, else absent (also when it is not a number).
std::optional<double> RegressionFactor(double startValue, double endValue, int length);

// The four texts of a fit, from its correlation, factor and frequency.
RegressionTexts FormatRegressionTexts(std::optional<double> correlation,
                                      std::optional<double> factor, double frequencyPercent);

// The text with spaces added on its left until it is at least `width` long.
std::string LeftPad(std::string text, int width);
// The text left-padded to the width, then cut to it: exactly `width` characters.
std::string FitToField(std::string text, int width);

// The trend line of a fit: from the period's first row to x 629, ending on the period's
// baseline, tilted by the fitted rise over the period at 270 pixels per unit. A line that would
// leave the band of the drawing marks starts where it enters the band, with the same tilt.
struct TrendLine {
  int x1, y1, x2, y2;
};
TrendLine TrendLineOf(const RegressionFit& fit);

class TRegressionWindow : public TMainWindow {
 public:
  TRegressionWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title);
  void Paint(Canvas& canvas) override;
  // The tested number, how often it was drawn, and each period's four figures as cells.
  AccessibleFigures Figures() const override;
};

}  // namespace lotto
