// Writes the program's icon, drawn by the same code as the window icon, as a PNG for the
// desktop: render_icon <output.png> [size]. The 32 x 32 pixel picture is scaled by a whole
// multiple, each pixel a square block, so the pixel art stays sharp; a size that is no multiple
// of 32 (16, 24, 48) is the next larger multiple smoothed down to it. The default size is 64.
// The icon's background colour becomes transparent.
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "resources/pictures.h"

namespace {

QRgb ToRgb(const lotto::Colour& colour) { return qRgb(colour.red, colour.green, colour.blue); }

QImage RenderIcon(int size) {
  const lotto::Image& icon = lotto::IconVH();
  const lotto::Colour background = icon.At(0, 0);
  const int scale = (size + icon.width - 1) / icon.width;
  QImage image(icon.width * scale, icon.height * scale, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const lotto::Colour& colour = icon.At(x / scale, y / scale);
      image.setPixel(x, y, colour == background ? qRgba(0, 0, 0, 0) : ToRgb(colour));
    }
  }
  if (image.width() == size) return image;
  return image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <output.png> [size]\n", argv[0]);
    return 2;
  }
  const int size = argc == 3 ? std::atoi(argv[2]) : 64;
  if (size < 16 || size > 1024) {
    std::fprintf(stderr, "render_icon: the size must be 16 to 1024 pixels\n");
    return 2;
  }
  if (!RenderIcon(size).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "render_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
