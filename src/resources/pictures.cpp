// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/pictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace lotto {
namespace {

// The 16 colours of the classic VGA palette: the pictures use nothing else, so that they look
// the same on a 16-colour display.
namespace vga {
constexpr Colour kBlack{0, 0, 0};
constexpr Colour kMaroon{128, 0, 0};
constexpr Colour kGreen{0, 128, 0};
constexpr Colour kOlive{128, 128, 0};
constexpr Colour kNavy{0, 0, 128};
constexpr Colour kPurple{128, 0, 128};
constexpr Colour kTeal{0, 128, 128};
constexpr Colour kSilver{192, 192, 192};
constexpr Colour kGrey{128, 128, 128};
constexpr Colour kRed{255, 0, 0};
constexpr Colour kLime{0, 255, 0};
constexpr Colour kYellow{255, 255, 0};
constexpr Colour kBlue{0, 0, 255};
constexpr Colour kFuchsia{255, 0, 255};
constexpr Colour kAqua{0, 255, 255};
constexpr Colour kWhite{255, 255, 255};
}  // namespace vga

// A 3 x 5 pixel font for the few characters the pictures need. Each row is three bits, the
// leftmost column in bit 2.
struct Glyph {
  char ch;
  std::array<std::uint8_t, 5> rows;
};

constexpr int kGlyphWidth = 3;
constexpr int kGlyphAdvance = 4;  // one blank column between characters

constexpr std::array<Glyph, 13> kFont = {{
    {'0', {0b111, 0b101, 0b101, 0b101, 0b111}},
    {'1', {0b010, 0b110, 0b010, 0b010, 0b111}},
    {'2', {0b111, 0b001, 0b111, 0b100, 0b111}},
    {'3', {0b111, 0b001, 0b111, 0b001, 0b111}},
    {'4', {0b101, 0b101, 0b111, 0b001, 0b001}},
    {'5', {0b111, 0b100, 0b111, 0b001, 0b111}},
    {'6', {0b111, 0b100, 0b111, 0b101, 0b111}},
    {'7', {0b111, 0b001, 0b001, 0b010, 0b010}},
    {'8', {0b111, 0b101, 0b111, 0b101, 0b111}},
    {'9', {0b111, 0b101, 0b111, 0b001, 0b111}},
    {'/', {0b001, 0b011, 0b010, 0b110, 0b100}},
    {'V', {0b101, 0b101, 0b101, 0b101, 0b010}},
    {'H', {0b101, 0b101, 0b111, 0b101, 0b101}},
}};

Image Blank(int width, int height, Colour colour) {
  return Image{width, height,
               std::vector<Colour>(static_cast<std::size_t>(width * height), colour)};
}

// Clipped to the image, so that a shape may reach past its edge.
void FillRect(Image& image, int x, int y, int width, int height, Colour colour) {
  for (int row = std::max(y, 0); row < std::min(y + height, image.height); ++row) {
    for (int column = std::max(x, 0); column < std::min(x + width, image.width); ++column) {
      image.pixels[static_cast<std::size_t>(row * image.width + column)] = colour;
    }
  }
}

// Every pixel whose centre lies within the radius of (cx, cy); pixel (x, y) spans x to x + 1.
void FillCircle(Image& image, double cx, double cy, double radius, Colour colour) {
  const int top = static_cast<int>(std::floor(cy - radius));
  const int left = static_cast<int>(std::floor(cx - radius));
  for (int y = top; y <= static_cast<int>(std::ceil(cy + radius)); ++y) {
    for (int x = left; x <= static_cast<int>(std::ceil(cx + radius)); ++x) {
      const double dx = x + 0.5 - cx;
      const double dy = y + 0.5 - cy;
      if (dx * dx + dy * dy <= radius * radius) FillRect(image, x, y, 1, 1, colour);
    }
  }
}

void DrawGlyph(Image& image, char ch, int x, int y, int scale, Colour colour) {
  const auto glyph =
      std::find_if(kFont.begin(), kFont.end(), [ch](const Glyph& g) { return g.ch == ch; });
  if (glyph == kFont.end()) return;
  for (int row = 0; row < 5; ++row) {
    for (int column = 0; column < kGlyphWidth; ++column) {
      if (glyph->rows[row] & (1 << (kGlyphWidth - 1 - column))) {
        FillRect(image, x + column * scale, y + row * scale, scale, scale, colour);
      }
    }
  }
}

int TextWidth(std::string_view text, int scale) {
  return text.empty() ? 0 : (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale;
}

void DrawText(Image& image, std::string_view text, int x, int y, int scale, Colour colour) {
  for (char ch : text) {
    DrawGlyph(image, ch, x, y, scale, colour);
    x += kGlyphAdvance * scale;
  }
}

// Text of glyph scale `scale` centred on (cx, cy).
void DrawCentredText(Image& image, std::string_view text, double cx, double cy, int scale,
                     Colour colour) {
  const int x = static_cast<int>(std::lround(cx - TextWidth(text, scale) / 2.0));
  const int y = static_cast<int>(std::lround(cy - 5 * scale / 2.0));
  DrawText(image, text, x, y, scale, colour);
}

// A lottery ball: a black outline, a coloured ring and a white face with the number on it.
void DrawBall(Image& image, double cx, double cy, double radius, std::string_view label,
              Colour colour, Colour labelColour) {
  FillCircle(image, cx, cy, radius, vga::kBlack);
  FillCircle(image, cx, cy, radius - 1, colour);
  FillCircle(image, cx, cy, radius - 4, vga::kWhite);
  DrawCentredText(image, label, cx, cy, 2, labelColour);
}

// The main window's picture: "6/49" in block digits, a row of six drawn balls and a small bar
// chart of counts, on a dark blue panel.
struct Ball {
  int number;
  Colour colour;
};
constexpr std::array<Ball, 6> kBalls = {{{7, vga::kRed},
                                         {13, vga::kYellow},
                                         {22, vga::kLime},
                                         {31, vga::kAqua},
                                         {38, vga::kFuchsia},
                                         {45, vga::kBlue}}};
constexpr double kBallRadius = 13.5;
constexpr double kBallsLeft = 28.5;  // centre of the first ball
constexpr double kBallsY = 57.5;
constexpr double kBallStep = 33;

constexpr std::array<int, 12> kBarHeights = {22, 35, 18, 44, 28, 50, 31, 15, 40, 26, 47, 20};
constexpr int kChartLeft = 16;
constexpr int kChartTop = 82;
constexpr int kChartBase = 138;  // the axis line; bars stand on it
constexpr int kBarWidth = 10;
constexpr int kBarStep = 15;

// Each bar has a bright face and its dark partner as the shaded side.
struct BarColours {
  Colour face;
  Colour shade;
};
constexpr std::array<BarColours, 5> kBarColours = {{{vga::kAqua, vga::kTeal},
                                                    {vga::kLime, vga::kGreen},
                                                    {vga::kYellow, vga::kOlive},
                                                    {vga::kFuchsia, vga::kPurple},
                                                    {vga::kRed, vga::kMaroon}}};

void DrawBarChart(Image& image) {
  FillRect(image, kChartLeft, kChartTop, 1, kChartBase - kChartTop + 1, vga::kWhite);
  FillRect(image, kChartLeft, kChartBase, kBitmapWidth - 2 * kChartLeft, 1, vga::kWhite);
  for (std::size_t i = 0; i < kBarHeights.size(); ++i) {
    const int x = kChartLeft + 6 + static_cast<int>(i) * kBarStep;
    const int top = kChartBase - kBarHeights[i];
    const BarColours& colours = kBarColours[i % kBarColours.size()];
    FillRect(image, x, top, kBarWidth, kBarHeights[i], colours.face);
    FillRect(image, x + kBarWidth - 3, top, 3, kBarHeights[i], colours.shade);
  }
}

// A sunken panel: grey above and to the left, white below and to the right, as on the buttons
// around it.
void DrawPanel(Image& image, Colour colour) {
  constexpr int kW = kBitmapWidth;
  constexpr int kH = kBitmapHeight;
  FillRect(image, 2, 2, kW - 4, kH - 4, vga::kGrey);
  FillRect(image, 3, 3, kW - 5, kH - 5, vga::kWhite);
  FillRect(image, 3, 3, kW - 6, kH - 6, vga::kBlack);
  FillRect(image, 4, 4, kW - 8, kH - 8, colour);
}

Image DrawBitmap1() {
  Image image = Blank(kBitmapWidth, kBitmapHeight, vga::kSilver);
  DrawPanel(image, vga::kNavy);

  const double titleX = kBitmapWidth / 2.0;
  DrawCentredText(image, "6/49", titleX + 2, 24.5, 5, vga::kBlack);  // shadow
  DrawCentredText(image, "6/49", titleX, 22.5, 5, vga::kYellow);

  for (std::size_t i = 0; i < kBalls.size(); ++i) {
    DrawBall(image, kBallsLeft + static_cast<double>(i) * kBallStep, kBallsY, kBallRadius,
             std::to_string(kBalls[i].number), kBalls[i].colour, vga::kBlack);
  }
  DrawBarChart(image);
  return image;
}

// The icon: one red ball with "VH" on its face, on the light grey of the window background; as
// the ball of the main window's picture, with the label's glyph cells as squares.
IconDrawing DrawingOfIconVH() {
  constexpr double kCentre = kIconSize / 2.0;
  constexpr double kRadius = kCentre - 0.5;
  constexpr int kScale = 2;
  IconDrawing drawing{vga::kSilver, {}};
  using Kind = IconShape::Kind;
  drawing.shapes.push_back({Kind::Circle, kCentre, kCentre, kRadius, vga::kBlack});
  drawing.shapes.push_back({Kind::Circle, kCentre, kCentre, kRadius - 1, vga::kRed});
  drawing.shapes.push_back({Kind::Circle, kCentre, kCentre, kRadius - 4, vga::kWhite});
  const std::string_view label = "VH";
  int x = static_cast<int>(std::lround(kCentre - TextWidth(label, kScale) / 2.0));
  const int y = static_cast<int>(std::lround(kCentre - 5 * kScale / 2.0));
  for (char ch : label) {
    const auto glyph =
        std::find_if(kFont.begin(), kFont.end(), [ch](const Glyph& g) { return g.ch == ch; });
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < kGlyphWidth; ++column) {
        if (glyph->rows[row] & (1 << (kGlyphWidth - 1 - column))) {
          drawing.shapes.push_back({Kind::Square, static_cast<double>(x + column * kScale),
                                    static_cast<double>(y + row * kScale), kScale, vga::kNavy});
        }
      }
    }
    x += kGlyphAdvance * kScale;
  }
  return drawing;
}

Image DrawIconVH() {
  const IconDrawing drawing = DrawingOfIconVH();
  Image image = Blank(kIconSize, kIconSize, drawing.background);
  for (const IconShape& shape : drawing.shapes) {
    switch (shape.kind) {
      case IconShape::Kind::Circle:
        FillCircle(image, shape.x, shape.y, shape.size, shape.colour);
        break;
      case IconShape::Kind::Square: {
        const int side = static_cast<int>(shape.size);
        FillRect(image, static_cast<int>(shape.x), static_cast<int>(shape.y), side, side,
                 shape.colour);
        break;
      }
    }
  }
  return image;
}

}  // namespace

const Image& Bitmap1() {
  static const Image image = DrawBitmap1();
  return image;
}

const Image& IconVH() {
  static const Image image = DrawIconVH();
  return image;
}

IconDrawing IconVHDrawing() { return DrawingOfIconVH(); }

}  // namespace lotto
