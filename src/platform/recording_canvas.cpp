// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/recording_canvas.h"

namespace lotto {

void RecordingCanvas::Text(int x, int y, std::string_view chars) {
  DrawOp op;
  op.kind = DrawOp::Kind::Text;
  op.x1 = x;
  op.y1 = y;
  op.text = std::string(chars);
  op.textColour = textColour_;
  op.textBackground = textBackground_;
  ops_.push_back(std::move(op));
}

void RecordingCanvas::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

void RecordingCanvas::LineTo(int x, int y, const Pen& pen) {
  DrawOp op;
  op.kind = DrawOp::Kind::Line;
  op.x1 = penX_;
  op.y1 = penY_;
  op.x2 = x;
  op.y2 = y;
  op.pen = pen;
  ops_.push_back(std::move(op));
  penX_ = x;
  penY_ = y;
}

void RecordingCanvas::Rectangle(int left, int top, int right, int bottom, const Pen& pen,
                                std::optional<Colour> brush) {
  DrawOp op;
  op.kind = DrawOp::Kind::Rectangle;
  op.x1 = left;
  op.y1 = top;
  op.x2 = right;
  op.y2 = bottom;
  op.pen = pen;
  op.brush = brush;
  ops_.push_back(std::move(op));
}

void RecordingCanvas::Blit(int x, int y, const Image& image) {
  DrawOp op;
  op.kind = DrawOp::Kind::Blit;
  op.x1 = x;
  op.y1 = y;
  op.imageWidth = image.width;
  op.imageHeight = image.height;
  ops_.push_back(std::move(op));
}

std::vector<DrawOp> RecordingCanvas::OfKind(DrawOp::Kind kind) const {
  std::vector<DrawOp> found;
  for (const auto& op : ops_) {
    if (op.kind == kind) found.push_back(op);
  }
  return found;
}

const DrawOp* RecordingCanvas::FindText(std::string_view chars) const {
  for (const auto& op : ops_) {
    if (op.kind == DrawOp::Kind::Text && op.text == chars) return &op;
  }
  return nullptr;
}

const DrawOp* RecordingCanvas::TextAt(int x, int y) const {
  for (const auto& op : ops_) {
    if (op.kind == DrawOp::Kind::Text && op.x1 == x && op.y1 == y) return &op;
  }
  return nullptr;
}

}  // namespace lotto
