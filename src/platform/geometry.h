// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace lotto {

// A rectangle from (left, top) up to but not including (right, bottom).
struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

// The client area of every window object, and the part of it that screens repaint.
inline constexpr int kClientWidth = 638;
inline constexpr int kClientHeight = 440;
inline constexpr Rect kWorkArea{3, 3, 637, 394};

}  // namespace lotto
