// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts of the program font, shaped once and kept, and drawn once for each pair of colours and
// kept as the pixels of their box. Shaping a text (finding its glyphs, their kerning and its
// width) costs several times more than drawing it, and drawing its glyphs costs many times more
// than copying the pixels they leave, while every paint of a screen draws the same labels again:
// the number axis alone is 98 digits. The Qt host keeps one for all its paints; a canvas made
// without one keeps its own for as long as it lives.
//
// A text's box is its advance wide and a line high, filled with its background; drawn on that
// opaque box, its pixels inside depend only on the text, the two colours, the image's format and
// its scale, so the box drawn once can be copied wherever the same text is drawn again. Only a
// text whose glyphs stay inside the box is kept that way: a glyph reaching out of it blends with
// whatever lies around the box, so such a text is drawn afresh every time.

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QList>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/colour.h"

namespace lotto {

class ShapedTexts {
 public:
  // How a text's box is drawn: its colours, and the image's pixel format and whole-number scale.
  struct BoxStyle {
    Colour text;
    Colour background;
    QImage::Format format = QImage::Format_RGB32;  // one of 32 bits a pixel
    int scale = 1;
    friend bool operator==(const BoxStyle&, const BoxStyle&) = default;
  };
  struct Box {
    BoxStyle style;
    std::optional<QImage> pixels;  // none when a glyph reaches out of the box
  };
  struct Shaped {
    QList<QGlyphRun> runs;  // positioned with their baseline at lineAscent
    int width = 0;          // the advance, rounded as QFontMetrics rounds it
    qreal lineAscent = 0;
    std::vector<Box> boxes;  // the box drawn in each style asked for so far
  };

  // Past this many different texts the store starts afresh: dates and counts vary without
  // bound over a long session, the labels of one screen number a few hundred.
  static constexpr std::size_t kLimit = 4096;
  // Past this many bytes of kept boxes they are let go (the shaped texts stay): a few screens'
  // labels in a few colours.
  static constexpr std::size_t kBoxBytesLimit = 4u << 20;

  ShapedTexts();

  const QFont& Font() const { return font_; }
  // The font's ascent and line height, as the canvas places texts by them.
  int Ascent() const { return ascent_; }
  int LineHeight() const { return lineHeight_; }
  // The Latin-1 text in the program font.
  Shaped& Of(std::string_view chars);
  std::size_t Size() const { return shaped_.size(); }
  // The pixels of the text's box in the style, device pixels; none when they cannot be copied
  // (a glyph reaches out of the box, or the box is empty).
  const QImage* BoxOf(Shaped& shaped, const BoxStyle& style);
  std::size_t BoxBytes() const { return boxBytes_; }

 private:
  std::optional<QImage> DrawBox(const Shaped& shaped, const BoxStyle& style);
  // Room on the scratch image for a painting of this many logical pixels in the style.
  void PrepareScratch(int width, int height, const BoxStyle& style);
  void LetBoxesGo();

  QFont font_;
  int ascent_ = 0;
  int lineHeight_ = 0;
  std::map<std::string, Shaped, std::less<>> shaped_;
  std::size_t boxBytes_ = 0;
  QImage scratch_;  // where boxes are drawn, kept for the next
};

}  // namespace lotto
