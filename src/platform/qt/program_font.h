#pragma once
// The one font of the program's pictures and dialogs. Layouts place texts at fixed points and
// never measure them, so the font decides whether a field fits: DejaVu Sans Condensed Bold at
// 12 pixels (Debian's fonts-dejavu-extra) fits every field. Without that file, the family of
// the same name is asked for, then any condensed bold sans serif.

#include <QFont>

namespace lotto {

QFont ProgramFont();

}  // namespace lotto
