// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_user_input.h"

#include <QAction>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>

namespace lotto {
namespace {

// A press and a release of the left button at one point, as the window system reports a click.
void LeftClick(QWidget* widget, QPoint position) {
  const QPointF local(position);
  const QPointF global(widget->mapToGlobal(position));
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &release);
}

}  // namespace

bool PressButton(QtHost& host, int buttonId) {
  QPushButton* button = host.Button(buttonId);
  if (button == nullptr || !button->isVisible() || !button->isEnabled()) return false;
  LeftClick(button, button->rect().center());
  ProcessQueuedEvents();
  return true;
}

bool ChooseMenuItem(QtHost& host, int commandId) {
  QAction* action = host.MenuAction(commandId);
  if (action == nullptr || !action->isEnabled()) return false;
  action->trigger();
  ProcessQueuedEvents();
  return true;
}

void ClickClientArea(QtHost& host, int x, int y) {
  LeftClick(host.ClientWidget(), QPoint(x, y));
  ProcessQueuedEvents();
}

void ProcessQueuedEvents() {
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace lotto
