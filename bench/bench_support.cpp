// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench_support.h"

#include <QRegion>
#include <cstdlib>
#include <optional>

#include "data/builtin_history.h"
#include "draw_sampler.h"
#include "platform/qt/qt_canvas.h"

namespace lotto::bench {

DrawHistory GeneratedHistory(int count, std::uint32_t seed) {
  sampling::Random random(seed);
  DrawHistory history;
  history.Reserve(count);
  CivilDate date = kEarliestDate;
  for (int i = 0; i < count; ++i) {
    const sampling::SampledDraw sampled = sampling::UniformSortedDraw(random);
    Draw draw{};
    for (int slot = 0; slot < kNumbersPerDraw; ++slot) {
      draw[slot] = static_cast<std::uint8_t>(sampled[slot]);
    }
    history.AppendDraw(draw, date);
    date = AddDays(date, 1);
  }
  return history;
}

std::vector<NamedHistory> BenchHistories() {
  std::vector<NamedHistory> histories;
  histories.push_back({"builtin", BuiltinHistory()});
  histories.push_back({"10k", GeneratedHistory(10'000)});
  histories.push_back({"1M", GeneratedHistory(1'000'000)});
  return histories;
}

void UseOffscreenPlatformByDefault() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }

void BenchHost::ForgetWindow(Window& window) {
  if (top_ == &window) top_ = nullptr;
}

void BenchHost::Invalidate(Window& window, const Rect& rect) {
  (void)window;
  (void)rect;
}

void BenchHost::DrawOutsidePaint(Window& window, const std::function<void(Canvas&)>& draw) {
  (void)window;
  if (recording_ != nullptr) {
    draw(*recording_);
    return;
  }
  if (image_ != nullptr) {
    // One painter per image at a time, as in the frame: the paint's canvas lets go meanwhile.
    if (imageCanvas_ != nullptr) imageCanvas_->Suspend();
    {
      QtCanvas canvas(*image_, QRegion(), paintTexts_);
      draw(canvas);
    }
    if (imageCanvas_ != nullptr) imageCanvas_->Resume();
    return;
  }
  // Outside any paint (while a screen is being opened): nothing here keeps the picture.
  RecordingCanvas discarded;
  draw(discarded);
}

void BenchHost::RunDialog(Window& owner, const DialogTemplate& dialog) {
  (void)owner;
  (void)dialog;
}

void BenchHost::ShowMessage(Window& owner, std::string_view caption, std::string_view text) {
  (void)owner;
  (void)caption;
  (void)text;
}

SaveAnswer BenchHost::AskToSave(Window& owner, std::string_view caption, std::string_view text,
                                bool canSave) {
  (void)owner;
  (void)caption;
  (void)text;
  (void)canSave;
  return SaveAnswer::Cancel;
}

void BenchHost::PaintInto(RecordingCanvas& canvas) {
  if (top_ == nullptr) return;
  recording_ = &canvas;
  top_->Paint(canvas);
  recording_ = nullptr;
}

void BenchHost::PaintInto(QImage& image, Texts texts) {
  if (top_ == nullptr) return;
  std::optional<ShapedTexts> fresh;
  if (texts == Texts::Fresh) fresh.emplace();
  paintTexts_ = fresh ? &*fresh : &texts_;
  image_ = &image;
  QtCanvas canvas(image, QRegion(0, 0, kClientWidth, kClientHeight), paintTexts_);
  imageCanvas_ = &canvas;
  top_->Paint(canvas);
  imageCanvas_ = nullptr;
  image_ = nullptr;
  paintTexts_ = nullptr;
}

QImage ClientAreaImage() {
  QImage image(kClientWidth, kClientHeight, QImage::Format_RGB32);
  image.fill(QColor(kLightGrey.red, kLightGrey.green, kLightGrey.blue));
  return image;
}

}  // namespace lotto::bench
