#pragma once
// The main window's picture "BITMAP_1" (221 x 150, 16 colours) and the program's icon "VH",
// both drawn by code of ours when first asked for.

#include "platform/image.h"

namespace lotto {

inline constexpr int kBitmapWidth = 221;
inline constexpr int kBitmapHeight = 150;
inline constexpr int kIconSize = 32;

const Image& Bitmap1();
const Image& IconVH();

}  // namespace lotto
