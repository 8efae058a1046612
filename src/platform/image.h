// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plain bitmap: width x height pixels, row by row, for pictures copied onto a canvas.

#include <vector>

#include "platform/colour.h"

namespace lotto {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<Colour> pixels;  // width * height, row by row from the top

  const Colour& At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

}  // namespace lotto
