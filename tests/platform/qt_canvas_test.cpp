// SPDX-License-Identifier: GPL-3.0-or-later
// The pixel rules of QtCanvas on tiny images: end points left out, right and bottom edges of
// rectangles left out, wide pens centred, dotted pens, opaque text backgrounds.
#include "platform/qt/qt_canvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include "support/qt_app.h"

namespace lotto::test {
namespace {

constexpr Colour kPaper = kWhite;

QImage Paper(int width = 20, int height = 20) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

std::vector<QPoint> Inked(const QImage& image) {
  std::vector<QPoint> points;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (PixelAt(image, x, y) != kPaper) points.emplace_back(x, y);
    }
  }
  return points;
}

TEST(QtCanvas, LinesLeaveOutTheirEndPoint) {
  struct Row {
    const char* name;
    int x1, y1, x2, y2;
    std::vector<QPoint> expected;
  };
  const Row rows[] = {
      {"rightwards", 2, 5, 5, 5, {{2, 5}, {3, 5}, {4, 5}}},
      {"leftwards", 5, 5, 2, 5, {{3, 5}, {4, 5}, {5, 5}}},
      {"downwards", 4, 1, 4, 3, {{4, 1}, {4, 2}}},
      {"upwards", 4, 3, 4, 1, {{4, 2}, {4, 3}}},
      {"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
      {"a point", 3, 3, 3, 3, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QImage image = Paper();
    {
      QtCanvas canvas(image);
      canvas.MoveTo(row.x1, row.y1);
      canvas.LineTo(row.x2, row.y2, Pen{PenStyle::Solid, 1, kRed});
    }
    EXPECT_EQ(Inked(image), row.expected);
    for (const QPoint& p : Inked(image)) EXPECT_EQ(PixelAt(image, p.x(), p.y()), kRed);
  }
}

TEST(QtCanvas, AWidePenIsCentredOnTheLine) {
  QImage image = Paper();
  {
    QtCanvas canvas(image);
    canvas.MoveTo(10, 15);
    canvas.LineTo(10, 5, Pen{PenStyle::Solid, 3, kPurple});
  }
  EXPECT_EQ(PixelAt(image, 9, 15), kPurple);
  EXPECT_EQ(PixelAt(image, 11, 15), kPurple);
  EXPECT_EQ(PixelAt(image, 10, 6), kPurple);
  EXPECT_EQ(PixelAt(image, 10, 5), kPaper);  // the end point
  EXPECT_EQ(PixelAt(image, 8, 10), kPaper);
  EXPECT_EQ(PixelAt(image, 12, 10), kPaper);
}

TEST(QtCanvas, ADottedPenSetsEveryOtherPixel) {
  QImage image = Paper();
  {
    QtCanvas canvas(image);
    canvas.MoveTo(0, 3);
    canvas.LineTo(10, 3, Pen{PenStyle::Dotted, 1, kMagenta});
  }
  for (int x = 0; x < 10; ++x) {
    SCOPED_TRACE(x);
    EXPECT_EQ(PixelAt(image, x, 3), x % 2 == 0 ? kMagenta : kPaper);
  }
}

TEST(QtCanvas, RectanglesLeaveOutTheirRightAndBottomEdges) {
  QImage image = Paper();
  {
    QtCanvas canvas(image);
    canvas.Rectangle(2, 2, 8, 6, Pen{PenStyle::Solid, 1, kBlue}, kLightGrey);
  }
  EXPECT_EQ(PixelAt(image, 2, 2), kBlue);
  EXPECT_EQ(PixelAt(image, 7, 5), kBlue);   // last column and row of the outline
  EXPECT_EQ(PixelAt(image, 8, 5), kPaper);  // right edge left out
  EXPECT_EQ(PixelAt(image, 7, 6), kPaper);  // bottom edge left out
  EXPECT_EQ(PixelAt(image, 4, 4), kLightGrey);
}

TEST(QtCanvas, AOnePixelWideBoxShowsOnlyItsOutline) {
  QImage image = Paper();
  {
    QtCanvas canvas(image);
    canvas.Rectangle(5, 3, 6, 9, Pen{PenStyle::Solid, 1, kYellow}, kLightGrey);
  }
  std::vector<QPoint> expected;
  for (int y = 3; y <= 8; ++y) expected.emplace_back(5, y);
  EXPECT_EQ(Inked(image), expected);
  EXPECT_EQ(PixelAt(image, 5, 8), kYellow);
}

TEST(QtCanvas, TextIsDrawnOnAnOpaqueBackgroundFromItsTopLeft) {
  QImage image = Paper(60, 30);
  {
    QtCanvas canvas(image);
    canvas.SetTextBackground(kLightGrey);
    canvas.SetTextColour(kDarkBlue);
    canvas.Text(10, 8, "88");
  }
  EXPECT_EQ(PixelAt(image, 10, 8), kLightGrey);  // the cell starts at the point
  EXPECT_EQ(PixelAt(image, 9, 8), kPaper);
  EXPECT_EQ(PixelAt(image, 10, 7), kPaper);
  bool inked = false;
  for (const QPoint& p : Inked(image)) inked |= PixelAt(image, p.x(), p.y()) == kDarkBlue;
  EXPECT_TRUE(inked);
}

TEST(QtCanvas, DrawsOnlyInsideTheClip) {
  QImage image = Paper();
  {
    QtCanvas canvas(image, QRegion(0, 0, 5, 20));
    canvas.MoveTo(0, 2);
    canvas.LineTo(15, 2, Pen{PenStyle::Solid, 1, kRed});
  }
  EXPECT_EQ(PixelAt(image, 4, 2), kRed);
  EXPECT_EQ(PixelAt(image, 5, 2), kPaper);
}

// Solid fills are gathered and, on 32-bit images at whole-number ratios, written straight into
// the pixels; on any other image the painter draws them. Both must leave the same picture: the
// later of two overlapping colours on top, texts over their backgrounds, nothing outside a clip
// of several rectangles, and a second canvas drawing between the first one's fills.
TEST(QtCanvas, GatheredFillsLeaveThePicturePaintedCallByCall) {
  const auto draw = [](QImage& image, const QRegion& clip) {
    QtCanvas canvas(image, clip);
    canvas.Rectangle(1, 1, 15, 12, Pen{PenStyle::Solid, 1, kBlue}, kLightGrey);
    canvas.Rectangle(4, 3, 5, 9, Pen{PenStyle::Solid, 1, kYellow}, kLightGrey);
    canvas.MoveTo(0, 5);
    canvas.LineTo(19, 5, Pen{PenStyle::Solid, 3, kRed});
    canvas.Rectangle(6, 4, 7, 10, Pen{PenStyle::Solid, 1, kYellow}, kLightGrey);
    canvas.Suspend();
    {
      QtCanvas between(image);
      between.MoveTo(2, 14);
      between.LineTo(18, 14, Pen{PenStyle::Solid, 1, kDarkGreen});
    }
    canvas.Resume();
    canvas.MoveTo(3, 0);
    canvas.LineTo(3, 19, Pen{PenStyle::Solid, 1, kRed});
    canvas.SetTextBackground(kCyan);
    canvas.SetTextColour(kBlack);
    canvas.Text(8, 8, "4");
    canvas.MoveTo(9, 1);
    canvas.LineTo(9, 18, Pen{PenStyle::Solid, 1, kPurple});
  };
  struct Row {
    const char* name;
    QImage::Format format;
    qreal ratio;
    QRegion clip;
  };
  const QRegion twoRects = QRegion(0, 0, 7, 20) + QRegion(12, 2, 8, 9);
  const Row rows[] = {
      {"whole image", QImage::Format_RGB32, 1, QRegion()},
      {"two clip rectangles", QImage::Format_RGB32, 1, twoRects},
      {"with alpha", QImage::Format_ARGB32_Premultiplied, 1, twoRects},
      {"ratio 2", QImage::Format_RGB32, 2, twoRects},
      {"ratio 1.5, drawn by the painter", QImage::Format_RGB32, 1.5, twoRects},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto paper = [&row](QImage::Format format) {
      const int side = static_cast<int>(20 * row.ratio);
      QImage image(side, side, format);
      image.setDevicePixelRatio(row.ratio);
      image.fill(Qt::white);
      return image;
    };
    QImage direct = paper(row.format);
    draw(direct, row.clip);
    // 24-bit pixels are never written directly: the painter draws every fill.
    QImage painted = paper(QImage::Format_RGB888);
    draw(painted, row.clip);
    const QImage expected = painted.convertToFormat(QImage::Format_RGB32);
    const QImage actual = direct.convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(actual.pixel(static_cast<int>(18 * row.ratio), static_cast<int>(5 * row.ratio)),
              qRgb(255, 0, 0));
    EXPECT_EQ(actual, expected);
    if (!row.clip.isEmpty()) {
      // Outside both clip rectangles the paper shows, but for the second canvas's line.
      EXPECT_EQ(actual.pixel(static_cast<int>(9 * row.ratio), static_cast<int>(1 * row.ratio)),
                qRgb(255, 255, 255));
    }
  }
}

}  // namespace
}  // namespace lotto::test
