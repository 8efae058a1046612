// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the program's icon for the desktop, drawn from the shapes of the window icon:
//   render_icon <output.png> [size]   a PNG of size x size pixels (16 to 1024, default 64)
//   render_icon <output.svg>          the scalable picture, the shapes themselves
// At 32 pixels the PNG is the window icon pixel for pixel (a pixel is the colour of the shape
// over its centre); at any other size each pixel is drawn for that size, as much of it covered as
// 8 x 8 points in it find covered, so that a large icon has smooth edges and fine lines, not the
// 32 pixel picture enlarged. The icon's background is left transparent.
// scripts/update-icons.sh writes every size the package installs into packaging/icons.
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ranges>

#include "resources/pictures.h"

namespace {

bool Covers(const lotto::IconShape& shape, double x, double y) {
  switch (shape.kind) {
    case lotto::IconShape::Kind::Circle: {
      const double dx = x - shape.x;
      const double dy = y - shape.y;
      return dx * dx + dy * dy <= shape.size * shape.size;
    }
    case lotto::IconShape::Kind::Square:
      return x >= shape.x && x < shape.x + shape.size && y >= shape.y && y < shape.y + shape.size;
  }
  return false;
}

// The colour of the topmost shape over a point of the icon's field, if any.
std::optional<lotto::Colour> ColourAt(const lotto::IconDrawing& drawing, double x, double y) {
  for (const lotto::IconShape& shape : std::ranges::reverse_view(drawing.shapes)) {
    if (Covers(shape, x, y)) return shape.colour;
  }
  return std::nullopt;
}

// One pixel from n x n points spread evenly over it; `unit` is the field's units per pixel.
QRgb Pixel(const lotto::IconDrawing& drawing, int px, int py, int n, double unit) {
  int covered = 0;
  int red = 0;
  int green = 0;
  int blue = 0;
  for (int sy = 0; sy < n; ++sy) {
    for (int sx = 0; sx < n; ++sx) {
      const double x = (px + (sx + 0.5) / n) * unit;
      const double y = (py + (sy + 0.5) / n) * unit;
      const std::optional<lotto::Colour> colour = ColourAt(drawing, x, y);
      if (!colour) continue;
      ++covered;
      red += colour->red;
      green += colour->green;
      blue += colour->blue;
    }
  }
  if (covered == 0) return qRgba(0, 0, 0, 0);
  const auto mean = [covered](int sum) { return (sum + covered / 2) / covered; };
  return qRgba(mean(red), mean(green), mean(blue), (covered * 255 + n * n / 2) / (n * n));
}

QImage RenderIcon(int size) {
  const lotto::IconDrawing drawing = lotto::IconVHDrawing();
  const int points = size == lotto::kIconSize ? 1 : 8;
  const double unit = static_cast<double>(lotto::kIconSize) / size;
  QImage image(size, size, QImage::Format_ARGB32);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) image.setPixel(x, y, Pixel(drawing, x, y, points, unit));
  }
  return image;
}

QString Hex(const lotto::Colour& colour) {
  return QString::asprintf("#%02x%02x%02x", colour.red, colour.green, colour.blue);
}

QString SvgIcon() {
  const lotto::IconDrawing drawing = lotto::IconVHDrawing();
  const QString field = QString::number(lotto::kIconSize);
  QString svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      field + "\" height=\"" + field + "\" viewBox=\"0 0 " + field + " " + field + "\">\n";
  for (const lotto::IconShape& shape : drawing.shapes) {
    const QString fill = " fill=\"" + Hex(shape.colour) + "\"/>\n";
    switch (shape.kind) {
      case lotto::IconShape::Kind::Circle:
        svg += "  <circle cx=\"" + QString::number(shape.x) + "\" cy=\"" +
               QString::number(shape.y) + "\" r=\"" + QString::number(shape.size) + "\"" + fill;
        break;
      case lotto::IconShape::Kind::Square:
        svg += "  <rect x=\"" + QString::number(shape.x) + "\" y=\"" + QString::number(shape.y) +
               "\" width=\"" + QString::number(shape.size) + "\" height=\"" +
               QString::number(shape.size) + "\"" + fill;
        break;
    }
  }
  return svg + "</svg>\n";
}

bool WriteSvg(const QString& path) {
  QFile file(path);
  const QByteArray text = SvgIcon().toUtf8();
  return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <output.png> [size] | %s <output.svg>\n", argv[0], argv[0]);
    return 2;
  }
  const QString path = QString::fromLocal8Bit(argv[1]);
  if (path.endsWith(".svg")) {
    if (argc == 3) {
      std::fprintf(stderr, "render_icon: the scalable icon takes no size\n");
      return 2;
    }
    if (WriteSvg(path)) return 0;
    std::fprintf(stderr, "render_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  const int size = argc == 3 ? std::atoi(argv[2]) : 64;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "render_icon: the size must be 16 to 1024 pixels\n");
    return 2;
  }
  if (!RenderIcon(size).save(path, "PNG")) {
    std::fprintf(stderr, "render_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
