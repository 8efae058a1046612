// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data entry screen: the six numbers of one draw, an existing one among the latest 208 to
// correct it or the next one to enter it, set by left clicks on a 7 by 7 grid of the numbers,
// or by keys: the arrows (or one or two digits typed) move a focus mark over the grid, Space or
// Return selects or deselects the number under it.
// Opened over the entry date screen, which leaves the draw in SelectedWindowRow and its date in
// SelectedDateText. "Save New Data and Exit" stores a complete entry in the saved history and
// brings the history in memory up to date only once the file holds it.

#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/number_focus.h"
#include "data/draw.h"
#include "data/history_store.h"
#include "platform/number_question.h"

namespace lotto {

// ClickX that stands for no click to apply.
inline constexpr int kNoClick = 1000;

// Whether a left click is passed on to the grid at all.
constexpr bool InEntryGridArea(int x, int y) { return x >= 43 && x <= 323 && y >= 143 && y <= 410; }

// The number of the grid cell under (x, y), or 0. Column c takes x from 41c + 38 to 41c + 78
// and row r takes y from 39r + 140 to 39r + 178: the gap between two cell frames belongs to the
// cell to its right and below.
int GridNumberAt(int x, int y);

struct GridClickResult {
  int deselected = 0;  // the number taken out of its slot, whose rectangle is removed
};

// A click on a number: a chosen one leaves its slot, another takes the first empty slot (and is
// dropped when all six are full); then the slots are sorted ascending, empty ones first.
GridClickResult ApplyGridClick(Draw& slots, int number);

constexpr bool HasEmptySlot(const Draw& slots) {
  for (auto value : slots) {
    if (value == 0) return true;
  }
  return false;
}

// The slots as a voice reads them, in slot order: "Chosen numbers: 3, 9, 17; 3 slots empty".
std::string ChosenNumbersText(const Draw& slots);

// A slot's value as four characters: " 17 ", "  3 ", and "  0 " for an empty slot.
std::string SlotText(int value);

// Stores a complete entry for TwoYearWindow row `row` (1 to 208 correct a draw, 209 adds the
// next) and, only when the file holds it, updates the history, the two-year window and the
// selection: a new draw is then row 208. Returns what went wrong, for the user; an error for
// which ChangeIsInFile holds was applied all the same.
// The question for a draw's bonus number and extra digit where the history keeps them (the
// fields it keeps, each starting at the stored value), and the extras the answer gives; nothing
// to ask for a history of six numbers a draw.
inline constexpr const char* kExtrasCaption = "Bonus Number and Extra Digit";
std::optional<NumberQuestion> ExtrasQuestion(const DrawHistory& history, int index,
                                             const Draw& slots, const std::string& dateText);
DrawExtras ExtrasFromAnswer(const DrawHistory& history, int index, const std::vector<int>& answer);
// Saves the entry of window row `row`, with its extras where the history keeps them.
std::optional<StoreError> StoreEntry(TAnalyzerApp& app, int row, const Draw& slots,
                                     const std::optional<DrawExtras>& extras = std::nullopt);

class TDataEntryWindow : public TMainWindow {
 public:
  TDataEntryWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title);

  void Paint(Canvas& canvas) override;
  bool OwnCommand(int id) override;
  bool OwnLeftButtonDown(int x, int y) override;
  bool OwnKey(const KeyPress& key) override;
  void OwnPictureFocus(bool focused) override;
  // The date, the chosen numbers, the validity line and the 49 numbers with their state.
  AccessibleFigures Figures() const override;

  const Draw& EntrySlots() const { return entrySlots_; }
  int EntryInvalid() const { return entryInvalid_; }
  // The slots differ from the draw as the screen opened on it (or as last saved).
  bool NumbersChanged() const { return entrySlots_ != savedSlots_; }

 private:
  // cm_EntryClick: applies the click in ClickX, ClickY and redraws the slots, the selection
  // rectangles and the validity line.
  void EntryClick(Canvas& canvas);
  // Selects or deselects the number as a click on it does, then redraws what a click redraws.
  void ApplyNumber(Canvas& canvas, int number);
  // Moves the focus mark to the focused number, or takes it away while it is not shown: the
  // cell it leaves is drawn again as the grid draws it.
  void DrawFocusMark(Canvas& canvas);
  void SaveNewData();
  // Leaving with changed numbers asks first: true when the leaving goes on (the numbers were
  // saved, and this window is gone, or the user discarded them).
  bool ConfirmLeaving();

  Draw entrySlots_{};
  Draw savedSlots_{};
  int entryInvalid_ = 1;
  NumberFocus focus_{NumberLayout::Grid, 1};
  int markedNumber_ = 0;  // the cell that shows the focus mark, or 0
};

}  // namespace lotto
