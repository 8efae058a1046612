// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Makes the screen window of a screen state, over its owner.

#include <memory>
#include <string>

#include "app/analyzer_app.h"

namespace lotto {

std::unique_ptr<TMainWindow> MakeScreen(ScreenStateId state, TAnalyzerApp& app, TMainWindow& owner,
                                        const std::string& title);

}  // namespace lotto
