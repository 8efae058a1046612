// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Colours as (red, green, blue), and the named colours the screens draw with.

#include <cstdint>

namespace lotto {

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;

  friend constexpr bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kLightGrey{192, 192, 192};
inline constexpr Colour kDarkGrey{127, 127, 127};
inline constexpr Colour kRed{255, 0, 0};
inline constexpr Colour kDarkRed{127, 0, 0};
inline constexpr Colour kBlue{0, 0, 255};
inline constexpr Colour kDarkBlue{0, 0, 127};
inline constexpr Colour kYellow{255, 255, 0};
inline constexpr Colour kMagenta{255, 0, 255};
inline constexpr Colour kPurple{127, 0, 127};
inline constexpr Colour kViolet{127, 0, 255};
inline constexpr Colour kDarkGreen{0, 127, 0};
inline constexpr Colour kGreen{0, 255, 0};
inline constexpr Colour kCyan{0, 255, 255};
inline constexpr Colour kOrange{255, 127, 0};
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kWhite{255, 255, 255};

}  // namespace lotto
