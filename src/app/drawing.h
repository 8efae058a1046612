// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing helpers every screen draws through, and the text helpers for fixed-width fields.
// Texts are never measured: a value is overwritten in place by the same number of characters.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/canvas.h"
#include "platform/image.h"

namespace lotto {

class TMainWindow;

void DrawLine(Canvas& canvas, int x1, int y1, int x2, int y2, PenStyle style, int width,
              Colour colour);
// Outlined with a solid pen, filled light grey; right and bottom edges left out.
void DrawFilledBox(Canvas& canvas, int left, int top, int right, int bottom, int width,
                   Colour colour);
// The outline (x1, y1) to (x2, y1), (x2, y2), (x1, y2) and back; nothing filled.
void DrawFrame(Canvas& canvas, int x1, int y1, int x2, int y2, int width, Colour colour);
// The screen's frame, 3 pixels wide about the client area's edge one pixel in: drawn as an
// outline over what is there, or as a box that also fills the area light grey.
void DrawScreenFrame(Canvas& canvas, Colour colour);
void DrawFilledScreenFrame(Canvas& canvas, Colour colour);
void BlitBitmap(Canvas& canvas, int x, int y, const Image& bitmap);
// Marks the work area (3, 3)-(637, 394) for repainting without erasing it.
void InvalidateWorkArea(TMainWindow& window);

// Where a text goes and in which colour.
struct TextPlace {
  int x, y;
  Colour colour;
};

struct PlacedText {
  TextPlace place;
  std::string_view text;
};

void DrawTextAt(Canvas& canvas, const TextPlace& place, std::string_view text);
void DrawPlacedTexts(Canvas& canvas, std::span<const PlacedText> texts);

// The integer in decimal, right-aligned in the width with spaces; a wider number is not cut.
std::string IntText(long long value, int width);
// Fixed-point with exactly that many decimals, rounded; a minus sign when negative.
std::string FixedText(double value, int decimals);

// The bar charts over the number axis: every bar stands on the baseline at y = 355, the bar of
// number n at x = 12n + 39; a bar of height 0 shows only a stub down to 356.
inline constexpr int kBarBaselineY = 355;
constexpr int NumberBarX(int number) { return 12 * number + 39; }
constexpr int NumberBarTop(int height) {
  return height == 0 ? kBarBaselineY + 1 : kBarBaselineY - height;
}

// The number axis labels 1 to 49, each as two stacked characters under its bar at 12n + 39:
// the first at (12n + 35, 363), the second at (12n + 35, 376), in the colour chosen for n.
void DrawNumberAxisLabels(Canvas& canvas, const std::function<Colour(int number)>& colourOf);
// The dark green number axis at y = 357 with its labels, then the count axis at x = 40.
void DrawNumberAxes(Canvas& canvas, const std::function<Colour(int number)>& colourOf);

}  // namespace lotto
