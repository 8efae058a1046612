// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/shaped_texts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <utility>

#include "platform/qt/program_font.h"

namespace lotto {
namespace {

// Room around a box, in logical pixels, in which a glyph reaching out of it would show.
constexpr int kMargin = 4;

QColor ToQColor(Colour colour) { return QColor(colour.red, colour.green, colour.blue); }

QImage DevicePixels(int width, int height, const ShapedTexts::BoxStyle& style) {
  QImage image(width * style.scale, height * style.scale, style.format);
  image.setDevicePixelRatio(style.scale);
  return image;
}

// The runs with their box's top-left at `topLeft`, as the canvas draws them: the baseline one
// ascent below the box's top.
void DrawRuns(QPainter& painter, const ShapedTexts::Shaped& shaped, QPointF topLeft, int ascent) {
  const QPointF origin(topLeft.x(), topLeft.y() + ascent - shaped.lineAscent);
  for (const QGlyphRun& run : shaped.runs) painter.drawGlyphRun(origin, run);
}

// The scratch image's least size, in logical pixels: room for most texts at once.
constexpr int kScratchWidth = 640;
constexpr int kScratchHeight = 32;

// True when every pixel of `area` outside `inside` is black (0xFF000000 in every 32-bit format
// a box is kept for).
bool OnlyInside(const QImage& image, const QRect& area, const QRect& inside) {
  const auto black = [](quint32 pixel) { return pixel == 0xFF000000u; };
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const auto* line = reinterpret_cast<const quint32*>(image.constScanLine(y));
    if (y < inside.top() || y > inside.bottom()) {
      if (!std::all_of(line + area.left(), line + area.right() + 1, black)) return false;
    } else if (!std::all_of(line + area.left(), line + inside.left(), black) ||
               !std::all_of(line + inside.right() + 1, line + area.right() + 1, black)) {
      return false;
    }
  }
  return true;
}

}  // namespace

ShapedTexts::ShapedTexts() : font_(ProgramFont()) {
  const QFontMetrics metrics(font_);
  ascent_ = metrics.ascent();
  lineHeight_ = metrics.height();
}

ShapedTexts::Shaped& ShapedTexts::Of(std::string_view chars) {
  if (boxBytes_ > kBoxBytesLimit) LetBoxesGo();
  if (auto found = shaped_.find(chars); found != shaped_.end()) return found->second;
  if (shaped_.size() >= kLimit) {
    shaped_.clear();
    boxBytes_ = 0;
  }
  const QString text = QString::fromLatin1(chars.data(), static_cast<qsizetype>(chars.size()));
  QTextLayout layout(text, font_);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  Shaped shaped{layout.glyphRuns(), qRound(line.horizontalAdvance()), line.ascent(), {}};
  return shaped_.emplace(std::string(chars), std::move(shaped)).first->second;
}

const QImage* ShapedTexts::BoxOf(Shaped& shaped, const BoxStyle& style) {
  for (const Box& box : shaped.boxes) {
    if (box.style == style) return box.pixels ? &*box.pixels : nullptr;
  }
  Box box{style, DrawBox(shaped, style)};
  if (box.pixels) boxBytes_ += static_cast<std::size_t>(box.pixels->sizeInBytes());
  shaped.boxes.push_back(std::move(box));
  return shaped.boxes.back().pixels ? &*shaped.boxes.back().pixels : nullptr;
}

// One painting on a scratch image: the glyphs white on black with room around their box, to see
// whether any pixel they touch lies outside it, however faint the glyph's edge; and beside it
// the box itself, filled with the background and drawn in the text's colour, clipped to the box.
std::optional<QImage> ShapedTexts::DrawBox(const Shaped& shaped, const BoxStyle& style) {
  if (shaped.width <= 0 || lineHeight_ <= 0) return std::nullopt;
  const QRect cover(0, 0, shaped.width + 2 * kMargin, lineHeight_ + 2 * kMargin);
  const QRect box(cover.right() + 1 + kMargin, 0, shaped.width, lineHeight_);
  PrepareScratch(box.right() + 1, cover.height(), style);
  {
    QPainter painter(&scratch_);
    painter.setFont(font_);
    painter.fillRect(cover, Qt::black);
    painter.setPen(Qt::white);
    DrawRuns(painter, shaped, QPointF(kMargin, kMargin), ascent_);
    painter.fillRect(box, ToQColor(style.background));
    painter.setClipRect(box);
    painter.setPen(ToQColor(style.text));
    DrawRuns(painter, shaped, box.topLeft(), ascent_);
  }
  const int scale = style.scale;
  const QRect deviceCover(0, 0, cover.width() * scale, cover.height() * scale);
  const QRect inside(kMargin * scale, kMargin * scale, shaped.width * scale, lineHeight_ * scale);
  if (!OnlyInside(scratch_, deviceCover, inside)) return std::nullopt;
  return scratch_.copy(box.x() * scale, box.y() * scale, box.width() * scale, box.height() * scale);
}

void ShapedTexts::PrepareScratch(int width, int height, const BoxStyle& style) {
  if (scratch_.format() == style.format && scratch_.devicePixelRatio() == style.scale &&
      scratch_.width() >= width * style.scale && scratch_.height() >= height * style.scale) {
    return;
  }
  scratch_ = DevicePixels(std::max(width, kScratchWidth), std::max(height, kScratchHeight), style);
}

void ShapedTexts::LetBoxesGo() {
  for (auto& [text, shaped] : shaped_) shaped.boxes.clear();
  boxBytes_ = 0;
}

}  // namespace lotto
