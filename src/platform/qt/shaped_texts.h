#pragma once
// Texts of the program font, shaped once and kept. Shaping a text (finding its glyphs, their
// kerning and its width) costs several times more than drawing it, and every paint of a screen
// draws the same labels again: the number axis alone is 98 digits. The Qt host keeps one for all
// its paints; a canvas made without one keeps its own for as long as it lives.

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

namespace lotto {

class ShapedTexts {
 public:
  struct Shaped {
    QList<QGlyphRun> runs;  // positioned with their baseline at lineAscent
    int width = 0;          // the advance, rounded as QFontMetrics rounds it
    qreal lineAscent = 0;
  };

  // Past this many different texts the store starts afresh: dates and counts vary without
  // bound over a long session, the labels of one screen number a few hundred.
  static constexpr std::size_t kLimit = 4096;

  ShapedTexts();

  const QFont& Font() const { return font_; }
  // The Latin-1 text in the program font.
  const Shaped& Of(std::string_view chars);
  std::size_t Size() const { return shaped_.size(); }

 private:
  QFont font_;
  std::map<std::string, Shaped, std::less<>> shaped_;
};

}  // namespace lotto
