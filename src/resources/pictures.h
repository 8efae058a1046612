// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's picture "BITMAP_1" (221 x 150, 16 colours) and the program's icon "VH",
// both drawn by code of ours when first asked for.

#include <vector>

#include "platform/image.h"

namespace lotto {

inline constexpr int kBitmapWidth = 221;
inline constexpr int kBitmapHeight = 150;
inline constexpr int kIconSize = 32;

const Image& Bitmap1();
const Image& IconVH();

// The icon as the shapes it is drawn from, on its field of kIconSize x kIconSize units, each
// covering what lies under it: IconVH() is every pixel whose centre a shape covers, and the
// desktop's icons at other sizes and the scalable one are drawn from the same shapes.
struct IconShape {
  enum class Kind { Circle, Square };
  Kind kind = Kind::Circle;
  double x = 0;  // Circle: the centre; Square: the top-left corner
  double y = 0;
  double size = 0;  // Circle: the radius; Square: the side
  Colour colour;
};
struct IconDrawing {
  Colour background;  // what is left uncovered (transparent on the desktop)
  std::vector<IconShape> shapes;
};
IconDrawing IconVHDrawing();

}  // namespace lotto
