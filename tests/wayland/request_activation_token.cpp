// SPDX-License-Identifier: GPL-3.0-or-later
// Asks the Wayland compositor for an activation token, as a launcher does for the program it
// starts, and prints it: request_activation_token [APP_ID]. Exit status 1 when the compositor
// offers no xdg_activation_v1 or gives no token.
#include <wayland-client.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "xdg-activation-v1-client-protocol.h"

namespace {

struct Session {
  xdg_activation_v1* activation = nullptr;
  std::string token;
  bool done = false;
};

void NoteGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
    static_cast<Session*>(data)->activation = static_cast<xdg_activation_v1*>(
        wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
  }
}

void ForgetGlobal(void*, wl_registry*, uint32_t) {}

void TokenDone(void* data, xdg_activation_token_v1*, const char* token) {
  auto* session = static_cast<Session*>(data);
  session->token = token;
  session->done = true;
}

constexpr wl_registry_listener kRegistryListener{NoteGlobal, ForgetGlobal};
constexpr xdg_activation_token_v1_listener kTokenListener{TokenDone};

}  // namespace

int main(int argc, char** argv) {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "request_activation_token: no Wayland display\n");
    return 1;
  }
  Session session;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &session);
  wl_display_roundtrip(display);
  if (session.activation == nullptr) {
    std::fprintf(stderr, "request_activation_token: the compositor offers no xdg_activation_v1\n");
    return 1;
  }
  xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(session.activation);
  xdg_activation_token_v1_add_listener(request, &kTokenListener, &session);
  if (argc > 1) xdg_activation_token_v1_set_app_id(request, argv[1]);
  xdg_activation_token_v1_commit(request);
  while (!session.done && wl_display_dispatch(display) >= 0) {
  }
  if (session.token.empty()) return 1;
  std::printf("%s\n", session.token.c_str());
  xdg_activation_token_v1_destroy(request);
  xdg_activation_v1_destroy(session.activation);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return 0;
}
