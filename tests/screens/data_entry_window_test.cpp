// SPDX-License-Identifier: GPL-3.0-or-later
// The data entry screen over the entry date screen: its picture, the grid's click cells,
// selection, deselection, sorting and the dropped seventh number; "Save New Data and Exit" into
// a real file with a restart on it; a save that fails (the grid on real Qt widgets:
// tests/screens_qt).
#include "screens/dated/data_entry_window.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "support/data_entry_cells.h"
#include "support/drawing_expectations.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kValidText = "    Data is VALID and CAN be Saved   ";
constexpr const char* kInvalidText = "Data is INVALID and CAN'T be Saved";

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "data-entry-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The main window, the entry date screen on `row`, and the entry screen over it.
void OpenEntry(HeadlessApp& fixture, int row) {
  fixture.Command(id_EnterData);
  fixture.host.PaintTop();
  while (fixture.Selection().SelectedWindowRow > row) {
    fixture.Command(fixture.Selection().SelectedWindowRow - row >= 8 ? id_EightDrawsBack
                                                                     : id_OneDrawBack);
  }
  while (fixture.Selection().SelectedWindowRow < row) fixture.Command(id_OneDrawAhead);
  fixture.Command(id_DateAction);
}

TDataEntryWindow& Entry(HeadlessApp& fixture) {
  return dynamic_cast<TDataEntryWindow&>(fixture.app->TopWindow());
}

void Click(HeadlessApp& fixture, int number) {
  fixture.app->LeftButtonDown(CellX(number), CellY(number));
}

const DrawOp* LastTextAt(const RecordingCanvas& canvas, int x, int y) {
  const DrawOp* found = nullptr;
  for (const DrawOp& op : canvas.Ops()) {
    if (op.kind == DrawOp::Kind::Text && op.x1 == x && op.y1 == y) found = &op;
  }
  return found;
}

std::vector<std::string> SlotTexts(const RecordingCanvas& canvas) {
  std::vector<std::string> texts;
  for (int k = 1; k <= 6; ++k) {
    const DrawOp* text = LastTextAt(canvas, 48 * k + 3, 77);
    texts.push_back(text != nullptr ? text->text : "missing");
    if (text != nullptr) {
      EXPECT_EQ(text->textColour, kBlue);
    }
  }
  return texts;
}

// The validity line last drawn, with its colour checked against its text.
std::string ValidityLine(const RecordingCanvas& canvas) {
  const DrawOp* line = nullptr;
  for (const DrawOp& op : canvas.Ops()) {
    if (op.kind == DrawOp::Kind::Text && op.y1 == 114) line = &op;
  }
  if (line == nullptr) return "missing";
  if (line->text == kValidText) {
    EXPECT_EQ(line->x1, 62);
    EXPECT_EQ(line->textColour, kBlue);
  } else {
    EXPECT_EQ(line->x1, 65);
    EXPECT_EQ(line->textColour, kRed);
  }
  return line->text;
}

// The colour the selection rectangle of a number was last drawn in, if it was drawn.
std::optional<Colour> SelectionColour(const RecordingCanvas& canvas, int number) {
  const int left = 41 * ((number - 1) / 7) + 47;
  const int top = 39 * ((number - 1) % 7) + 146;
  std::optional<Colour> colour;
  for (const DrawOp& op : canvas.Lines()) {
    if (op.pen.width == 4 && op.x1 == left && op.y1 == top && op.x2 == left + 26 && op.y2 == top) {
      colour = op.pen.colour;
    }
  }
  return colour;
}

std::vector<int> Framed(const RecordingCanvas& canvas) {
  std::vector<int> numbers;
  for (int n = 1; n <= 49; ++n) {
    if (SelectionColour(canvas, n) == kRed) numbers.push_back(n);
  }
  return numbers;
}

// ---------------------------------------------------------------------------------------------
// The picture

TEST(DataEntryWindow, OpensOnTheChosenDrawWithItsPicture) {
  HeadlessApp fixture(BuiltinHistory());
  OpenEntry(fixture, 208);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_DataEntry);
  EXPECT_EQ(fixture.app->TopWindow().Title(), "Enter New Data");
  EXPECT_TRUE(fixture.app->TopWindow().GetMenu().IsEnabled(cm_HelpEntry));
  const auto& buttons = fixture.app->TopWindow().Buttons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0].caption, "Save New Data and Exit");
  EXPECT_EQ(buttons[0].rect, (Rect{353, 140, 632, 220}));
  EXPECT_EQ(buttons[1].caption, "Exit without Saving");
  EXPECT_EQ(buttons[1].rect, (Rect{353, 356, 632, 436}));

  const RecordingCanvas picture = fixture.host.PaintTop();
  const DrawOp& frame = picture.Ops().front();
  EXPECT_EQ(frame.kind, DrawOp::Kind::Line);
  EXPECT_EQ(frame.pen, (Pen{PenStyle::Solid, 3, kRed}));
  EXPECT_EQ(frame.x1, 1);
  EXPECT_EQ(frame.y1, 1);
  const auto rectangles = picture.Rectangles();
  ASSERT_EQ(rectangles.size(), 7u);
  EXPECT_EQ((Rect{rectangles[0].x1, rectangles[0].y1, rectangles[0].x2, rectangles[0].y2}),
            (Rect{355, 244, 630, 332}));
  EXPECT_EQ(rectangles[0].pen, (Pen{PenStyle::Solid, 5, kRed}));
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ((Rect{rectangles[k].x1, rectangles[k].y1, rectangles[k].x2, rectangles[k].y2}),
              (Rect{48 * k - 4, 67, 48 * k + 34, 103}));
    EXPECT_EQ(rectangles[k].brush, kLightGrey);
  }

  struct Expected {
    int x, y;
    std::string text;
    Colour colour;
  };
  const Expected texts[] = {
      {373, 260, "Use  Left Mouse Button  to  Select  or", kDarkBlue},
      {373, 280, "Deselect  Numbers.    Unwanted  Old", kDarkBlue},
      {373, 300, "Numbers Should be First Deselected.", kDarkBlue},
      {41, 7, "Enter New Data for:", kDarkBlue},
      {80, 33, "Wednesday February 26, 1997", kYellow},
      {298, 385, "49", kDarkBlue},  // column 6, row 6
      {52, 385, " 7", kDarkBlue},   // column 0, row 6
      {298, 151, "43", kDarkBlue},  // column 6, row 0
      {52, 151, " 1", kDarkBlue},
  };
  for (const Expected& expected : texts) {
    SCOPED_TRACE(expected.text);
    const DrawOp* text = picture.TextAt(expected.x, expected.y);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, expected.text);
    EXPECT_EQ(text->textColour, expected.colour);
    EXPECT_EQ(text->textBackground, kLightGrey);
  }
  const auto lines = picture.Lines();
  const auto cellFrames = std::count_if(lines.begin(), lines.end(), [](const DrawOp& op) {
    return op.pen == Pen{PenStyle::Solid, 3, kDarkBlue};
  });
  EXPECT_EQ(cellFrames, 49 * 4);

  // The latest draw 4, 9, 17, 20, 43, 44: in the slots, framed in red, valid.
  EXPECT_EQ(SlotTexts(picture),
            (std::vector<std::string>{"  4 ", "  9 ", " 17 ", " 20 ", " 43 ", " 44 "}));
  EXPECT_EQ(Framed(picture), (std::vector<int>{4, 9, 17, 20, 43, 44}));
  EXPECT_EQ(ValidityLine(picture), kValidText);
  EXPECT_EQ(Entry(fixture).EntryInvalid(), 0);
}

// ---------------------------------------------------------------------------------------------
// Clicks on the grid

TEST(DataEntryWindow, ClickCellsAndTheBoundsOfTheGrid) {
  struct Case {
    int x, y;
    int number;  // 0: nothing selected
  };
  const Case cases[] = {
      {42, 160, 0},  {43, 160, 1}, {78, 160, 1},   {79, 160, 8},   {323, 160, 43},
      {324, 160, 0}, {60, 142, 0}, {60, 143, 1},   {60, 178, 1},   {60, 179, 2},
      {60, 410, 7},  {60, 411, 0}, {323, 410, 49}, {200, 300, 26},
  };
  HeadlessApp fixture(BuiltinHistory());
  OpenEntry(fixture, 209);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(GridNumberAt(c.x, c.y) * InEntryGridArea(c.x, c.y), c.number);
    fixture.app->LeftButtonDown(c.x, c.y);
    EXPECT_EQ(fixture.Selection().ClickX, c.x);
    EXPECT_EQ(fixture.Selection().ClickY, c.y);
    const Draw expected =
        c.number == 0 ? Draw{} : Draw{0, 0, 0, 0, 0, static_cast<std::uint8_t>(c.number)};
    EXPECT_EQ(Entry(fixture).EntrySlots(), expected);
    // Start the next case from an empty entry again.
    fixture.Command(id_ExitToDate);
    fixture.Command(id_DateAction);
  }
}

TEST(DataEntryWindow, EnteringTheNextDraw) {
  HeadlessApp fixture(BuiltinHistory());
  OpenEntry(fixture, 209);
  EXPECT_EQ(fixture.Selection().SelectedDateText, "Saturday March  1, 1997");
  RecordingCanvas picture = fixture.host.PaintTop();
  EXPECT_EQ(SlotTexts(picture), std::vector<std::string>(6, "  0 "));
  EXPECT_TRUE(Framed(picture).empty());
  EXPECT_EQ(ValidityLine(picture), kInvalidText);

  TMainWindow& entry = fixture.app->TopWindow();
  for (int number : {40, 3, 17, 9, 25}) Click(fixture, number);
  EXPECT_EQ(ValidityLine(fixture.host.Outside(entry)), kInvalidText);
  Click(fixture, 33);
  const RecordingCanvas& drawn = fixture.host.Outside(entry);
  EXPECT_EQ(SlotTexts(drawn),
            (std::vector<std::string>{"  3 ", "  9 ", " 17 ", " 25 ", " 33 ", " 40 "}));
  EXPECT_EQ(Framed(drawn), (std::vector<int>{3, 9, 17, 25, 33, 40}));
  EXPECT_EQ(ValidityLine(drawn), kValidText);
  EXPECT_EQ(Entry(fixture).EntryInvalid(), 0);

  // A repaint redraws the same entry and changes no slot.
  picture = fixture.host.PaintTop();
  EXPECT_EQ(SlotTexts(picture),
            (std::vector<std::string>{"  3 ", "  9 ", " 17 ", " 25 ", " 33 ", " 40 "}));
  EXPECT_EQ(Framed(picture), (std::vector<int>{3, 9, 17, 25, 33, 40}));
  EXPECT_EQ(Entry(fixture).EntrySlots(), (Draw{3, 9, 17, 25, 33, 40}));
}

TEST(DataEntryWindow, CorrectingADrawDeselectThenSelect) {
  HeadlessApp fixture(EvenHistory(400, {Draw{3, 10, 17, 25, 33, 41}}));
  OpenEntry(fixture, 208);
  const RecordingCanvas picture = fixture.host.PaintTop();
  EXPECT_EQ(Framed(picture), (std::vector<int>{3, 10, 17, 25, 33, 41}));
  EXPECT_EQ(ValidityLine(picture), kValidText);

  TMainWindow& entry = fixture.app->TopWindow();
  Click(fixture, 17);
  {
    const RecordingCanvas& drawn = fixture.host.Outside(entry);
    EXPECT_EQ(SelectionColour(drawn, 17), kLightGrey);
    EXPECT_EQ(SlotTexts(drawn),
              (std::vector<std::string>{"  0 ", "  3 ", " 10 ", " 25 ", " 33 ", " 41 "}));
    EXPECT_EQ(ValidityLine(drawn), kInvalidText);
    EXPECT_EQ(Entry(fixture).EntryInvalid(), 1);
  }
  fixture.host.Outside(entry).Clear();
  Click(fixture, 18);
  const RecordingCanvas& drawn = fixture.host.Outside(entry);
  EXPECT_EQ(SlotTexts(drawn),
            (std::vector<std::string>{"  3 ", " 10 ", " 18 ", " 25 ", " 33 ", " 41 "}));
  EXPECT_EQ(Framed(drawn), (std::vector<int>{3, 10, 18, 25, 33, 41}));
  EXPECT_EQ(ValidityLine(drawn), kValidText);

  // With six chosen, a seventh number is dropped and the entry stays valid.
  fixture.host.Outside(entry).Clear();
  Click(fixture, 49);
  EXPECT_EQ(Entry(fixture).EntrySlots(), (Draw{3, 10, 18, 25, 33, 41}));
  EXPECT_FALSE(SelectionColour(fixture.host.Outside(entry), 49).has_value());
  EXPECT_EQ(ValidityLine(fixture.host.Outside(entry)), kValidText);
}

// The built-in draw at archive index 891 (row 83) is stored as 13, 9, 40, 23, 8, 42.
TEST(DataEntryWindow, AStoredOrderIsShownUntilTheFirstClickSortsIt) {
  HeadlessApp fixture(BuiltinHistory());
  OpenEntry(fixture, 83);
  EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 891);
  EXPECT_EQ(SlotTexts(fixture.host.PaintTop()),
            (std::vector<std::string>{" 13 ", "  9 ", " 40 ", " 23 ", "  8 ", " 42 "}));
  Click(fixture, 1);  // a seventh number: dropped, but the slots are sorted
  EXPECT_EQ(SlotTexts(fixture.host.Outside(fixture.app->TopWindow())),
            (std::vector<std::string>{"  8 ", "  9 ", " 13 ", " 23 ", " 40 ", " 42 "}));
}

TEST(DataEntryWindow, ExitWithoutSavingDropsTheEntry) {
  HeadlessApp fixture(BuiltinHistory());
  OpenEntry(fixture, 208);
  Click(fixture, 44);
  Click(fixture, 45);
  fixture.Command(id_ExitToDate);
  ASSERT_EQ(fixture.host.questions.size(), 1u);  // answered Discard
  EXPECT_TRUE(fixture.host.questions[0].canSave);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_EntryDate);
  EXPECT_EQ(fixture.app->State().history.ArchiveDraw(1016), BuiltinHistory().ArchiveDraw(1016));
  EXPECT_TRUE(fixture.app->TopWindow().GetMenu().IsEnabled(cm_HelpEntryDate));
  fixture.Command(id_DateAction);
  EXPECT_EQ(Entry(fixture).EntrySlots(), BuiltinHistory().ArchiveDraw(1016));
}

// ---------------------------------------------------------------------------------------------
// Saving

// The application restarted on the file, as the program starts.
struct Restarted {
  explicit Restarted(const fs::path& file)
      : startup(LoadOrBuiltin(file)), fixture(std::move(startup.history)) {
    fixture.app->SetStore(&startup.store);
  }
  StartupHistory startup;
  HeadlessApp fixture;
};

void ExpectInvariants(AnalyzerState& state) {
  EXPECT_EQ(state.history.InvariantViolation(), "");
  const TwoYearWindow window = BuildTwoYearWindow(state.history);
  for (int row = 1; row <= 209; ++row) EXPECT_EQ(state.twoYearWindow.Row(row), window.Row(row));
  EXPECT_EQ(state.twoYearWindow.Row(208), state.history.ArchiveDraw(state.TotalDraws() - 1));
  EXPECT_EQ(state.twoYearWindow.Row(209), Draw{});
}

TEST(DataEntryWindow, SavingACorrectedDrawAndStartingAgain) {
  TemporaryFolder folder;
  const fs::path file = HistoryFileIn(folder.Path());
  {
    Restarted program(file);
    HeadlessApp& fixture = program.fixture;
    OpenEntry(fixture, 200);
    TMainWindow& dateScreen = *fixture.app->TopWindow().OwnerWindow();
    const Draw old = fixture.app->State().twoYearWindow.Row(200);
    Click(fixture, old[5]);
    Click(fixture, old[5] == 49 ? 48 : 49);
    const Draw corrected = Entry(fixture).EntrySlots();
    fixture.Command(id_SaveNewData);

    EXPECT_EQ(fixture.Selection().ScreenState, ss_EntryDate);
    EXPECT_EQ(&fixture.app->TopWindow(), &dateScreen);
    EXPECT_TRUE(fixture.host.messages.empty());
    AnalyzerState& state = fixture.app->State();
    EXPECT_EQ(state.history.ArchiveDraw(1008), corrected);
    EXPECT_EQ(state.twoYearWindow.Row(200), corrected);
    EXPECT_EQ(state.TotalDraws(), 1017);
    EXPECT_EQ(fixture.Selection().SelectedWindowRow, 200);
    EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 1008);
    ExpectInvariants(state);
    // The date screen shows the corrected numbers when it repaints.
    EXPECT_FALSE(fixture.host.PendingRects(dateScreen).empty());
    const RecordingCanvas picture = fixture.host.PaintTop();
    EXPECT_EQ(TextShownAt(picture, 48 * 6 + 294, 168), " " + std::to_string(corrected[5]) + " ");
  }
  Restarted again(file);
  EXPECT_FALSE(again.startup.message.has_value());
  AnalyzerState& state = again.fixture.app->State();
  ExpectInvariants(state);
  OpenEntry(again.fixture, 200);
  EXPECT_EQ(Entry(again.fixture).EntrySlots(), state.history.ArchiveDraw(1008));
  EXPECT_NE(state.history.ArchiveDraw(1008), BuiltinHistory().ArchiveDraw(1008));
}

TEST(DataEntryWindow, SavingNewDrawsMovesTheWindowOn) {
  TemporaryFolder folder;
  const fs::path file = HistoryFileIn(folder.Path());
  const Draw first{2, 11, 23, 31, 38, 47};
  const Draw second{5, 6, 7, 8, 9, 10};
  {
    Restarted program(file);
    HeadlessApp& fixture = program.fixture;
    OpenEntry(fixture, 209);
    TMainWindow& dateScreen = *fixture.app->TopWindow().OwnerWindow();
    for (int number : first) Click(fixture, number);
    fixture.Command(id_SaveNewData);

    AnalyzerState& state = fixture.app->State();
    EXPECT_EQ(fixture.Selection().ScreenState, ss_EntryDate);
    EXPECT_EQ(state.TotalDraws(), 1018);
    EXPECT_EQ(state.LastArchiveIndex(), 1017);
    EXPECT_EQ(state.history.ArchiveDraw(1017), first);
    EXPECT_EQ(state.twoYearWindow.Row(208), first);
    EXPECT_EQ(state.twoYearWindow.Row(207), BuiltinHistory().ArchiveDraw(1016));
    ExpectInvariants(state);
    // The date screen selects the draw just saved, now row 208.
    EXPECT_EQ(fixture.Selection().SelectedWindowRow, 208);
    EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 1017);
    EXPECT_FALSE(fixture.host.PendingRects(dateScreen).empty());
    fixture.host.PaintTop();
    EXPECT_EQ(fixture.Selection().SelectedDateText, "Saturday March  1, 1997");

    // The next draw after it.
    fixture.Command(id_OneDrawAhead);
    EXPECT_EQ(fixture.Selection().SelectedDrawIndex, 1018);
    fixture.Command(id_DateAction);
    EXPECT_EQ(Entry(fixture).EntrySlots(), Draw{});
    for (int number : second) Click(fixture, number);
    fixture.Command(id_SaveNewData);
    EXPECT_EQ(state.TotalDraws(), 1019);
    ExpectInvariants(state);
  }
  Restarted again(file);
  AnalyzerState& state = again.fixture.app->State();
  EXPECT_EQ(state.TotalDraws(), 1019);
  EXPECT_EQ(state.history.ArchiveDraw(1017), first);
  EXPECT_EQ(state.history.ArchiveDraw(1018), second);
  EXPECT_EQ(state.history.RingPosition(), 187);
  ExpectInvariants(state);
}

// On a history with dates of its own (Sundays from 1955), the next draw is the next Sunday, and
// a draw entered there is held on it.
// 300 Sunday draws, each with a bonus number (7 below its first number, or 43 up) and an extra
// digit, saved as the user's history.
DrawHistory WithBonusAndDigit() {
  std::vector<DatedDraw> rows;
  const std::vector<CivilDate> days = DrawDays({1955, 1, 2}, 300, {0});
  for (std::size_t i = 0; i < days.size(); ++i) {
    const auto first = static_cast<std::uint8_t>(1 + i % 40);
    const Draw draw{first,
                    static_cast<std::uint8_t>(first + 1),
                    static_cast<std::uint8_t>(first + 2),
                    static_cast<std::uint8_t>(first + 3),
                    static_cast<std::uint8_t>(first + 4),
                    static_cast<std::uint8_t>(first + 5)};
    rows.push_back({days[i],
                    draw,
                    {.bonus = static_cast<std::uint8_t>(first > 7 ? first - 7 : 48),
                     .extra = static_cast<std::int8_t>(i % 10)}});
  }
  return DrawHistory::FromDatedDraws(rows);
}

TEST(DataEntryWindow, AHistoryWithBonusNumbersAsksForThemAfterTheSix) {
  struct Case {
    const char* name;
    int row;                                 // 209: a new draw; 208: the latest, corrected
    std::optional<std::vector<int>> answer;  // none: Escape
  };
  const Case cases[] = {
      {"a new draw with its bonus and digit", 209, std::vector<int>{12, 7}},
      {"a correction keeps its draw number", 208, std::vector<int>{45, 0}},
      {"Escape goes back to the grid", 209, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    const fs::path file = HistoryFileIn(folder.Path());
    {
      HistoryStore store(file);
      ASSERT_TRUE(store.Load());
      ASSERT_TRUE(store.StartNewHistory(WithBonusAndDigit()));
    }
    Restarted program(file);
    HeadlessApp& fixture = program.fixture;
    OpenEntry(fixture, c.row);
    if (c.row == 209) {
      for (int number : {4, 8, 15, 16, 23, 42}) Click(fixture, number);
    } else {
      const Draw old = fixture.app->State().twoYearWindow.Row(208);
      Click(fixture, old[0]);
      Click(fixture, 49);
    }
    const Draw entered = Entry(fixture).EntrySlots();
    fixture.host.numbersAnswer = c.answer;
    fixture.Command(id_SaveNewData);

    // One question: both fields, the bonus refusing the six, each starting where the draw stands.
    ASSERT_EQ(fixture.host.numbersAsked.size(), 1U);
    const NumberQuestion& asked = fixture.host.numbersAsked[0];
    EXPECT_EQ(asked.caption, kExtrasCaption);
    ASSERT_EQ(asked.fields.size(), 2U);
    EXPECT_EQ(asked.fields[0].label, "&Bonus number:");
    EXPECT_EQ(asked.fields[0].refused, std::vector<int>(entered.begin(), entered.end()));
    EXPECT_EQ(FirstRefusedField(asked, {entered[0], 3}), 0);
    EXPECT_EQ(asked.fields[1].label, "&Extra digit:");
    EXPECT_EQ(asked.fields[1].highest, 9);
    const AnalyzerState& state = fixture.app->State();
    if (!c.answer) {
      EXPECT_EQ(fixture.Selection().ScreenState, ss_DataEntry);
      EXPECT_EQ(state.TotalDraws(), 300);
      continue;
    }
    const int index = c.row == 209 ? 300 : 299;
    EXPECT_EQ(state.history.ExtrasOf(index).bonus, (*c.answer)[0]);
    EXPECT_EQ(state.history.ExtrasOf(index).extra, (*c.answer)[1]);
    // The file holds them too.
    Restarted again(file);
    const DrawHistory& saved = again.fixture.app->State().history;
    EXPECT_EQ(saved.ArchiveDraw(index), entered);
    EXPECT_EQ(saved.ExtrasOf(index), state.history.ExtrasOf(index));
  }
}

TEST(DataEntryWindow, AHistoryOfSixNumbersADrawAsksNothingMore) {
  TemporaryFolder folder;
  HistoryStore store(HistoryFileIn(folder.Path()));
  HeadlessApp fixture(DatedHistory(DrawDays({1955, 1, 2}, 300, {0})));
  fixture.app->SetStore(&store);
  OpenEntry(fixture, 209);
  for (int number : {4, 8, 15, 16, 23, 42}) Click(fixture, number);
  fixture.Command(id_SaveNewData);
  EXPECT_TRUE(fixture.host.numbersAsked.empty());
  EXPECT_EQ(fixture.app->State().TotalDraws(), 301);
}

TEST(DataEntryWindow, ANewDrawGetsTheNextDrawDateOfTheHistory) {
  TemporaryFolder folder;
  HistoryStore store(HistoryFileIn(folder.Path()));
  HeadlessApp fixture(DatedHistory(DrawDays({1955, 1, 2}, 300, {0})));
  fixture.app->SetStore(&store);
  OpenEntry(fixture, 209);
  const RecordingCanvas picture = fixture.host.PaintTop();
  const DrawOp* date = picture.TextAt(80, 33);
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->text, "Sunday October  2, 1960");
  for (int number : {4, 8, 15, 16, 23, 42}) Click(fixture, number);
  fixture.Command(id_SaveNewData);

  const DrawHistory& history = fixture.app->State().history;
  ASSERT_EQ(history.TotalDraws(), 301);
  EXPECT_EQ(history.DateOf(300), (CivilDate{1960, 10, 2}));
  fixture.host.PaintTop();
  EXPECT_EQ(fixture.Selection().SelectedDateText, "Sunday October  2, 1960");
  fixture.Command(id_OneDrawAhead);
  EXPECT_EQ(fixture.Selection().SelectedDateText, "Sunday October  9, 1960");
}

TEST(DataEntryWindow, SaveDoesNothingWhileASlotIsEmptyAndWritesNothingWhenNothingChanged) {
  TemporaryFolder folder;
  const fs::path file = HistoryFileIn(folder.Path() / "data");
  Restarted program(file);
  HeadlessApp& fixture = program.fixture;
  OpenEntry(fixture, 209);
  for (int number : {1, 2, 3, 4, 5}) Click(fixture, number);
  fixture.Command(id_SaveNewData);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_DataEntry);
  EXPECT_EQ(fixture.app->State().TotalDraws(), 1017);
  EXPECT_TRUE(fixture.host.messages.empty());

  // The latest draw saved as it is: the screen leaves, and no file is made.
  fixture.Command(id_ExitToDate);
  fixture.Command(id_OneDrawBack);
  fixture.Command(id_DateAction);
  fixture.host.PaintTop();
  fixture.Command(id_SaveNewData);
  EXPECT_EQ(fixture.Selection().ScreenState, ss_EntryDate);
  EXPECT_FALSE(fs::exists(folder.Path() / "data"));
}

TEST(DataEntryWindow, AFailedSaveSaysWhyAndKeepsTheEntry) {
  struct Case {
    const char* name;
    bool withStore;
    bool endsOnTheLastDay;  // a history whose next draw has no date the program keeps
    const char* reason;
  };
  const Case cases[] = {
      {"the data folder's place is taken by a file", true, false, "Not a directory"},
      {"no place to save", false, false, "no place to keep saved draws"},
      {"no date after the latest draw", false, true, "after December 31, 9999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TemporaryFolder folder;
    const fs::path blocked = folder.Path() / "data";
    std::ofstream(blocked) << "a plain file";
    HistoryStore store(HistoryFileIn(c.endsOnTheLastDay ? folder.Path() / "ok" : blocked));
    HeadlessApp fixture(c.endsOnTheLastDay ? DatedHistory(DrawDays({9980, 7, 6}, 1017, {0}))
                                           : BuiltinHistory());
    if (c.withStore || c.endsOnTheLastDay) fixture.app->SetStore(&store);
    if (c.endsOnTheLastDay) {
      // The date screen offers no next draw after the last date kept (dated_history_test); the
      // entry screen refuses to save one all the same, reached with the selection set directly.
      fixture.Command(id_EnterData);
      fixture.Selection().SelectedWindowRow = 209;
      fixture.Selection().SelectedDrawIndex = fixture.app->State().TotalDraws();
      fixture.Command(id_DateAction);
    } else {
      OpenEntry(fixture, 209);
    }
    for (int number : {4, 8, 15, 16, 23, 42}) Click(fixture, number);
    const TwoYearWindow window = fixture.app->State().twoYearWindow;
    fixture.Command(id_SaveNewData);

    ASSERT_EQ(fixture.host.messages.size(), 1u);
    const std::string& message = fixture.host.messages[0];
    EXPECT_EQ(message.rfind(std::string(kSaveFailureCaption) + ": ", 0), 0u) << message;
    if (c.withStore) {
      EXPECT_NE(message.find(store.File().string()), std::string::npos) << message;
    }
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_EQ(fixture.Selection().ScreenState, ss_DataEntry);
    EXPECT_EQ(Entry(fixture).EntrySlots(), (Draw{4, 8, 15, 16, 23, 42}));
    EXPECT_EQ(fixture.app->State().TotalDraws(), 1017);
    EXPECT_EQ(fixture.app->State().twoYearWindow.rows, window.rows);
    EXPECT_EQ(fixture.Selection().SelectedWindowRow, 209);
    EXPECT_TRUE(fs::is_regular_file(blocked));
    EXPECT_FALSE(fs::exists(folder.Path() / "ok"));
  }
}

// ---------------------------------------------------------------------------------------------
// Leaving with changed numbers: "Exit without Saving", the window manager's close and Escape
// ask first, and the answer decides.

TEST(DataEntryWindow, LeavingWithChangedNumbersAsksFirst) {
  enum class Change { None, Complete, Incomplete };
  enum class Leave { ExitButton, Close, Escape };
  struct Case {
    const char* name;
    Change change;
    SaveAnswer answer;
    bool withStore;
    bool asked;
    bool canSave;
    bool leaves;
    bool saved;
    bool failureShown;
  };
  const Case cases[] = {
      {"unchanged: no question", Change::None, SaveAnswer::Cancel, true, false, false, true, false,
       false},
      {"changed, Cancel stays", Change::Complete, SaveAnswer::Cancel, true, true, true, false,
       false, false},
      {"changed, Discard leaves", Change::Complete, SaveAnswer::Discard, true, true, true, true,
       false, false},
      {"changed, Save saves and leaves", Change::Complete, SaveAnswer::Save, true, true, true, true,
       true, false},
      {"changed, Save fails and stays", Change::Complete, SaveAnswer::Save, false, true, true,
       false, false, true},
      {"incomplete, only Discard or Cancel", Change::Incomplete, SaveAnswer::Cancel, true, true,
       false, false, false, false},
      {"incomplete, Discard leaves", Change::Incomplete, SaveAnswer::Discard, true, true, false,
       true, false, false},
  };
  const Draw latest = BuiltinHistory().ArchiveDraw(1016);
  for (const Leave leave : {Leave::ExitButton, Leave::Close, Leave::Escape}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (leave == Leave::ExitButton ? " (Exit button)"
                                          : leave == Leave::Close    ? " (close)"
                                                                     : " (Escape)"));
      TemporaryFolder folder;
      Restarted program(HistoryFileIn(folder.Path()));
      HeadlessApp& fixture = program.fixture;
      if (!c.withStore) fixture.app->SetStore(nullptr);
      OpenEntry(fixture, 208);
      if (c.change != Change::None) Click(fixture, latest[5]);
      if (c.change == Change::Complete) Click(fixture, latest[5] == 49 ? 48 : 49);
      const Draw entered = Entry(fixture).EntrySlots();
      fixture.host.saveAnswer = c.answer;
      switch (leave) {
        case Leave::ExitButton:
          fixture.Command(id_ExitToDate);
          break;
        case Leave::Close:
          fixture.app->CloseRequested();
          break;
        case Leave::Escape:
          fixture.app->EscapePressed();
          break;
      }
      ASSERT_EQ(fixture.host.questions.size(), c.asked ? 1u : 0u);
      if (c.asked) {
        EXPECT_EQ(fixture.host.questions[0].canSave, c.canSave);
        EXPECT_EQ(fixture.host.questions[0].text.rfind("Enter New Data: ", 0), 0u);
      }
      EXPECT_EQ(fixture.host.messages.size(), c.failureShown ? 1u : 0u);
      EXPECT_TRUE(fixture.app->Running());
      if (c.leaves) {
        EXPECT_EQ(fixture.Selection().ScreenState, ss_EntryDate);
      } else {
        ASSERT_EQ(fixture.Selection().ScreenState, ss_DataEntry);
        EXPECT_EQ(Entry(fixture).EntrySlots(), entered);
      }
      EXPECT_EQ(fixture.app->State().history.ArchiveDraw(1016), c.saved ? entered : latest);
    }
  }
}

}  // namespace
}  // namespace lotto::test
