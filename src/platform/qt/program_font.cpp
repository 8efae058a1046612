#include "platform/qt/program_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace lotto {
namespace {

constexpr int kPixelSize = 12;

QString LoadFamily() {
  const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kEmbeddedFontFile));
  if (id >= 0) {
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) return families.front();
  }
  // Not reached with the font built in; the family of the same name, else any condensed bold
  // sans serif, keeps the program running.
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
