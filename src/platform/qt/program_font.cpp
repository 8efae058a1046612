// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/program_font.h"

#include <QFontDatabase>
#include <QStringList>

namespace lotto {
namespace {

constexpr int kPixelSize = 12;

// The condensed faces share the family name "DejaVu Sans"; the style picks the face.
constexpr QLatin1String kFamily("DejaVu Sans");
constexpr QLatin1String kStyle("Condensed Bold");

QString LoadFamily() {
  // Where the system has the face, the font system takes it from there even with the built-in
  // copy added, so the copy is added only where it is missing: adding it has the font system
  // read the whole face, a millisecond and more of every start and a megabyte of memory.
  if (QFontDatabase::styles(kFamily).contains(kStyle)) return QString(kFamily);
  const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kEmbeddedFontFile));
  if (id >= 0) {
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty()) return families.front();
  }
  // Not reached with the font built in; the family of the same name, else any condensed bold
  // sans serif, keeps the program running.
  return QString(kFamily);
}

}  // namespace

QFont ProgramFont() {
  static const QString family = LoadFamily();
  QFont font(family);
  font.setPixelSize(kPixelSize);
  font.setBold(true);
  font.setStyleName(QString(kStyle));
  font.setStyleHint(QFont::SansSerif);
  font.setHintingPreference(QFont::PreferFullHinting);
  return font;
}

}  // namespace lotto
