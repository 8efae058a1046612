// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the benchmark programs share: long histories made by the same rules as the built-in one
// (seeded draws of six different numbers 1 to 49, ascending), the histories every measurement
// runs on, and a host without a display that paints the top window either into a
// RecordingCanvas or into a client-area image through QtCanvas, as the Qt frame does.

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/draw_history.h"
#include "platform/host.h"
#include "platform/qt/shaped_texts.h"
#include "platform/recording_canvas.h"

namespace lotto {
class QtCanvas;
}

namespace lotto::bench {

inline constexpr std::uint32_t kBenchSeed = 649;

// `count` draws (at least 208) from the seeded sampler the built-in history's generator uses,
// every number equally likely, a draw a day from January 1, 1901: a million draws stay inside
// the dates a saved history can hold (the built-in schedule of two draws a week would pass 9999
// after some 836 000).
DrawHistory GeneratedHistory(int count, std::uint32_t seed = kBenchSeed);

struct NamedHistory {
  std::string name;
  DrawHistory history;
};

// The built-in history, then generated ones of 10 000 and 1 000 000 draws.
std::vector<NamedHistory> BenchHistories();

// Sets QT_QPA_PLATFORM to offscreen unless the caller chose a platform, so that the programs run
// without a display; call before the QApplication is made.
void UseOffscreenPlatformByDefault();

class BenchHost : public Host {
 public:
  void ShowWindow(Window& window) override { top_ = &window; }
  void ForgetWindow(Window& window) override;
  void Invalidate(Window& window, const Rect& rect) override;
  void DrawOutsidePaint(Window& window, const std::function<void(Canvas&)>& draw) override;
  void MenuChanged(Window& window) override { (void)window; }
  void RunDialog(Window& owner, const DialogTemplate& dialog) override;
  void ShowMessage(Window& owner, std::string_view caption, std::string_view text) override;
  SaveAnswer AskToSave(Window& owner, std::string_view caption, std::string_view text,
                       bool canSave) override;
  // The benchmarks never ask for a date.
  std::optional<FieldDate> AskDate(Window& owner, std::string_view caption, std::string_view prompt,
                                   FieldDate initial) override {
    (void)owner, (void)caption, (void)prompt, (void)initial;
    return std::nullopt;
  }
  std::optional<std::vector<int>> AskNumbers(Window& owner,
                                             const NumberQuestion& question) override {
    (void)owner, (void)question;
    return std::nullopt;
  }
  void Quit() override {}

  Window* Top() const { return top_; }

  // Whether the texts a paint draws were shaped by an earlier paint, as in the frame after a
  // screen's first paint, or must be shaped afresh, as in a program's very first paint.
  enum class Texts { Kept, Fresh };

  // A full repaint of the top window into the canvas, with what it draws outside painting
  // recorded on the same canvas.
  void PaintInto(RecordingCanvas& canvas);
  // A full repaint of the top window into the image (the client area, 638 x 440), clipped to
  // the whole area as the frame clips its first paint; drawing outside painting goes into the
  // same image, as in the frame.
  void PaintInto(QImage& image, Texts texts = Texts::Kept);

 private:
  Window* top_ = nullptr;
  ShapedTexts texts_;  // kept between paints, as the Qt host keeps them
  RecordingCanvas* recording_ = nullptr;
  QImage* image_ = nullptr;
  QtCanvas* imageCanvas_ = nullptr;
  ShapedTexts* paintTexts_ = nullptr;  // those of the paint under way
};

// An image of the client area in the frame's pixel format.
QImage ClientAreaImage();

}  // namespace lotto::bench
