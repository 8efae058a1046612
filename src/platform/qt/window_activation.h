// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bringing the program's window forward when a later copy asks. On X11 the window raises itself
// and takes the keyboard. On Wayland a program may not: it asks the compositor through the
// xdg-activation protocol, with a token that the desktop gave the copy it started (in
// XDG_ACTIVATION_TOKEN); Qt sends that request when the token is in this process's environment.
// Where the compositor offers no such protocol, or no token came, the window cannot be brought
// forward, and the answer says so.

#include <QString>

#include "platform/qt/single_instance.h"

class QWidget;

namespace lotto {

// Whether the Wayland compositor this process would connect to offers xdg_activation_v1;
// false without one.
bool WaylandOffersActivation();

// Shows the window restored (if minimized) and brings it forward as the platform allows, with
// the desktop's activation token from the copy that asked, if any.
SingleInstance::Answer BringWindowForward(QWidget& window, const QString& activationToken);

}  // namespace lotto
