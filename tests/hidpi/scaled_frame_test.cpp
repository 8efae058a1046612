// SPDX-License-Identifier: GPL-3.0-or-later
// The frame at a device pixel ratio above 1 (CTest runs these at 1.5 and at 2): the client area
// shows the whole picture, each logical pixel on its own device pixels, and a click lands on
// the logical pixel under it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <cmath>
#include <variant>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "platform/qt/qt_user_input.h"
#include "report/screen_renderer.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

// The ratio CTest asked for (--lotto-scale-factor sets QT_SCALE_FACTOR).
double ExpectedRatio() { return qEnvironmentVariable("QT_SCALE_FACTOR", "1").toDouble(); }

// The colour at the centre of logical pixel (x, y) in an image of device pixels.
Colour LogicalPixel(const QImage& image, double ratio, int x, int y) {
  return PixelAt(image, static_cast<int>(std::floor((x + 0.5) * ratio)),
                 static_cast<int>(std::floor((y + 0.5) * ratio)));
}

// The client area as the frame shows it, at the device pixel ratio.
QImage ShownClientArea(QtApp& program) { return program.Host().ClientWidget()->grab().toImage(); }

struct ChartPixel {
  const char* name;
  int x, y;
  Colour colour;
};

// Places of the six-week Frequency chart at ratio 1; at any ratio they must show scaled.
constexpr ChartPixel kChartPixels[] = {
    {"frame, left edge", 0, 200, kRed},       {"frame, middle", 1, 200, kRed},
    {"inside the frame", 4, 200, kLightGrey}, {"frame, bottom right", 636, 438, kRed},
    {"number axis", 300, 357, kDarkGreen},    {"stub of a bar", 12 * 25 + 39, 355, kPurple},
};

void ExpectSixWeekChart(const QImage& image, double ratio) {
  for (const ChartPixel& pixel : kChartPixels) {
    SCOPED_TRACE(pixel.name);
    EXPECT_EQ(LogicalPixel(image, ratio, pixel.x, pixel.y), pixel.colour);
  }
  // The caption's dark red text, somewhere along its line.
  int captionPixels = 0;
  for (int x = static_cast<int>(450 * ratio); x < static_cast<int>(620 * ratio); ++x) {
    for (int y = static_cast<int>(5 * ratio); y < static_cast<int>(19 * ratio); ++y) {
      captionPixels += PixelAt(image, x, y) == kDarkRed ? 1 : 0;
    }
  }
  EXPECT_GT(captionPixels, 0);
}

TEST(ScaledFrame, RunsAtTheRatioAskedFor) {
  QtApp program(BuiltinHistory());
  EXPECT_GT(ExpectedRatio(), 1.0);
  EXPECT_DOUBLE_EQ(program.Host().ClientWidget()->devicePixelRatioF(), ExpectedRatio());
}

TEST(ScaledFrame, ShowsTheWholeChartAtDeviceResolution) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_FrequencyAnalyses));
  ASSERT_TRUE(program.Press(id_Period6Weeks));
  const double ratio = ExpectedRatio();
  const QImage shown = ShownClientArea(program);
  EXPECT_EQ(shown.size(), QSize(static_cast<int>(std::ceil(638 * ratio)),
                                static_cast<int>(std::ceil(440 * ratio))));
  SaveScreenshot(shown, "scaled-frequency");
  ExpectSixWeekChart(shown, ratio);
  // The backing image holds device pixels, not a 638 x 440 picture blown up.
  EXPECT_EQ(program.Host().DeviceClientImage().size(), shown.size());
}

TEST(ScaledFrame, WholeWindowRenderShowsTheScaledChart) {
  RenderRequest request;
  request.screen = ss_Frequency;
  request.period = 5;  // six weeks
  request.wholeWindow = true;
  auto rendered = RenderScreenImage(BuiltinHistory(), request);
  ASSERT_TRUE(std::holds_alternative<QImage>(rendered)) << std::get<ReportError>(rendered).message;
  const QImage window = std::get<QImage>(rendered);
  const double ratio = ExpectedRatio();
  // The client area sits at the bottom of the window, below the menu bar.
  const int top = window.height() - static_cast<int>(std::ceil(440 * ratio));
  ASSERT_GT(top, 0);
  ExpectSixWeekChart(window.copy(0, top, window.width(), window.height() - top), ratio);
}

// A click at a device pixel, reported by the window system in logical units.
void ClickAtDevicePixel(QtApp& program, int deviceX, int deviceY, double ratio) {
  const QPointF position(deviceX / ratio, deviceY / ratio);
  QWidget* client = program.Host().ClientWidget();
  QMouseEvent press(QEvent::MouseButtonPress, position, client->mapToGlobal(position),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(client, &press);
  ProcessQueuedEvents();
  program.Grab();
}

TEST(ScaledFrame, AClickLandsOnTheLogicalPixelUnderIt) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_ConjunctionAnalyses));
  const double ratio = ExpectedRatio();
  // On the Conjunction chart logical columns 45 to 56 pick number 1, 57 to 68 number 2.
  const int firstOf57 = static_cast<int>(std::ceil(57 * ratio));
  const int y = static_cast<int>(200 * ratio);
  ClickAtDevicePixel(program, firstOf57, y, ratio);
  EXPECT_EQ(program.Selection().TestedNumber, 2);
  ClickAtDevicePixel(program, firstOf57 - 1, y, ratio);
  EXPECT_EQ(program.Selection().TestedNumber, 1);
}

}  // namespace
}  // namespace lotto::test
