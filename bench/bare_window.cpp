// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick for the analyser's start-up: a bare Qt Widgets program that shows an empty
// 640 x 480 window and ends after its first paint, the way the analyser ends when
// LOTTO_QUIT_AFTER_FIRST_PAINT is set. With --with-text the window shows one line of text in
// the default font, so that the start-up also pays for the font system, which an empty window
// never touches; --with-widgets adds a menu bar with two menus and eleven push buttons, the kinds
// of widget the analyser's main window has.
//
// Usage: bench_bare_window [--with-text | --with-widgets]

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <cstdlib>
#include <cstring>

namespace {

// The same watcher as the analyser's: the end is queued behind the paint and its flush, and the
// process ends at once, without its teardown.
class QuitAfterFirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, [] { std::_Exit(0); });
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(640, 480);
  const bool widgets = argc > 1 && std::strcmp(argv[1], "--with-widgets") == 0;
  if (widgets || (argc > 1 && std::strcmp(argv[1], "--with-text") == 0)) {
    auto* label = new QLabel(QStringLiteral("Bare window"), &window);
    label->move(10, 40);
  }
  if (widgets) {
    auto* layout = new QVBoxLayout(&window);
    auto* menuBar = new QMenuBar(&window);
    layout->setMenuBar(menuBar);
    menuBar->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("Exit"));
    menuBar->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("About"));
    for (int i = 0; i < 11; ++i) {
      auto* button = new QPushButton(QStringLiteral("Button %1").arg(i + 1), &window);
      button->setGeometry(10 + 56 * i, 260, 54, 35);
    }
  }
  QuitAfterFirstPaint quitAfterFirstPaint;
  window.installEventFilter(&quitAfterFirstPaint);
  window.show();
  return QApplication::exec();
}
