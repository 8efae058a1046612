// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt host's backing images: a paint that also draws outside painting shows both, and an
// invalidated rectangle is repainted without erasing what lies around it.
#include "platform/qt/qt_host.h"

#include <gtest/gtest.h>

#include "support/qt_app.h"

namespace lotto::test {
namespace {

class TwoWayWindow : public Window {
 public:
  TwoWayWindow(Host& host) : Window("two ways", nullptr), host_(host) {}
  void Paint(Canvas& canvas) override {
    ++paints;
    canvas.Rectangle(10, 10, 20, 20, Pen{PenStyle::Solid, 1, kRed}, kRed);
    host_.DrawOutsidePaint(*this, [](Canvas& outside) {
      outside.Rectangle(30, 10, 40, 20, Pen{PenStyle::Solid, 1, kBlue}, kBlue);
    });
    // The paint's own canvas still draws after the outside drawing.
    canvas.Rectangle(50, 10, 60, 20, Pen{PenStyle::Solid, 1, kDarkGreen}, kDarkGreen);
  }
  int paints = 0;

 private:
  Host& host_;
};

TEST(QtHost, APaintThatDrawsOutsidePaintingShowsBoth) {
  QtHost host(Image{1, 1, {kWhite}});
  TwoWayWindow window(host);
  host.ShowWindow(window);
  const QImage image = host.ClientImage();
  EXPECT_EQ(PixelAt(image, 15, 15), kRed);
  EXPECT_EQ(PixelAt(image, 35, 15), kBlue);
  EXPECT_EQ(PixelAt(image, 55, 15), kDarkGreen);
  EXPECT_EQ(PixelAt(image, 100, 100), kLightGrey);  // erased once, when first shown
  host.ForgetWindow(window);
}

TEST(QtHost, InvalidatingRepaintsOnlyThatRectangleWithoutErasing) {
  QtHost host(Image{1, 1, {kWhite}});
  TwoWayWindow window(host);
  host.ShowWindow(window);
  host.ClientImage();
  host.DrawOutsidePaint(window, [](Canvas& canvas) {
    canvas.Rectangle(0, 100, 638, 110, Pen{PenStyle::Solid, 1, kYellow}, kYellow);
  });
  host.Invalidate(window, Rect{0, 0, 25, 25});
  const QImage image = host.ClientImage();
  EXPECT_EQ(window.paints, 2);
  EXPECT_EQ(PixelAt(image, 300, 105), kYellow);  // untouched by the repaint
  EXPECT_EQ(PixelAt(image, 15, 15), kRed);
  host.ForgetWindow(window);
}

}  // namespace
}  // namespace lotto::test
