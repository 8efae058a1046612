// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The row of period buttons and Exit under the Frequency and Conjunction charts.

#include <array>

#include "app/command_ids.h"
#include "platform/window.h"

namespace lotto {

inline constexpr std::array<ButtonSpec, 6> kPeriodButtons{{
    {id_Period2Years, "2 Years", 7, 395, 104, 40},
    {id_Period1Year, "1 Year", 111, 395, 104, 40},
    {id_Period6Months, "6 Months", 215, 395, 104, 40},
    {id_Period3Months, "3 Months", 319, 395, 104, 40},
    {id_Period6Weeks, "6 Weeks", 423, 395, 104, 40},
    {id_Exit, "Exit", 527, 395, 105, 40},
}};

}  // namespace lotto
