// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every screen state's title, menu, help and way in: the registry of screens.

#include "app/screen_registry.h"
