// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a user does to the frame, done by the program itself: a left click on a push button or
// in the client area, a menu item chosen, and the wait until Qt has delivered what that queued.
// The tests and the screen renderer drive the real program through these, so both reach the
// screens by the same road as a person at the desk.

#include "platform/qt/qt_host.h"

namespace lotto {

// Clicks the top window's push button with the left mouse button; false when the frame shows
// no such button or it cannot be clicked.
bool PressButton(QtHost& host, int buttonId);

// Triggers the menu item; false when the menu bar holds no such item or it is grayed.
bool ChooseMenuItem(QtHost& host, int commandId);

// A left click at (x, y) of the client area.
void ClickClientArea(QtHost& host, int x, int y);

// Lets Qt deliver what is queued: repaints, and the deletion of closed windows' widgets.
void ProcessQueuedEvents();

}  // namespace lotto
