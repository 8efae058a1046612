// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/window_activation.h"

#include <wayland-client.h>

#include <QGuiApplication>
#include <QWidget>
#include <cstring>

namespace lotto {
namespace {

void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, "xdg_activation_v1") == 0) *static_cast<bool*>(data) = true;
}

void ForgetGlobal(void*, wl_registry*, uint32_t) {}

constexpr wl_registry_listener kRegistryListener{NoteGlobal, ForgetGlobal};

}  // namespace

bool WaylandOffersActivation() {
  // A connection of its own: the compositor lists its globals to every client alike.
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return false;
  bool offered = false;
  wl_registry* registry = wl_display_get_registry(display);
  if (registry != nullptr) {
    wl_registry_add_listener(registry, &kRegistryListener, &offered);
    if (wl_display_roundtrip(display) < 0) offered = false;
    wl_registry_destroy(registry);
  }
  wl_display_disconnect(display);
  return offered;
}

SingleInstance::Answer BringWindowForward(QWidget& window, const QString& activationToken) {
  if (window.isMinimized()) window.showNormal();
  if (!QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
    window.raise();
    window.activateWindow();
    return SingleInstance::Answer::Raised;
  }
  // Without the protocol Qt could only warn that it cannot activate; without a token the
  // compositor decides from the window's own last input, which is rarely recent.
  if (activationToken.isEmpty() || !WaylandOffersActivation()) {
    return SingleInstance::Answer::Told;
  }
  qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
  window.activateWindow();
  return SingleInstance::Answer::Raised;
}

}  // namespace lotto
