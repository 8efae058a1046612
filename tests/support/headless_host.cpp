// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/headless_host.h"

namespace lotto::test {

void HeadlessHost::ShowWindow(Window& window) {
  const bool first = !records_.contains(&window);
  Record& record = records_[&window];
  ++record.shownCount;
  if (first) record.pendingPaint.push_back({0, 0, kClientWidth, kClientHeight});
  top_ = &window;
}

void HeadlessHost::ForgetWindow(Window& window) {
  records_.erase(&window);
  if (top_ == &window) top_ = nullptr;
}

void HeadlessHost::Invalidate(Window& window, const Rect& rect) {
  records_[&window].pendingPaint.push_back(rect);
}

void HeadlessHost::DrawOutsidePaint(Window& window, const std::function<void(Canvas&)>& draw) {
  draw(records_[&window].outside);
}

void HeadlessHost::RunDialog(Window& owner, const DialogTemplate& dialog) {
  (void)owner;
  dialogsRun.push_back(dialog.name);
}

void HeadlessHost::ShowMessage(Window& owner, std::string_view caption, std::string_view text) {
  (void)owner;
  messages.push_back(std::string(caption) + ": " + std::string(text));
}

SaveAnswer HeadlessHost::AskToSave(Window& owner, std::string_view caption, std::string_view text,
                                   bool canSave) {
  (void)owner;
  questions.push_back({std::string(caption) + ": " + std::string(text), canSave});
  return saveAnswer;
}

std::optional<FieldDate> HeadlessHost::AskDate(Window& owner, std::string_view caption,
                                               std::string_view prompt, FieldDate initial) {
  (void)owner;
  (void)caption;
  (void)prompt;
  datesAsked.push_back(initial);
  return dateAnswer;
}

std::optional<std::vector<int>> HeadlessHost::AskNumbers(Window& owner,
                                                         const NumberQuestion& question) {
  (void)owner;
  numbersAsked.push_back(question);
  return numbersAnswer;
}

bool HeadlessHost::PaintPending(Window& window) const {
  auto found = records_.find(&window);
  return found != records_.end() && !found->second.pendingPaint.empty();
}

RecordingCanvas HeadlessHost::PaintTop() {
  RecordingCanvas canvas;
  if (top_ == nullptr) return canvas;
  Record& record = records_[top_];
  record.pendingPaint.clear();
  record.outside.Clear();
  top_->Paint(canvas);
  // What Paint drew through a canvas outside painting belongs to the same picture.
  for (const DrawOp& op : record.outside.Ops()) {
    switch (op.kind) {
      case DrawOp::Kind::Text:
        canvas.SetTextColour(op.textColour);
        canvas.SetTextBackground(op.textBackground);
        canvas.Text(op.x1, op.y1, op.text);
        break;
      case DrawOp::Kind::Line:
        canvas.MoveTo(op.x1, op.y1);
        canvas.LineTo(op.x2, op.y2, op.pen);
        break;
      case DrawOp::Kind::Rectangle:
        canvas.Rectangle(op.x1, op.y1, op.x2, op.y2, op.pen, op.brush);
        break;
      case DrawOp::Kind::Blit:
        canvas.Blit(op.x1, op.y1, Image{op.imageWidth, op.imageHeight, {}});
        break;
    }
  }
  record.outside.Clear();
  return canvas;
}

}  // namespace lotto::test
