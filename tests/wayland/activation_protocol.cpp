// SPDX-License-Identifier: GPL-3.0-or-later
// The interface tables of the xdg-activation protocol, as wayland-scanner writes them in C. The
// header declares them extern first, so that the tables keep the linkage they have in C.
#include "xdg-activation-v1-client-protocol.h"

extern "C" {
#include "xdg-activation-v1-protocol.c"
}
