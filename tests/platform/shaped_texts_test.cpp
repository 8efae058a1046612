// SPDX-License-Identifier: GPL-3.0-or-later
// Texts shaped once and drawn from the store look exactly as Qt draws them directly, on a fresh
// canvas and on a later one that finds them already shaped; lines walked pixel by pixel and box
// outlines keep their pixels when drawn in one batch, also at a device pixel ratio of 2.
#include "platform/qt/shaped_texts.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <set>
#include <string>
#include <utility>

#include "platform/qt/program_font.h"
#include "platform/qt/qt_canvas.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

// Kerning pairs, spaces on either side, a long padded date and the narrowest fields.
constexpr const char* kTexts[] = {
    "",
    " ",
    "7",
    "88",
    "AV",
    "To",
    "Wa",
    "  3 ",
    "Reg.Factor=",
    "Cor=",
    "     Saturday November  5, 1983      ",
    "Select Start-Date for the Graph using Calendar",
};

QImage Paper(int width, int height, qreal ratio) {
  QImage image(QSize(width, height) * ratio, QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::white);
  return image;
}

// The text as Qt draws it straight from the string: background over its advance, then the text
// on the baseline one ascent below the point.
QImage DrawnByQt(const std::string& text, qreal ratio) {
  QImage image = Paper(320, 20, ratio);
  QPainter painter(&image);
  const QFont font = ProgramFont();
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const QString string = QString::fromLatin1(text.c_str());
  painter.fillRect(QRect(4, 3, metrics.horizontalAdvance(string), metrics.height()),
                   QColor(kLightGrey.red, kLightGrey.green, kLightGrey.blue));
  painter.setPen(QColor(kDarkBlue.red, kDarkBlue.green, kDarkBlue.blue));
  painter.drawText(QPoint(4, 3 + metrics.ascent()), string);
  return image;
}

QImage DrawnByCanvas(const std::string& text, qreal ratio, ShapedTexts* texts) {
  QImage image = Paper(320, 20, ratio);
  QtCanvas canvas(image, QRegion(), texts);
  canvas.SetTextBackground(kLightGrey);
  canvas.SetTextColour(kDarkBlue);
  canvas.Text(4, 3, text);
  return image;
}

TEST(ShapedTexts, WidthsAreTheFontMetricsAdvances) {
  ShapedTexts texts;
  const QFontMetrics metrics(ProgramFont());
  for (const char* text : kTexts) {
    SCOPED_TRACE(text);
    EXPECT_EQ(texts.Of(text).width, metrics.horizontalAdvance(QString::fromLatin1(text)));
  }
}

TEST(ShapedTexts, ATextIsShapedOnceAndFoundAgain) {
  ShapedTexts texts;
  const ShapedTexts::Shaped* first = &texts.Of("Number DN");
  texts.Of("Number UP");
  EXPECT_EQ(&texts.Of("Number DN"), first);
  EXPECT_EQ(texts.Size(), 2u);
}

TEST(ShapedTexts, PastTheLimitTheStoreStartsAfreshAndStillShapesRightly) {
  ShapedTexts texts;
  for (std::size_t i = 0; i < ShapedTexts::kLimit; ++i) texts.Of(std::to_string(i));
  EXPECT_EQ(texts.Size(), ShapedTexts::kLimit);
  const QFontMetrics metrics(ProgramFont());
  EXPECT_EQ(texts.Of("AV Wa").width, metrics.horizontalAdvance(QStringLiteral("AV Wa")));
  EXPECT_EQ(texts.Size(), 1u);
}

TEST(ShapedTexts, CanvasTextsLookAsQtDrawsThemFreshAndFromTheStore) {
  for (const qreal ratio : {1.0, 2.0}) {
    ShapedTexts shared;
    for (const char* text : kTexts) {
      SCOPED_TRACE(std::string(text) + " at ratio " + std::to_string(ratio));
      const QImage expected = DrawnByQt(text, ratio);
      EXPECT_EQ(DrawnByCanvas(text, ratio, nullptr), expected);
      EXPECT_EQ(DrawnByCanvas(text, ratio, &shared), expected);  // shaped here
      EXPECT_EQ(DrawnByCanvas(text, ratio, &shared), expected);  // found in the store
    }
  }
}

// A text drawn again comes from the box kept for its colours: the box keeps to the canvas's clip
// and to the colours it was drawn in, at whole-number ratios where boxes are kept and at 1.5
// where they are not.
TEST(ShapedTexts, TextsDrawnAgainKeepToTheClipAndToTheirColours) {
  struct Style {
    Colour text, background;
  };
  const Style styles[] = {{kDarkBlue, kLightGrey}, {kYellow, kBlue}, {kDarkBlue, kWhite}};
  // Through the middle of "Reg.Factor=" and the top half of "  3 ".
  const QRegion clip = QRegion(10, 0, 30, 20) + QRegion(60, 0, 40, 9);
  for (const qreal ratio : {1.0, 1.5, 2.0}) {
    ShapedTexts shared;
    for (int pass = 0; pass < 2; ++pass) {
      for (const Style& style : styles) {
        SCOPED_TRACE("ratio " + std::to_string(ratio) + ", pass " + std::to_string(pass));
        QImage expected = Paper(120, 20, ratio);
        {
          QPainter painter(&expected);
          painter.setClipRegion(clip);
          const QFont font = ProgramFont();
          painter.setFont(font);
          const QFontMetrics metrics(font);
          for (const auto& [x, text] : {std::pair{4, "Reg.Factor="}, std::pair{64, "  3 "}}) {
            const QString string = QString::fromLatin1(text);
            painter.fillRect(
                QRect(x, 3, metrics.horizontalAdvance(string), metrics.height()),
                QColor(style.background.red, style.background.green, style.background.blue));
            painter.setPen(QColor(style.text.red, style.text.green, style.text.blue));
            painter.drawText(QPoint(x, 3 + metrics.ascent()), string);
          }
        }
        QImage drawn = Paper(120, 20, ratio);
        {
          QtCanvas canvas(drawn, clip, &shared);
          canvas.SetTextBackground(style.background);
          canvas.SetTextColour(style.text);
          canvas.Text(4, 3, "Reg.Factor=");
          canvas.Text(64, 3, "  3 ");
        }
        EXPECT_EQ(drawn, expected);
      }
    }
  }
}

TEST(ShapedTexts, KeptBoxesAreLetGoPastTheirLimit) {
  ShapedTexts texts;
  const ShapedTexts::BoxStyle style{kDarkBlue, kLightGrey, QImage::Format_RGB32, 2};
  int kept = 0;
  for (int i = 1000; texts.BoxBytes() <= ShapedTexts::kBoxBytesLimit; ++i) {
    ASSERT_NE(texts.BoxOf(texts.Of(std::to_string(i)), style), nullptr);
    ++kept;
  }
  EXPECT_GT(kept, 100);
  ShapedTexts::Shaped& again = texts.Of("1000");
  EXPECT_EQ(texts.BoxBytes(), 0u);
  EXPECT_TRUE(again.boxes.empty());
  EXPECT_NE(texts.BoxOf(again, style), nullptr);
}

// Logical pixels set by one line.
using PixelSet = std::set<std::pair<int, int>>;

PixelSet InkedDevicePixels(const QImage& image) {
  PixelSet inked;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (PixelAt(image, x, y) != kWhite) inked.insert({x, y});
    }
  }
  return inked;
}

// Each logical pixel covers ratio by ratio device pixels.
PixelSet Scaled(const PixelSet& logical, int ratio) {
  PixelSet device;
  for (const auto& [x, y] : logical) {
    for (int dy = 0; dy < ratio; ++dy) {
      for (int dx = 0; dx < ratio; ++dx) device.insert({ratio * x + dx, ratio * y + dy});
    }
  }
  return device;
}

TEST(QtCanvasLines, WalkedLinesKeepTheirPixelsWhenDrawnInOneBatch) {
  struct Row {
    const char* name;
    int x1, y1, x2, y2;
    Pen pen;
    PixelSet expected;
  };
  const Row rows[] = {
      {"dotted diagonal", 1, 1, 6, 6, {PenStyle::Dotted, 1, kMagenta}, {{1, 1}, {3, 3}, {5, 5}}},
      {"dotted leftwards", 9, 4, 3, 4, {PenStyle::Dotted, 1, kMagenta}, {{9, 4}, {7, 4}, {5, 4}}},
      {"dotted upwards", 4, 9, 4, 3, {PenStyle::Dotted, 1, kMagenta}, {{4, 9}, {4, 7}, {4, 5}}},
      {"dotted downwards from an odd row",
       7,
       1,
       7,
       7,
       {PenStyle::Dotted, 1, kMagenta},
       {{7, 1}, {7, 3}, {7, 5}}},
      {"steep", 2, 1, 3, 5, {PenStyle::Solid, 1, kRed}, {{2, 1}, {2, 2}, {3, 3}, {3, 4}}},
      {"wide diagonal",
       3,
       3,
       5,
       5,
       {PenStyle::Solid, 2, kRed},
       {{2, 2}, {3, 2}, {2, 3}, {3, 3}, {4, 3}, {3, 4}, {4, 4}}},
  };
  for (const int ratio : {1, 2}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + " at ratio " + std::to_string(ratio));
      QImage image = Paper(12, 12, ratio);
      {
        QtCanvas canvas(image);
        canvas.MoveTo(row.x1, row.y1);
        canvas.LineTo(row.x2, row.y2, row.pen);
      }
      EXPECT_EQ(InkedDevicePixels(image), Scaled(row.expected, ratio));
      for (const auto& [x, y] : InkedDevicePixels(image)) {
        EXPECT_EQ(PixelAt(image, x, y), row.pen.colour);
      }
    }
  }
}

TEST(QtCanvasLines, ABoxOutlineIsItsFourEdges) {
  struct Row {
    const char* name;
    int left, top, right, bottom, width;
  };
  const Row rows[] = {
      {"thin", 2, 3, 9, 8, 1},
      {"wide pen", 3, 3, 10, 9, 3},
      {"two pixels high", 1, 5, 10, 7, 1},
  };
  for (const int ratio : {1, 2}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + " at ratio " + std::to_string(ratio));
      const Pen pen{PenStyle::Solid, row.width, kBlue};
      QImage box = Paper(14, 14, ratio);
      {
        QtCanvas canvas(box);
        canvas.Rectangle(row.left, row.top, row.right, row.bottom, pen, std::nullopt);
      }
      QImage edges = Paper(14, 14, ratio);
      {
        QtCanvas canvas(edges);
        const int lastX = row.right - 1;
        const int lastY = row.bottom - 1;
        canvas.MoveTo(row.left, row.top);
        canvas.LineTo(lastX, row.top, pen);
        canvas.LineTo(lastX, lastY, pen);
        canvas.LineTo(row.left, lastY, pen);
        canvas.LineTo(row.left, row.top, pen);
      }
      EXPECT_FALSE(InkedDevicePixels(box).empty());
      EXPECT_EQ(box, edges);
    }
  }
}

// A box's fill shows inside its outline, and there is no inside to a box two pixels across.
TEST(QtCanvasLines, ABoxFillShowsOnlyInsideItsOutline) {
  for (const int ratio : {1, 2}) {
    SCOPED_TRACE(ratio);
    QImage image = Paper(10, 10, ratio);
    {
      QtCanvas canvas(image);
      canvas.Rectangle(1, 1, 3, 8, Pen{PenStyle::Solid, 1, kBlue}, kLightGrey);
      canvas.Rectangle(5, 1, 8, 8, Pen{PenStyle::Solid, 1, kBlue}, kLightGrey);
    }
    PixelSet blue;
    PixelSet grey;
    for (int y = 1; y < 8; ++y) {
      for (int x : {1, 2, 5, 7}) blue.insert({x, y});
      (y == 1 || y == 7 ? blue : grey).insert({6, y});
    }
    PixelSet inked = blue;
    inked.insert(grey.begin(), grey.end());
    EXPECT_EQ(InkedDevicePixels(image), Scaled(inked, ratio));
    for (const auto& [x, y] : Scaled(grey, ratio)) EXPECT_EQ(PixelAt(image, x, y), kLightGrey);
    for (const auto& [x, y] : Scaled(blue, ratio)) EXPECT_EQ(PixelAt(image, x, y), kBlue);
  }
}

}  // namespace
}  // namespace lotto::test
