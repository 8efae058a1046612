// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A host without a display: paints into RecordingCanvases and records what the application
// asked for (invalidated rectangles, dialogs run, messages shown, the end of the program).

#include <map>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/recording_canvas.h"

namespace lotto::test {

class HeadlessHost : public Host {
 public:
  struct Record {
    std::vector<Rect> pendingPaint;  // invalidated since the last paint
    RecordingCanvas outside;         // everything drawn outside painting since the last Clear
    int shownCount = 0;
  };

  void ShowWindow(Window& window) override;
  void ForgetWindow(Window& window) override;
  void Invalidate(Window& window, const Rect& rect) override;
  void DrawOutsidePaint(Window& window, const std::function<void(Canvas&)>& draw) override;
  void MenuChanged(Window& window) override { (void)window; }
  void RunDialog(Window& owner, const DialogTemplate& dialog) override;
  void ShowMessage(Window& owner, std::string_view caption, std::string_view text) override;
  // Records the question and gives the answer set in saveAnswer.
  SaveAnswer AskToSave(Window& owner, std::string_view caption, std::string_view text,
                       bool canSave) override;
  // Records the date it started at and gives the day set in dateAnswer.
  std::optional<FieldDate> AskDate(Window& owner, std::string_view caption, std::string_view prompt,
                                   FieldDate initial) override;
  // Records the question and gives the values set in numbersAnswer.
  std::optional<std::vector<int>> AskNumbers(Window& owner,
                                             const NumberQuestion& question) override;
  void Quit() override { quitRequested = true; }

  Window* Top() const { return top_; }
  // True when the window has an invalidated rectangle waiting for Paint.
  bool PaintPending(Window& window) const;
  const std::vector<Rect>& PendingRects(Window& window) { return records_[&window].pendingPaint; }
  // Paints the top window whole into a fresh recording (as a repaint would) and clears what
  // was pending; the recording holds the paint and anything the paint drew outside painting.
  RecordingCanvas PaintTop();
  RecordingCanvas& Outside(Window& window) { return records_[&window].outside; }

  std::vector<std::string> dialogsRun;
  std::vector<std::string> messages;
  bool quitRequested = false;
  struct Question {
    std::string text;
    bool canSave;
  };
  std::vector<Question> questions;
  SaveAnswer saveAnswer = SaveAnswer::Discard;
  std::vector<FieldDate> datesAsked;  // the day each date field started at
  std::optional<FieldDate> dateAnswer;
  std::vector<NumberQuestion> numbersAsked;
  std::optional<std::vector<int>> numbersAnswer;

 private:
  std::map<Window*, Record> records_;
  Window* top_ = nullptr;
};

}  // namespace lotto::test
