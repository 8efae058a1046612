// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/dated/data_entry_window.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "app/analyzer_app.h"
#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/figure_words.h"
#include "data/draw_file_reader.h"

namespace lotto {
namespace {

constexpr Colour kFrameColour = kRed;
constexpr Colour kBoxColour = kRed;
constexpr Colour kInstructionColour = kDarkBlue;
constexpr Colour kDateColour = kYellow;
constexpr Colour kSlotTextColour = kBlue;
constexpr Colour kGridColour = kDarkBlue;
constexpr Colour kSelectedColour = kRed;
constexpr Colour kUnselectedColour = kLightGrey;
constexpr Colour kValidColour = kBlue;
constexpr Colour kInvalidColour = kRed;
// The focus mark: the cell's frame in magenta and its number in yellow on dark blue, both
// drawn where the grid draws them, so that the grid's own colours put the cell back.
constexpr Colour kFocusFrameColour = kMagenta;
constexpr Colour kFocusTextColour = kYellow;
constexpr Colour kFocusTextBackground = kDarkBlue;

constexpr std::array<ButtonSpec, 2> kButtons{{
    {id_SaveNewData, "Save New Data and Exit", 353, 140, 279, 80},
    {id_ExitToDate, "Exit without Saving", 353, 356, 279, 80},
}};

// The double spaces are part of the texts.
constexpr std::array<PlacedText, 4> kFixedTexts{{
    {{373, 260, kInstructionColour}, "Use  Left Mouse Button  to  Select  or"},
    {{373, 280, kInstructionColour}, "Deselect  Numbers.    Unwanted  Old"},
    {{373, 300, kInstructionColour}, "Numbers Should be First Deselected."},
    {{41, 7, kInstructionColour}, "Enter New Data for:"},
}};

constexpr std::string_view kChangedNumbersQuestion =
    "The numbers of this draw have been changed.\nDo you want to save them?";
constexpr std::string_view kIncompleteNumbersQuestion =
    "The numbers of this draw have been changed, but fewer than six are chosen, so they "
    "cannot be saved.\nDo you want to discard them?";

constexpr int kDateX = 80;
constexpr int kDateY = 33;
constexpr Rect kInstructionBox{355, 244, 630, 332};

constexpr PlacedText kValidLine{{62, 114, kValidColour}, "    Data is VALID and CAN be Saved   "};
constexpr PlacedText kInvalidLine{{65, 114, kInvalidColour}, "Data is INVALID and CAN'T be Saved"};

constexpr int kGridSize = 7;

// Slot k is 1 to 6.
constexpr int SlotLeft(int k) { return 48 * k - 4; }
constexpr int SlotTextX(int k) { return 48 * k + 3; }
constexpr int kSlotTop = 67;
constexpr int kSlotBottom = 103;
constexpr int kSlotTextY = 77;

constexpr int GridColumn(int number) { return (number - 1) / kGridSize; }
constexpr int GridRow(int number) { return (number - 1) % kGridSize; }
constexpr int CellLeft(int number) { return 41 * GridColumn(number) + 41; }
constexpr int CellTop(int number) { return 39 * GridRow(number) + 141; }

void DrawGridCell(Canvas& canvas, int number) {
  DrawFrame(canvas, CellLeft(number), CellTop(number), CellLeft(number) + 37, CellTop(number) + 35,
            3, kGridColour);
  canvas.Text(CellLeft(number) + 11, CellTop(number) + 10, IntText(number, 2));
}

// A cell as the grid draws it, or with the focus mark; the text colours are left as the grid's.
void DrawCell(Canvas& canvas, int number, bool marked) {
  DrawFrame(canvas, CellLeft(number), CellTop(number), CellLeft(number) + 37, CellTop(number) + 35,
            3, marked ? kFocusFrameColour : kGridColour);
  canvas.SetTextBackground(marked ? kFocusTextBackground : kLightGrey);
  canvas.SetTextColour(marked ? kFocusTextColour : kGridColour);
  canvas.Text(CellLeft(number) + 11, CellTop(number) + 10, IntText(number, 2));
  canvas.SetTextBackground(kLightGrey);
}

// The smallest number chosen, where the focus starts; 1 when none is.
int FirstChosen(const Draw& slots) {
  int first = 0;
  for (const auto value : slots) {
    if (value != 0 && (first == 0 || value < first)) first = value;
  }
  return first == 0 ? 1 : first;
}

Rect CellRect(int number) {
  return {CellLeft(number) - 1, CellTop(number) - 1, CellLeft(number) + 39, CellTop(number) + 37};
}

void DrawSelectionRectangle(Canvas& canvas, int number, Colour colour) {
  DrawFrame(canvas, CellLeft(number) + 6, CellTop(number) + 5, CellLeft(number) + 32,
            CellTop(number) + 31, 4, colour);
}

}  // namespace

int GridNumberAt(int x, int y) {
  // Truncated toward zero, as the cell rule has it; the handler passes only grid clicks.
  const int column = static_cast<int>(std::trunc((x - 38) / 41.0));
  const int row = static_cast<int>(std::trunc((y - 140) / 39.0));
  if (column < 0 || column >= kGridSize || row < 0 || row >= kGridSize) return 0;
  return kGridSize * column + row + 1;
}

GridClickResult ApplyGridClick(Draw& slots, int number) {
  GridClickResult result;
  auto chosen = std::find(slots.begin(), slots.end(), number);
  if (chosen != slots.end()) {
    *chosen = 0;
    result.deselected = number;
  } else if (auto empty = std::find(slots.begin(), slots.end(), 0); empty != slots.end()) {
    *empty = static_cast<std::uint8_t>(number);
  }
  std::sort(slots.begin(), slots.end());
  return result;
}

std::string ChosenNumbersText(const Draw& slots) {
  std::string chosen;
  int empty = 0;
  for (const auto value : slots) {
    if (value == 0) {
      ++empty;
      continue;
    }
    chosen += (chosen.empty() ? "" : ", ") + std::to_string(value);
  }
  std::string text = "Chosen numbers: " + (chosen.empty() ? std::string("none") : chosen);
  if (empty > 0)
    text += "; " + std::to_string(empty) + (empty == 1 ? " slot" : " slots") + " empty";
  return text;
}

std::string SlotText(int value) { return (value >= 10 ? " " : "  ") + std::to_string(value) + " "; }

std::optional<NumberQuestion> ExtrasQuestion(const DrawHistory& history, int index,
                                             const Draw& slots, const std::string& dateText) {
  const bool bonus = history.KeepsBonus();
  const bool extra = history.KeepsExtraDigit();
  if (!bonus && !extra) return std::nullopt;
  const DrawExtras stored = history.ExtrasOf(index);
  NumberQuestion question{kExtrasCaption, {}, {}};
  std::string numbers;
  for (const auto value : slots) numbers += (numbers.empty() ? "" : ", ") + std::to_string(value);
  question.text = "The draw of " + dateText + ": " + numbers + ".\n" +
                  (bonus && extra ? "Its bonus number and extra digit:"
                   : bonus        ? "Its bonus number:"
                                  : "Its extra digit:");
  if (bonus) {
    int initial = stored.HasBonus() && !DrawContains(slots, stored.bonus) ? stored.bonus : 1;
    while (DrawContains(slots, initial)) ++initial;
    question.fields.push_back(
        {"&Bonus number:", 1, kHighestNumber, initial, std::vector<int>(slots.begin(), slots.end()),
         "The bonus number is drawn from the balls left: not one of the six."});
  }
  if (extra) {
    question.fields.push_back(
        {"&Extra digit:", 0, 9, stored.HasExtra() ? int{stored.extra} : 0, {}, {}});
  }
  return question;
}

DrawExtras ExtrasFromAnswer(const DrawHistory& history, int index, const std::vector<int>& answer) {
  DrawExtras extras = history.ExtrasOf(index);
  std::size_t next = 0;
  if (history.KeepsBonus() && next < answer.size()) {
    extras.bonus = static_cast<std::uint8_t>(answer[next++]);
  }
  if (history.KeepsExtraDigit() && next < answer.size()) {
    extras.extra = static_cast<std::int8_t>(answer[next++]);
  }
  return extras;
}

std::optional<StoreError> StoreEntry(TAnalyzerApp& app, int row, const Draw& slots,
                                     const std::optional<DrawExtras>& extras) {
  AnalyzerState& state = app.State();
  HistoryStore* store = app.Store();
  if (store == nullptr) {
    return StoreError{StoreError::Kind::NotSaved, {}, "no place to keep saved draws is known"};
  }
  const int index = state.TotalDraws() - kNextDrawRow + row;
  if (index == state.TotalDraws() && !state.history.HasNextDrawDate()) {
    return StoreError{StoreError::Kind::NotSaved,
                      {},
                      "the next draw would fall after December 31, 9999, the last date kept"};
  }
  auto saved = extras ? store->SaveDraw(state.history, index, slots, *extras)
                      : store->SaveDraw(state.history, index, slots);
  if (!saved && !ChangeIsInFile(saved.Error())) return saved.Error();
  if (saved && saved.Value() == SaveOutcome::Unchanged) return std::nullopt;
  const bool added = index == state.TotalDraws();
  if (extras) {
    ApplyDrawChange(state.history, index, slots, *extras);
  } else {
    ApplyDrawChange(state.history, index, slots);
  }
  app.HistoryChanged();
  // The window has moved on by one: the draw just added is now the latest, row 208.
  state.selection.SelectedWindowRow = added ? kLatestRow : row;
  state.selection.SelectedDrawIndex =
      state.TotalDraws() - kNextDrawRow + state.selection.SelectedWindowRow;
  // Saved, but not yet safe on the disk: the user is told, and the entry is done.
  if (!saved) return saved.Error();
  return std::nullopt;
}

TDataEntryWindow::TDataEntryWindow(TAnalyzerApp& app, TMainWindow& owner, const std::string& title)
    : TMainWindow(app, &owner, title) {
  Selection().ScreenState = ss_DataEntry;
  AddButtons(kButtons);
  Selection().ClickX = 0;
  Selection().ClickY = 0;
  const int row = std::clamp(Selection().SelectedWindowRow, 1, kNextDrawRow);
  entrySlots_ = State().twoYearWindow.Row(row);
  savedSlots_ = entrySlots_;
}

void TDataEntryWindow::Paint(Canvas& canvas) {
  canvas.SetTextBackground(kLightGrey);
  DrawScreenFrame(canvas, kFrameColour);
  canvas.SetTextColour(kInstructionColour);
  DrawFilledBox(canvas, kInstructionBox.left, kInstructionBox.top, kInstructionBox.right,
                kInstructionBox.bottom, 5, kBoxColour);
  Selection().ClickX = kNoClick;
  DrawPlacedTexts(canvas, kFixedTexts);
  canvas.SetTextColour(kDateColour);
  canvas.Text(kDateX, kDateY, Selection().SelectedDateText);
  for (int k = 1; k <= kNumbersPerDraw; ++k) {
    DrawFilledBox(canvas, SlotLeft(k), kSlotTop, SlotLeft(k) + 38, kSlotBottom, 3, kBoxColour);
  }
  canvas.SetTextColour(kGridColour);
  for (int row = 0; row < kGridSize; ++row) {
    for (int column = 0; column < kGridSize; ++column) DrawGridCell(canvas, 7 * column + row + 1);
  }
  // The paint's own canvas serves as the device context cm_EntryClick takes, so the whole
  // picture goes through one painter and its clip.
  EntryClick(canvas);
}

void TDataEntryWindow::EntryClick(Canvas& canvas) {
  const int number = GridNumberAt(Selection().ClickX, Selection().ClickY);
  // A click moves the focus too, so that the keys go on from the number clicked.
  if (number != 0) focus_.Follow(number);
  if (number == 0 && !focus_.Shown()) focus_.StartAt(FirstChosen(entrySlots_));
  ApplyNumber(canvas, number);
  DrawFocusMark(canvas);
}

void TDataEntryWindow::ApplyNumber(Canvas& canvas, int number) {
  canvas.SetTextBackground(kLightGrey);
  if (number != 0) {
    const GridClickResult result = ApplyGridClick(entrySlots_, number);
    if (result.deselected != 0)
      DrawSelectionRectangle(canvas, result.deselected, kUnselectedColour);
  }
  canvas.SetTextColour(kSlotTextColour);
  for (int k = 1; k <= kNumbersPerDraw; ++k) {
    canvas.Text(SlotTextX(k), kSlotTextY, SlotText(entrySlots_[k - 1]));
  }
  for (auto chosen : entrySlots_) {
    if (chosen != 0) DrawSelectionRectangle(canvas, chosen, kSelectedColour);
  }
  entryInvalid_ = HasEmptySlot(entrySlots_) ? 1 : 0;
  const PlacedText& line = entryInvalid_ == 0 ? kValidLine : kInvalidLine;
  DrawTextAt(canvas, line.place, line.text);
}

void TDataEntryWindow::DrawFocusMark(Canvas& canvas) {
  const int wanted = focus_.Shown() ? focus_.Number() : 0;
  if (markedNumber_ != 0 && markedNumber_ != wanted) DrawCell(canvas, markedNumber_, false);
  if (wanted != 0) DrawCell(canvas, wanted, true);
  markedNumber_ = wanted;
}

bool TDataEntryWindow::OwnKey(const KeyPress& key) {
  if (key.key == Key::Space || key.key == Key::Return) {
    focus_.Take(key);
    App().GetHost().DrawOutsidePaint(*this, [this](Canvas& canvas) {
      ApplyNumber(canvas, focus_.Number());
      DrawFocusMark(canvas);
    });
    return true;
  }
  if (!TakesKey(NumberLayout::Grid, key.key)) return false;
  if (focus_.Take(key)) {
    App().GetHost().DrawOutsidePaint(*this, [this](Canvas& canvas) { DrawFocusMark(canvas); });
  }
  return true;
}

void TDataEntryWindow::OwnPictureFocus(bool focused) {
  if (!focus_.SetPictureFocus(focused)) return;
  App().GetHost().DrawOutsidePaint(*this, [this](Canvas& canvas) { DrawFocusMark(canvas); });
}

AccessibleFigures TDataEntryWindow::Figures() const {
  AccessibleFigures figures;
  figures.name = "Number grid of the draw";
  figures.Add("Enter New Data for: " + Spoken(Selection().SelectedDateText), FigureRole::Text,
              {kDateX, kDateY, 340, kDateY + 14});
  figures.Add(ChosenNumbersText(entrySlots_), FigureRole::Value,
              {SlotLeft(1), kSlotTop, SlotLeft(kNumbersPerDraw) + 38, kSlotBottom});
  const PlacedText& line = HasEmptySlot(entrySlots_) ? kInvalidLine : kValidLine;
  figures.Add(Spoken(line.text), FigureRole::Value, {line.place.x, line.place.y, 340, 128});
  for (int n = 1; n <= kHighestNumber; ++n) {
    if (n == focus_.Number()) figures.focused = static_cast<int>(figures.items.size());
    figures.Add(std::to_string(n), FigureRole::Toggle, CellRect(n), DrawContains(entrySlots_, n));
  }
  figures.Add(
      Spoken(std::string(kFixedTexts[0].text) + " " + std::string(kFixedTexts[1].text) + " " +
             std::string(kFixedTexts[2].text)),
      FigureRole::Text,
      {kInstructionBox.left, kInstructionBox.top, kInstructionBox.right, kInstructionBox.bottom});
  return figures;
}

bool TDataEntryWindow::OwnLeftButtonDown(int x, int y) {
  Selection().ClickX = x;
  Selection().ClickY = y;
  if (InEntryGridArea(x, y)) SendCommand(cm_EntryClick);
  return true;
}

bool TDataEntryWindow::OwnCommand(int id) {
  switch (id) {
    case cm_EntryClick:
      App().GetHost().DrawOutsidePaint(*this, [this](Canvas& canvas) { EntryClick(canvas); });
      return true;
    case id_SaveNewData:
      SaveNewData();
      return true;
    case id_ExitToDate:
      // Handled here only when the user keeps the screen; the shared table leaves it.
      return !ConfirmLeaving();
    default:
      return false;
  }
}

void TDataEntryWindow::SaveNewData() {
  if (entryInvalid_ != 0) return;
  const int row = std::clamp(Selection().SelectedWindowRow, 1, kNextDrawRow);
  // A history that keeps bonus numbers or extra digits asks for them once the six are chosen;
  // Escape goes back to the grid with nothing saved.
  const DrawHistory& history = State().history;
  const int index = State().TotalDraws() - kNextDrawRow + row;
  std::optional<DrawExtras> extras;
  if (const auto question =
          ExtrasQuestion(history, index, entrySlots_, PlainDateText(history.DateOf(index)))) {
    const std::optional<std::vector<int>> answer = App().GetHost().AskNumbers(*this, *question);
    if (!answer) return;
    extras = ExtrasFromAnswer(history, index, *answer);
  }
  if (auto error = StoreEntry(App(), row, entrySlots_, extras)) {
    const bool inFile = ChangeIsInFile(*error);
    App().GetHost().ShowMessage(*this, SaveFailureCaption(*error), SaveFailureMessage(*error));
    if (!inFile) return;
  }
  savedSlots_ = entrySlots_;
  // The date screen below shows the selected draw and its numbers: redraw it when uncovered.
  if (TMainWindow* dateScreen = OwnerWindow())
    dateScreen->Invalidate({0, 0, kClientWidth, kClientHeight});
  // Leaves as "Exit without Saving" does; this window is gone afterwards.
  SendCommand(id_ExitToDate);
}

bool TDataEntryWindow::ConfirmLeaving() {
  if (!NumbersChanged()) return true;
  const bool canSave = entryInvalid_ == 0;
  const std::string_view text = canSave ? kChangedNumbersQuestion : kIncompleteNumbersQuestion;
  switch (App().GetHost().AskToSave(*this, Title(), text, canSave)) {
    case SaveAnswer::Save:
      // A save that succeeds leaves the screen itself; one that fails has told the user why
      // and keeps the numbers on the screen.
      SaveNewData();
      return false;
    case SaveAnswer::Discard:
      return true;
    case SaveAnswer::Cancel:
      return false;
  }
  return false;
}

}  // namespace lotto
