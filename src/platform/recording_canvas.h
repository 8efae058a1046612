// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A canvas that draws nothing and records every operation with the colours in force, so that
// tests (and measurements) can look at what a paint would show.

#include <string>
#include <vector>

#include "platform/canvas.h"

namespace lotto {

struct DrawOp {
  enum class Kind { Text, Line, Rectangle, Blit };
  Kind kind = Kind::Text;
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // text and blit: (x1, y1); line: from, to; rectangle
  std::string text;
  Colour textColour{};
  Colour textBackground{};
  Pen pen{};
  std::optional<Colour> brush;
  int imageWidth = 0, imageHeight = 0;
};

class RecordingCanvas : public Canvas {
 public:
  void SetTextColour(Colour colour) override { textColour_ = colour; }
  void SetTextBackground(Colour colour) override { textBackground_ = colour; }
  void Text(int x, int y, std::string_view chars) override;
  void MoveTo(int x, int y) override;
  void LineTo(int x, int y, const Pen& pen) override;
  void Rectangle(int left, int top, int right, int bottom, const Pen& pen,
                 std::optional<Colour> brush) override;
  void Blit(int x, int y, const Image& image) override;

  const std::vector<DrawOp>& Ops() const { return ops_; }
  void Clear() { ops_.clear(); }

  std::vector<DrawOp> OfKind(DrawOp::Kind kind) const;
  std::vector<DrawOp> Texts() const { return OfKind(DrawOp::Kind::Text); }
  std::vector<DrawOp> Lines() const { return OfKind(DrawOp::Kind::Line); }
  std::vector<DrawOp> Rectangles() const { return OfKind(DrawOp::Kind::Rectangle); }
  // The first text op with exactly these characters, or nullptr.
  const DrawOp* FindText(std::string_view chars) const;
  // The first text op drawn at (x, y), or nullptr.
  const DrawOp* TextAt(int x, int y) const;

 private:
  Colour textColour_{};
  Colour textBackground_{kWhite};
  int penX_ = 0;
  int penY_ = 0;
  std::vector<DrawOp> ops_;
};

}  // namespace lotto
