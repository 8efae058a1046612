// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one font of the program's pictures and dialogs. Layouts place texts at fixed points and
// never measure them, so the font decides whether a field fits: DejaVu Sans Condensed Bold at
// 12 pixels fits every field. The font file is built into the program (from Debian's
// fonts-dejavu-extra) and used where the machine lacks the face, so the screens look the same
// on a machine without it; where the machine has it, its own copy is used.

#include <QFont>
#include <QString>

namespace lotto {

// The built-in font file, as a Qt resource path.
inline constexpr const char* kEmbeddedFontFile = ":/fonts/DejaVuSansCondensed-Bold.ttf";

QFont ProgramFont();

}  // namespace lotto
