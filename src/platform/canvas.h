// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device context every screen draws on. Text is drawn exactly as given, its cell's top-left
// at the point, on an opaque background of the text background colour; nothing is measured.
// Lines leave out their end point, a filled rectangle leaves out its right and bottom edges, and
// a pen wider than one pixel is centred on the line. QtCanvas draws into an image; a
// RecordingCanvas keeps the list of operations for tests.

#include <optional>
#include <string_view>

#include "platform/colour.h"
#include "platform/image.h"

namespace lotto {

enum class PenStyle { Solid, Dotted };

struct Pen {
  PenStyle style = PenStyle::Solid;
  int width = 1;
  Colour colour{};
  friend constexpr bool operator==(const Pen&, const Pen&) = default;
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  virtual void SetTextColour(Colour colour) = 0;
  virtual void SetTextBackground(Colour colour) = 0;
  virtual void Text(int x, int y, std::string_view chars) = 0;

  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y, const Pen& pen) = 0;
  // Outlined with the pen; filled with the brush when one is given.
  virtual void Rectangle(int left, int top, int right, int bottom, const Pen& pen,
                         std::optional<Colour> brush) = 0;
  virtual void Blit(int x, int y, const Image& image) = 0;
};

}  // namespace lotto
