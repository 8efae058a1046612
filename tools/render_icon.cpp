// Writes the program's icon, drawn by the same code as the window icon, as a 64 x 64 PNG for the
// desktop: render_icon <output.png>. The icon's background colour becomes transparent.
#include <QImage>
#include <QString>
#include <cstdio>

#include "resources/pictures.h"

namespace {

constexpr int kScale = 2;  // 32 x 32 to 64 x 64, each pixel doubled so the pixel art stays sharp

QRgb ToRgb(const lotto::Colour& colour) { return qRgb(colour.red, colour.green, colour.blue); }

QImage RenderIcon() {
  const lotto::Image& icon = lotto::IconVH();
  const lotto::Colour background = icon.At(0, 0);
  QImage image(icon.width * kScale, icon.height * kScale, QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const lotto::Colour& colour = icon.At(x / kScale, y / kScale);
      image.setPixel(x, y, colour == background ? qRgba(0, 0, 0, 0) : ToRgb(colour));
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output.png>\n", argv[0]);
    return 2;
  }
  if (!RenderIcon().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "render_icon: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
