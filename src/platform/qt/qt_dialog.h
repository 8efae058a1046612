// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds a modal dialog from a template and runs it until OK or Close. Dialog units are
// converted with the base units of the program font: a quarter of the horizontal unit across
// (the letters' average width plus one pixel), an eighth of its height down.

#include <QImage>
#include <QPoint>
#include <QSize>

#include "platform/dialog_template.h"

class QWidget;

namespace lotto {

struct DialogBaseUnits {
  int horizontal;
  int vertical;
};

DialogBaseUnits ProgramDialogBaseUnits();
QSize DialogPixels(const DialogBaseUnits& units, int width, int height);

// ownerOrigin: the owner's client origin on the screen; the dialog is placed relative to it.
void RunTemplateDialog(QWidget* parent, QPoint ownerOrigin, const DialogTemplate& dialog,
                       const QImage& icon);

}  // namespace lotto
