// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/drawing.h"

#include <cstdio>

#include "app/main_window.h"
#include "data/draw.h"

namespace lotto {
namespace {

constexpr int kScreenFrameWidth = 3;

}  // namespace

void DrawLine(Canvas& canvas, int x1, int y1, int x2, int y2, PenStyle style, int width,
              Colour colour) {
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y2, Pen{style, width, colour});
}

void DrawFilledBox(Canvas& canvas, int left, int top, int right, int bottom, int width,
                   Colour colour) {
  canvas.Rectangle(left, top, right, bottom, Pen{PenStyle::Solid, width, colour}, kLightGrey);
}

void DrawFrame(Canvas& canvas, int x1, int y1, int x2, int y2, int width, Colour colour) {
  const Pen pen{PenStyle::Solid, width, colour};
  canvas.MoveTo(x1, y1);
  canvas.LineTo(x2, y1, pen);
  canvas.LineTo(x2, y2, pen);
  canvas.LineTo(x1, y2, pen);
  canvas.LineTo(x1, y1, pen);
}

void DrawScreenFrame(Canvas& canvas, Colour colour) {
  DrawFrame(canvas, 1, 1, 636, 438, kScreenFrameWidth, colour);
}

void DrawFilledScreenFrame(Canvas& canvas, Colour colour) {
  DrawFilledBox(canvas, 1, 1, 637, 439, kScreenFrameWidth, colour);
}

void DrawTextAt(Canvas& canvas, const TextPlace& place, std::string_view text) {
  canvas.SetTextColour(place.colour);
  canvas.Text(place.x, place.y, text);
}

void DrawPlacedTexts(Canvas& canvas, std::span<const PlacedText> texts) {
  for (const PlacedText& text : texts) DrawTextAt(canvas, text.place, text.text);
}

void BlitBitmap(Canvas& canvas, int x, int y, const Image& bitmap) { canvas.Blit(x, y, bitmap); }

void InvalidateWorkArea(TMainWindow& window) { window.InvalidateWorkArea(); }

std::string IntText(long long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) {
    digits.insert(0, static_cast<std::size_t>(width) - digits.size(), ' ');
  }
  return digits;
}

std::string FixedText(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

void DrawNumberAxisLabels(Canvas& canvas, const std::function<Colour(int number)>& colourOf) {
  for (int n = 1; n <= kHighestNumber; ++n) {
    const std::string label = IntText(n, 2);
    canvas.SetTextColour(colourOf(n));
    canvas.Text(12 * n + 35, 363, label.substr(0, 1));
    canvas.Text(12 * n + 35, 376, label.substr(1, 1));
  }
}

void DrawNumberAxes(Canvas& canvas, const std::function<Colour(int number)>& colourOf) {
  DrawLine(canvas, 38, 357, 630, 357, PenStyle::Solid, 3, kDarkGreen);
  DrawNumberAxisLabels(canvas, colourOf);
  DrawLine(canvas, 40, 5, 40, 356, PenStyle::Solid, 3, kDarkGreen);
}

}  // namespace lotto
