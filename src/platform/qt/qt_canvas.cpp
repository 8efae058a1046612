#include "platform/qt/qt_canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <cstdlib>

namespace lotto {
namespace {

QColor ToQColor(Colour colour) { return QColor(colour.red, colour.green, colour.blue); }

}  // namespace

QtCanvas::QtCanvas(QImage& image, const QRegion& clip, ShapedTexts* texts)
    : image_(image), clip_(clip), texts_(texts != nullptr ? *texts : ownTexts_) {
  const QFontMetrics metrics(texts_.Font());
  ascent_ = metrics.ascent();
  lineHeight_ = metrics.height();
  Resume();
}

void QtCanvas::Suspend() {
  if (painter_.isActive()) painter_.end();
}

void QtCanvas::Resume() {
  if (painter_.isActive()) return;
  painter_.begin(&image_);
  if (!clip_.isEmpty()) painter_.setClipRegion(clip_);
  painter_.setFont(texts_.Font());
}

void QtCanvas::Text(int x, int y, std::string_view chars) {
  const ShapedTexts::Shaped& shaped = texts_.Of(chars);
  painter_.fillRect(QRect(x, y, shaped.width, lineHeight_), ToQColor(textBackground_));
  painter_.setPen(ToQColor(textColour_));
  // The text's baseline lies the font's ascent below y.
  const QPointF origin(x, y + ascent_ - shaped.lineAscent);
  for (const QGlyphRun& run : shaped.runs) painter_.drawGlyphRun(origin, run);
}

void QtCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void QtCanvas::LineTo(int x, int y, const Pen& pen) {
  Segment(penX_, penY_, x, y, pen);
  penX_ = x;
  penY_ = y;
}

void QtCanvas::Rectangle(int left, int top, int right, int bottom, const Pen& pen,
                         std::optional<Colour> brush) {
  if (right <= left || bottom <= top) return;
  // A one-pixel outline of a box two pixels or less across covers it whole: no fill shows.
  const bool filled = pen.width > 1 || (right - left > 2 && bottom - top > 2);
  if (brush && filled) {
    painter_.fillRect(QRect(left, top, right - left, bottom - top), ToQColor(*brush));
  }
  // The outline runs over the pixels from (left, top) to (right - 1, bottom - 1).
  const int lastX = right - 1;
  const int lastY = bottom - 1;
  // The four edges in one fill call, with the corner that a box one pixel wide or high leaves
  // out: screens draw hundreds of small boxes.
  const int width = pen.width < 1 ? 1 : pen.width;
  stamps_.clear();
  for (const QRect& edge :
       {StraightRect(left, top, lastX, top, width), StraightRect(lastX, top, lastX, lastY, width),
        StraightRect(lastX, lastY, left, lastY, width),
        StraightRect(left, lastY, left, top, width)}) {
    if (!edge.isEmpty()) stamps_.push_back(edge);
  }
  if (left == lastX || top == lastY) {
    const QRect corner = StampRect(lastX, lastY, pen.width);
    if (!corner.isEmpty()) stamps_.push_back(corner);
  }
  FillRects(stamps_, ToQColor(pen.colour));
}

void QtCanvas::Blit(int x, int y, const Image& image) {
  QImage picture(image.width, image.height, QImage::Format_RGB32);
  for (int row = 0; row < image.height; ++row) {
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
    for (int column = 0; column < image.width; ++column) {
      const Colour& c = image.At(column, row);
      line[column] = qRgb(c.red, c.green, c.blue);
    }
  }
  painter_.drawImage(QPoint(x, y), picture);
}

void QtCanvas::Segment(int x1, int y1, int x2, int y2, const Pen& pen) {
  const QColor colour = ToQColor(pen.colour);
  const int width = pen.width < 1 ? 1 : pen.width;
  const bool dotted = pen.style == PenStyle::Dotted;
  if (x1 == x2 || y1 == y2) {
    const QRect span = StraightRect(x1, y1, x2, y2, width);
    if (!dotted) {
      if (!span.isEmpty()) painter_.fillRect(span, colour);
      return;
    }
    if (width == 1) {
      if (!span.isEmpty()) FillDotted(span, x1, y1, y1 == y2, colour);
      return;
    }
  }
  // Bresenham's walk, leaving out the end point; a dotted pen sets every other pixel. The pixels
  // go to the painter in one batch: one fill call per pixel made a dotted line across the window
  // cost more than the rest of a paint.
  stamps_.clear();
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int x = x1;
  int y = y1;
  for (int index = 0; x != x2 || y != y2; ++index) {
    if (!dotted || index % 2 == 0) stamps_.push_back(StampRect(x, y, width));
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
  FillRects(stamps_, colour);
}

QRect QtCanvas::StraightRect(int x1, int y1, int x2, int y2, int width) {
  // The span without its end point, widened about its centre.
  const int low = width / 2;
  if (y1 == y2) {
    const int from = x1 <= x2 ? x1 : x2 + 1;
    const int to = x1 <= x2 ? x2 - 1 : x1;
    return to >= from ? QRect(from, y1 - low, to - from + 1, width) : QRect();
  }
  const int from = y1 <= y2 ? y1 : y2 + 1;
  const int to = y1 <= y2 ? y2 - 1 : y1;
  return to >= from ? QRect(x1 - low, from, width, to - from + 1) : QRect();
}

QRect QtCanvas::StampRect(int x, int y, int width) {
  const int low = width / 2;
  return QRect(x - low, y - low, width, width);
}

void QtCanvas::FillDotted(const QRect& span, int x, int y, bool horizontal, const QColor& colour) {
  // Two texels, the pen's colour and nothing, tiled from the line's first pixel: every other
  // pixel of the span, as the walk below sets them, in one fill.
  QImage dots(horizontal ? 2 : 1, horizontal ? 1 : 2, QImage::Format_ARGB32_Premultiplied);
  dots.fill(Qt::transparent);
  dots.setPixelColor(0, 0, colour);
  painter_.setBrushOrigin(x, y);
  painter_.fillRect(span, QBrush(dots));
  painter_.setBrushOrigin(0, 0);
}

void QtCanvas::FillRects(const std::vector<QRect>& rects, const QColor& colour) {
  if (rects.empty()) return;
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(colour);
  painter_.drawRects(rects.data(), static_cast<int>(rects.size()));
  painter_.setBrush(Qt::NoBrush);
}

}  // namespace lotto
