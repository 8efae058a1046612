// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_dialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include "platform/qt/program_font.h"

namespace lotto {

// The templates were laid out for a screen font whose characters average 7 pixels on a
// horizontal base unit of 8. The program font's letters average 7 pixels too, so the unit is
// their average plus one, which keeps every template text inside its rectangle.
DialogBaseUnits ProgramDialogBaseUnits() {
  const QFontMetrics metrics(ProgramFont());
  const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  const int average = (metrics.horizontalAdvance(letters) / 26 + 1) / 2;
  return {average + 1, metrics.height()};
}

QSize DialogPixels(const DialogBaseUnits& units, int width, int height) {
  return {width * units.horizontal / 4, height * units.vertical / 8};
}

void RunTemplateDialog(QWidget* parent, QPoint ownerOrigin, const DialogTemplate& dialog,
                       const QImage& icon) {
  const DialogBaseUnits units = ProgramDialogBaseUnits();
  auto pixels = [&](int x, int y) { return DialogPixels(units, x, y); };
  auto rectOf = [&](const DialogControl& control) {
    const QSize origin = pixels(control.x, control.y);
    return QRect(QPoint(origin.width(), origin.height()), pixels(control.width, control.height));
  };

  QDialog box(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint);
  box.setWindowTitle(QString::fromLatin1(dialog.caption.c_str()));
  box.setFont(ProgramFont());
  box.setModal(true);
  box.setFixedSize(pixels(dialog.width, dialog.height));
  const QSize offset = pixels(dialog.x, dialog.y);
  box.move(ownerOrigin + QPoint(offset.width(), offset.height()));
  box.setAutoFillBackground(true);

  for (const DialogControl& control : dialog.controls) {
    const QString text = QString::fromLatin1(control.text.c_str());
    switch (control.kind) {
      case DialogControlKind::Text:
      case DialogControlKind::CentredText: {
        auto* label = new QLabel(text, &box);
        label->setWordWrap(true);
        label->setAlignment(
            (control.kind == DialogControlKind::CentredText ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignTop);
        label->setGeometry(rectOf(control));
        break;
      }
      case DialogControlKind::Icon: {
        auto* label = new QLabel(&box);
        label->setPixmap(QPixmap::fromImage(icon));
        label->setGeometry(QRect(rectOf(control).topLeft(), icon.size()));
        break;
      }
      case DialogControlKind::OkButton: {
        auto* button = new QPushButton(text, &box);
        button->setGeometry(rectOf(control));
        button->setDefault(true);
        QObject::connect(button, &QPushButton::clicked, &box, &QDialog::accept);
        break;
      }
      case DialogControlKind::BlackFrame: {
        auto* frame = new QFrame(&box);
        frame->setFrameShape(QFrame::Box);
        frame->setLineWidth(1);
        frame->setStyleSheet(QStringLiteral("QFrame { border: 1px solid black; }"));
        frame->setGeometry(rectOf(control));
        frame->lower();
        break;
      }
    }
  }
  box.exec();
}

}  // namespace lotto
