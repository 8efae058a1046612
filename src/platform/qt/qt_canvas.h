// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Canvas over a QPainter on an image. Lines and rectangle outlines are laid down pixel by
// pixel in the window's own coordinates, so that the pixel rules hold exactly: a line leaves out
// its end point, a rectangle leaves out its right and bottom edges, a wider pen is centred.
// Texts use the program font with the top-left of the text at the point, on an opaque
// background, shaped once in a ShapedTexts and, where the image allows direct fills, drawn once
// there for each pair of colours and copied from it after. Works at any device pixel ratio of the
// image.

#include <QPainter>
#include <QRect>
#include <QRegion>
#include <vector>

#include "platform/canvas.h"
#include "platform/qt/shaped_texts.h"

class QImage;

namespace lotto {

class QtCanvas : public Canvas {
 public:
  // Draws into the image; only inside the clip when one is given. Texts are shaped through
  // `texts` when given (it must outlive the canvas), else through the canvas's own store.
  explicit QtCanvas(QImage& image, QRegion clip = QRegion(), ShapedTexts* texts = nullptr);
  ~QtCanvas() override;
  QtCanvas(const QtCanvas&) = delete;
  QtCanvas& operator=(const QtCanvas&) = delete;

  void SetTextColour(Colour colour) override { textColour_ = colour; }
  void SetTextBackground(Colour colour) override { textBackground_ = colour; }
  void Text(int x, int y, std::string_view chars) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y, const Pen& pen) override;
  void Rectangle(int left, int top, int right, int bottom, const Pen& pen,
                 std::optional<Colour> brush) override;
  void Blit(int x, int y, const Image& image) override;

  // An image takes one painter at a time: a paint that draws on its window outside painting
  // lets go of the image meanwhile, then takes it up again with the same clip.
  void Suspend();
  void Resume();

 private:
  // A segment from (x1, y1) up to, but not including, (x2, y2).
  void Segment(int x1, int y1, int x2, int y2, const Pen& pen);
  // The pixels of a horizontal or vertical solid segment of the pen's width; empty when the
  // segment has no length.
  static QRect StraightRect(int x1, int y1, int x2, int y2, int width);
  // The pen's square of its width, centred on (x, y).
  static QRect StampRect(int x, int y, int width);
  // Solid fills are held back while they share one colour and go to the painter in one call
  // when anything else is drawn: screens draw hundreds of small boxes and short lines, and a
  // painter call costs far more than the few pixels each of them fills. Fills of one opaque
  // colour in one call leave the same pixels as one call each, in any order.
  void Fill(const QRect& rect, Colour colour);
  void FillRects(const std::vector<QRect>& rects, Colour colour);
  void FlushFills();
  // Fills of one opaque colour go straight into the image's pixels when its format and scale
  // allow it (32-bit pixels, a whole-number device pixel ratio): the painter's rectangle filler
  // costs more per one-pixel span than the pixels themselves, and these fills are the very ones
  // it would draw, same rules, same clip.
  void PrepareDirectFill();
  bool FillDirectly(Colour colour);
  // Device pixels of the same format as the image, copied with their top-left at the point,
  // inside the clip; only while direct fills are possible.
  void CopyDirectly(const QImage& pixels, int deviceX, int deviceY);
  // Every other pixel of a one-pixel horizontal or vertical span, from the line's start (x, y).
  void FillDotted(const QRect& span, int x, int y, bool horizontal, Colour colour);

  QImage& image_;
  QRegion clip_;
  QPainter painter_;
  ShapedTexts ownTexts_;
  ShapedTexts& texts_;
  int ascent_ = 0;
  int lineHeight_ = 0;
  Colour textColour_{};
  Colour textBackground_{kWhite};
  int penX_ = 0;
  int penY_ = 0;
  std::vector<QRect> stamps_;   // the pixels of the segment being drawn
  std::vector<QRect> pending_;  // solid fills not yet drawn, all of pendingColour_
  Colour pendingColour_{};
  uchar* bits_ = nullptr;  // the image's pixels while the painter holds it, for direct fills
  qsizetype bytesPerLine_ = 0;
  int scale_ = 1;
  std::vector<QRect> deviceClip_;  // in image pixels
};

}  // namespace lotto
