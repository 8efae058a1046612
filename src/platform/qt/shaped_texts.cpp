#include "platform/qt/shaped_texts.h"

#include <QTextLayout>
#include <utility>

#include "platform/qt/program_font.h"

namespace lotto {

ShapedTexts::ShapedTexts() : font_(ProgramFont()) {}

const ShapedTexts::Shaped& ShapedTexts::Of(std::string_view chars) {
  if (auto found = shaped_.find(chars); found != shaped_.end()) return found->second;
  if (shaped_.size() >= kLimit) shaped_.clear();
  const QString text = QString::fromLatin1(chars.data(), static_cast<qsizetype>(chars.size()));
  QTextLayout layout(text, font_);
  layout.beginLayout();
  const QTextLine line = layout.createLine();
  layout.endLayout();
  Shaped shaped{layout.glyphRuns(), qRound(line.horizontalAdvance()), line.ascent()};
  return shaped_.emplace(std::string(chars), std::move(shaped)).first->second;
}

}  // namespace lotto
