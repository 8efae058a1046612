// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/qt_app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include "platform/qt/qt_user_input.h"
#include "resources/pictures.h"
#include "screens/screen_factory.h"

namespace lotto::test {

QtApp::QtApp(DrawHistory history)
    : host_(std::make_unique<QtHost>(IconVH())),
      app_(std::make_unique<TAnalyzerApp>(*host_, std::move(history), MakeScreen)) {
  host_->SetEvents(app_.get());
  app_->Start();
  ProcessEvents();
}

QtApp::~QtApp() {
  app_.reset();
  host_.reset();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool QtApp::Press(int buttonId) { return PressButton(*host_, buttonId); }

bool QtApp::ChooseMenu(int commandId) { return ChooseMenuItem(*host_, commandId); }

void QtApp::ClickAt(int x, int y) { ClickClientArea(*host_, x, y); }

void QtApp::ProcessEvents() { ProcessQueuedEvents(); }

QImage QtApp::Grab() { return host_->ClientImage(); }

namespace {

void AnswerWhenShown(QMessageBox::StandardButton button, QString* asked,
                     QMessageBox::StandardButtons* offered, int triesLeft) {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr || !box->isVisible()) {
    if (triesLeft > 0) {
      QTimer::singleShot(10, [=] { AnswerWhenShown(button, asked, offered, triesLeft - 1); });
    }
    return;
  }
  if (asked != nullptr) *asked = box->text();
  if (offered != nullptr) *offered = box->standardButtons();
  if (QAbstractButton* answer = box->button(button)) {
    answer->click();
  } else {
    // The box does not offer that answer: end it as closing it would, and say so.
    if (asked != nullptr) *asked = "(no such button) " + box->text();
    box->reject();
  }
}

}  // namespace

void AnswerNextMessageBox(QMessageBox::StandardButton button, QString* asked,
                          QMessageBox::StandardButtons* offered) {
  QTimer::singleShot(0, [=] { AnswerWhenShown(button, asked, offered, 500); });
}

void SaveScreenshot(const QImage& image, const char* name) {
  const QString folder = qEnvironmentVariable("LOTTO_SCREENSHOT_DIR");
  if (!folder.isEmpty()) image.save(folder + "/" + QString::fromLatin1(name) + ".png");
}

Colour PixelAt(const QImage& image, int x, int y) {
  const QRgb rgb = image.pixel(x, y);
  return Colour{static_cast<std::uint8_t>(qRed(rgb)), static_cast<std::uint8_t>(qGreen(rgb)),
                static_cast<std::uint8_t>(qBlue(rgb))};
}

bool BoxHolds(const QImage& image, int left, int top, int right, int bottom, Colour colour) {
  for (int x = left; x <= right; ++x) {
    for (int y = top; y <= bottom; ++y) {
      if (PixelAt(image, x, y) == colour) return true;
    }
  }
  return false;
}

}  // namespace lotto::test
