#include "platform/qt/program_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace lotto {
namespace {

constexpr int kPixelSize = 12;
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
    "/usr/local/share/fonts/DejaVuSansCondensed-Bold.ttf",
};

QString LoadFamily() {
  for (const char* file : kFontFiles) {
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(file));
    if (id >= 0) {
      const QStringList families = QFontDatabase::applicationFontFamilies(id);
      if (!families.isEmpty()) return families.front();
    }
  }
  return QStringLiteral("DejaVu Sans Condensed");
}

}  // namespace

QFont ProgramFont() {
  static const QString family = LoadFamily();
  QFont font(family);
  font.setPixelSize(kPixelSize);
  font.setBold(true);
  // The condensed faces share the family name "DejaVu Sans"; the style picks the face.
  font.setStyleName(QStringLiteral("Condensed Bold"));
  font.setStyleHint(QFont::SansSerif);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace lotto
