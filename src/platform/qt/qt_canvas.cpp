// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_canvas.h"

#include <QFontMetrics>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace lotto {
namespace {

QColor ToQColor(Colour colour) { return QColor(colour.red, colour.green, colour.blue); }

}  // namespace

QtCanvas::QtCanvas(QImage& image, QRegion clip, ShapedTexts* texts)
    : image_(image), clip_(std::move(clip)), texts_(texts != nullptr ? *texts : ownTexts_) {
  const QFontMetrics metrics(texts_.Font());
  ascent_ = metrics.ascent();
  lineHeight_ = metrics.height();
  Resume();
}

QtCanvas::~QtCanvas() { FlushFills(); }

void QtCanvas::Suspend() {
  FlushFills();
  if (painter_.isActive()) painter_.end();
  bits_ = nullptr;
}

void QtCanvas::Resume() {
  if (painter_.isActive()) return;
  painter_.begin(&image_);
  if (!clip_.isEmpty()) painter_.setClipRegion(clip_);
  painter_.setFont(texts_.Font());
  PrepareDirectFill();
}

void QtCanvas::PrepareDirectFill() {
  bits_ = nullptr;
  deviceClip_.clear();
  const QImage::Format format = image_.format();
  const bool thirtyTwoBits = format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
                             format == QImage::Format_ARGB32_Premultiplied;
  const qreal ratio = image_.devicePixelRatio();
  if (!thirtyTwoBits || !painter_.isActive() || ratio < 1 || ratio != std::floor(ratio)) return;
  scale_ = static_cast<int>(ratio);
  // The painter took the image for itself when it began: these are the pixels it draws on.
  bits_ = image_.bits();
  bytesPerLine_ = image_.bytesPerLine();
  const QRect whole(0, 0, image_.width(), image_.height());
  if (clip_.isEmpty()) {
    deviceClip_.push_back(whole);
    return;
  }
  for (const QRect& rect : clip_) {
    const QRect device =
        QRect(rect.x() * scale_, rect.y() * scale_, rect.width() * scale_, rect.height() * scale_) &
        whole;
    if (!device.isEmpty()) deviceClip_.push_back(device);
  }
}

bool QtCanvas::FillDirectly(Colour colour) {
  if (bits_ == nullptr) return false;
  const quint32 pixel = qRgb(colour.red, colour.green, colour.blue);
  for (const QRect& rect : pending_) {
    if (rect.isEmpty()) continue;
    const QRect device(rect.x() * scale_, rect.y() * scale_, rect.width() * scale_,
                       rect.height() * scale_);
    for (const QRect& clip : deviceClip_) {
      const QRect area = device & clip;
      if (area.isEmpty()) continue;
      for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<quint32*>(bits_ + y * bytesPerLine_) + area.left();
        std::fill(line, line + area.width(), pixel);
      }
    }
  }
  return true;
}

void QtCanvas::CopyDirectly(const QImage& pixels, int deviceX, int deviceY) {
  const QRect placed(deviceX, deviceY, pixels.width(), pixels.height());
  for (const QRect& clip : deviceClip_) {
    const QRect area = placed & clip;
    if (area.isEmpty()) continue;
    for (int y = area.top(); y <= area.bottom(); ++y) {
      const auto* from = reinterpret_cast<const quint32*>(pixels.constScanLine(y - deviceY)) +
                         (area.left() - deviceX);
      auto* to = reinterpret_cast<quint32*>(bits_ + y * bytesPerLine_) + area.left();
      std::copy_n(from, area.width(), to);
    }
  }
}

void QtCanvas::Text(int x, int y, std::string_view chars) {
  ShapedTexts::Shaped& shaped = texts_.Of(chars);
  if (bits_ != nullptr) {
    const ShapedTexts::BoxStyle style{textColour_, textBackground_, image_.format(), scale_};
    if (const QImage* box = texts_.BoxOf(shaped, style)) {
      FlushFills();
      CopyDirectly(*box, x * scale_, y * scale_);
      return;
    }
  }
  Fill(QRect(x, y, shaped.width, lineHeight_), textBackground_);
  FlushFills();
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
    Fill(QRect(left, top, right - left, bottom - top), *brush);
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
  FillRects(stamps_, pen.colour);
}

void QtCanvas::Blit(int x, int y, const Image& image) {
  FlushFills();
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
  const Colour colour = pen.colour;
  const int width = pen.width < 1 ? 1 : pen.width;
  const bool dotted = pen.style == PenStyle::Dotted;
  if (x1 == x2 || y1 == y2) {
    const QRect span = StraightRect(x1, y1, x2, y2, width);
    if (!dotted) {
      if (!span.isEmpty()) Fill(span, colour);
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

void QtCanvas::FillDotted(const QRect& span, int x, int y, bool horizontal, Colour colour) {
  FlushFills();
  // Two texels, the pen's colour and nothing, tiled from the line's first pixel: every other
  // pixel of the span, as the walk below sets them, in one fill.
  QImage dots(horizontal ? 2 : 1, horizontal ? 1 : 2, QImage::Format_ARGB32_Premultiplied);
  dots.fill(Qt::transparent);
  dots.setPixelColor(0, 0, ToQColor(colour));
  painter_.setBrushOrigin(x, y);
  painter_.fillRect(span, QBrush(dots));
  painter_.setBrushOrigin(0, 0);
}

void QtCanvas::Fill(const QRect& rect, Colour colour) {
  if (!pending_.empty() && colour != pendingColour_) FlushFills();
  pendingColour_ = colour;
  pending_.push_back(rect);
}

void QtCanvas::FillRects(const std::vector<QRect>& rects, Colour colour) {
  if (rects.empty()) return;
  if (!pending_.empty() && colour != pendingColour_) FlushFills();
  pendingColour_ = colour;
  pending_.insert(pending_.end(), rects.begin(), rects.end());
}

void QtCanvas::FlushFills() {
  if (pending_.empty()) return;
  if (FillDirectly(pendingColour_)) {
    pending_.clear();
    return;
  }
  if (pending_.size() == 1) {
    painter_.fillRect(pending_.front(), ToQColor(pendingColour_));
  } else {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ToQColor(pendingColour_));
    painter_.drawRects(pending_.data(), static_cast<int>(pending_.size()));
    painter_.setBrush(Qt::NoBrush);
  }
  pending_.clear();
}

}  // namespace lotto
