// SPDX-License-Identifier: GPL-3.0-or-later
// Every key path on real Qt widgets, pressed as a user presses them: a draw entered with the
// keyboard alone and read back from the saved file through the export table; the focus mark of
// the entry grid, the Conjunction Analyzer and Patterns, shown only once a key is used and gone
// without a trace when the keyboard leaves the picture; a date reached by a click on the
// calendar and by "Go to Date..."; the menus' mnemonics and the push buttons' focus frame.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "data/history_store.h"
#include "report/csv.h"
#include "report/report_tables.h"
#include "screens/dated/date_window.h"
#include "support/data_entry_cells.h"
#include "support/qt_app.h"
#include "support/temporary_folder.h"

namespace lotto::test {
namespace {

void Activate(QtApp& program) {
  QWidget* frame = program.Host().FrameWidget();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
}

// A key to the widget that has the keyboard, as the window system delivers it.
void Type(QtApp& program, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* target = QApplication::focusWidget();
  QTest::keyClick(target != nullptr ? target : program.Host().FrameWidget(), key, modifiers);
  program.ProcessEvents();
}

void TypeDigits(QtApp& program, const std::string& digits) {
  for (const char digit : digits) Type(program, static_cast<Qt::Key>(Qt::Key_0 + (digit - '0')));
}

QString FocusedCaption() {
  auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
  return button != nullptr ? button->text() : QString();
}

// Tab until the push button with the caption has the keyboard.
bool TabTo(QtApp& program, const QString& caption) {
  for (int i = 0; i < 16 && FocusedCaption() != caption; ++i) Type(program, Qt::Key_Tab);
  return FocusedCaption() == caption;
}

bool PictureHasKeyboard(QtApp& program) {
  return QApplication::focusWidget() == program.Host().ClientWidget();
}

TEST(Keyboard, ADrawEnteredWithTheKeyboardAloneIsSavedAndReadBack) {
  TemporaryFolder folder;
  HistoryStore store(HistoryFileIn(folder.Path()));
  QtApp program(BuiltinHistory());
  program.App().SetStore(&store);
  Activate(program);
  ASSERT_TRUE(PictureHasKeyboard(program));

  ASSERT_TRUE(TabTo(program, "Enter New or Change Old Data"));
  Type(program, Qt::Key_Space);
  ASSERT_EQ(program.Selection().ScreenState, ss_EntryDate);
  ASSERT_TRUE(PictureHasKeyboard(program));
  Type(program, Qt::Key_Right);  // the next draw
  EXPECT_EQ(program.Selection().SelectedWindowRow, 209);
  Type(program, Qt::Key_Return);  // "Enter/Change Data"
  ASSERT_EQ(program.Selection().ScreenState, ss_DataEntry);

  for (const char* number : {"40", "3", "17", "9", "25", "33"}) {
    TypeDigits(program, number);
    Type(program, Qt::Key_Space);
  }
  ASSERT_TRUE(TabTo(program, "Save New Data and Exit"));
  Type(program, Qt::Key_Space);
  EXPECT_EQ(program.Selection().ScreenState, ss_EntryDate);

  const StartupHistory saved = LoadOrBuiltin(HistoryFileIn(folder.Path()));
  ASSERT_FALSE(saved.message.has_value()) << *saved.message;
  const CsvTable table = WholeTable(ExportTable(saved.history));
  ASSERT_EQ(table.rows.size(), 1018u);
  EXPECT_EQ(table.rows.back(), (CsvRow{"1017", "Saturday March  1, 1997", "3", "9", "17", "25",
                                       "33", "40", "", "", ""}));
}

struct MarkCase {
  const char* name;
  std::vector<int> buttons;  // from the main window
  Qt::Key step;              // moves the focus one number on
  // A pixel of the mark once the focus stands on the number, and its colour.
  int (*markX)(int number);
  int (*markY)(int number);
  Colour markColour;
};

int EntryMarkX(int number) { return CellX(number) - 17; }  // the left edge of the cell frame
int EntryMarkY(int number) { return CellY(number); }
int ConjunctionMarkX(int number) { return 12 * number + 32; }
int ConjunctionMarkY(int) { return 376; }
int PatternsMarkX(int) { return 4; }  // the block in the left margin
int PatternsMarkY(int number) { return 7 * number + 20; }

const MarkCase kMarkCases[] = {
    {"entry grid", {id_EnterData, id_DateAction}, Qt::Key_Down, EntryMarkX, EntryMarkY, kMagenta},
    {"conjunction axis",
     {id_ConjunctionAnalyses},
     Qt::Key_Right,
     ConjunctionMarkX,
     ConjunctionMarkY,
     kBlack},
    {"patterns rows", {id_Patterns}, Qt::Key_Down, PatternsMarkX, PatternsMarkY, kBlack},
};

// Opens the screen, shows the mark with a key, moves it, and takes the keyboard to the buttons
// and back: the mark lands where it should and leaves the picture as it was.
void CheckFocusMark(const MarkCase& c) {
  QtApp program(BuiltinHistory());
  for (int button : c.buttons) ASSERT_TRUE(program.Press(button));
  Activate(program);
  ASSERT_TRUE(PictureHasKeyboard(program));
  const QImage untouched = program.Grab();
  // The entry grid starts at the draw's smallest number, the others at the tested number 1.
  const int start = c.buttons.size() == 2 ? 4 : 1;
  EXPECT_NE(PixelAt(untouched, c.markX(start + 1), c.markY(start + 1)), c.markColour);

  Type(program, c.step);
  const QImage marked = program.Grab();
  SaveScreenshot(marked, (std::string("focus-mark-") + c.name).c_str());
  EXPECT_EQ(PixelAt(marked, c.markX(start + 1), c.markY(start + 1)), c.markColour);
  EXPECT_NE(PixelAt(marked, c.markX(start), c.markY(start)), c.markColour);

  TypeDigits(program, "49");
  const QImage at49 = program.Grab();
  EXPECT_EQ(PixelAt(at49, c.markX(49), c.markY(49)), c.markColour);
  EXPECT_NE(PixelAt(at49, c.markX(start + 1), c.markY(start + 1)), c.markColour);

  // The keyboard goes to the push buttons: the mark goes, and the picture is as it was.
  Type(program, Qt::Key_Tab);
  ASSERT_FALSE(PictureHasKeyboard(program));
  EXPECT_EQ(program.Grab(), untouched);
  Type(program, Qt::Key_Backtab);
  ASSERT_TRUE(PictureHasKeyboard(program));
  EXPECT_EQ(program.Grab(), at49);
}

TEST(Keyboard, TheFocusMarkShowsOnceAKeyIsUsedAndLeavesNoTrace) {
  for (const MarkCase& c : kMarkCases) {
    SCOPED_TRACE(c.name);
    CheckFocusMark(c);
  }
}

TEST(Keyboard, SpaceAndReturnChooseTheNumberUnderTheMark) {
  {
    SCOPED_TRACE("entry grid");
    QtApp program(BuiltinHistory());
    ASSERT_TRUE(program.Press(id_EnterData));
    ASSERT_TRUE(program.Press(id_DateAction));  // 4 9 17 20 43 44
    Activate(program);
    TypeDigits(program, "17");
    Type(program, Qt::Key_Space);
    Type(program, Qt::Key_Down);  // 18
    Type(program, Qt::Key_Return);
    const QImage image = program.Grab();
    EXPECT_EQ(PixelAt(image, CellX(17) - 11, CellY(17)), kLightGrey);  // its red frame gone
    EXPECT_EQ(PixelAt(image, CellX(18) - 11, CellY(18)), kRed);
  }
  struct Case {
    const char* name;
    int button;
    std::vector<Qt::Key> keys;
    int tested;
  };
  const Case cases[] = {
      {"conjunction: Right twice, Return",
       id_ConjunctionAnalyses,
       {Qt::Key_Right, Qt::Key_Right, Qt::Key_Return},
       3},
      {"conjunction: End, Left, Space",
       id_ConjunctionAnalyses,
       {Qt::Key_End, Qt::Key_Left, Qt::Key_Space},
       48},
      {"conjunction: 7 typed, Space", id_ConjunctionAnalyses, {Qt::Key_7, Qt::Key_Space}, 7},
      {"conjunction: Up is not its key", id_ConjunctionAnalyses, {Qt::Key_Up, Qt::Key_Space}, 1},
      {"patterns: Down, Space", id_Patterns, {Qt::Key_Down, Qt::Key_Space}, 2},
      {"patterns: 2 and 5 typed, Return", id_Patterns, {Qt::Key_2, Qt::Key_5, Qt::Key_Return}, 25},
      {"patterns: Up at 1 stays", id_Patterns, {Qt::Key_Up, Qt::Key_Space}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtApp program(BuiltinHistory());
    ASSERT_TRUE(program.Press(c.button));
    Activate(program);
    for (const Qt::Key key : c.keys) Type(program, key);
    EXPECT_EQ(program.Selection().TestedNumber, c.tested);
    // The tested number's label (Conjunction) or marks (Patterns) turn yellow.
    const QImage image = program.Grab();
    const bool conjunction = c.button == id_ConjunctionAnalyses;
    EXPECT_TRUE(conjunction
                    ? BoxHolds(image, 12 * c.tested + 35, 376, 12 * c.tested + 42, 389, kYellow)
                    : BoxHolds(image, 8, 7 * c.tested + 18, 629, 7 * c.tested + 23, kYellow));
  }
}

// The red frame of a day cell (row 1 to 6, column 1 to 7): its left edge at 40 column - 15.
bool DayFramed(const QImage& image, DayCell cell) {
  return PixelAt(image, 40 * cell.column - 15, 36 * cell.row + 68) == kRed;
}

TEST(Keyboard, ADateReachedByAClickOnTheCalendarAndByGoToDate) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_FrequencyChart));  // Wednesday February 26, 1997
  Activate(program);
  const DayCell latest = DayCellOf(26, 7);  // February 1997 begins on a Saturday
  EXPECT_TRUE(DayFramed(program.Grab(), latest));

  const DayCell twelfth = DayCellOf(12, 7);
  program.ClickAt(40 * twelfth.column, 36 * twelfth.row + 68);
  EXPECT_EQ(program.Selection().SelectedDateText, "Wednesday February 12, 1997");
  const QImage clicked = program.Grab();
  EXPECT_TRUE(DayFramed(clicked, twelfth));
  EXPECT_FALSE(DayFramed(clicked, latest));
  EXPECT_TRUE(PictureHasKeyboard(program));

  // Ctrl+G, the day typed section by section, Return.
  QString fieldStart;
  QTimer::singleShot(0, [&fieldStart] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    auto* field = dialog->findChild<QDateEdit*>();
    if (field == nullptr) {
      dialog->reject();
      return;
    }
    fieldStart = field->date().toString(Qt::ISODate);
    QTest::keyClicks(field, "19900617");
    QTest::keyClick(field, Qt::Key_Return);
  });
  Type(program, Qt::Key_G, Qt::ControlModifier);
  EXPECT_EQ(fieldStart, "1997-02-12");
  // No draw on that Sunday: the next one, Saturday June 23, 1990.
  EXPECT_EQ(program.Selection().SelectedDateText, "Saturday June 23, 1990");
  EXPECT_TRUE(DayFramed(program.Grab(), DayCellOf(23, 6)));  // June 1990 begins on a Friday
}

TEST(Keyboard, EveryPopupOfTheDateScreensHasAMnemonicOfItsOwn) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_ArchivesTrend));
  std::vector<std::string> titles;
  for (QAction* action : program.Host().MenuBar()->actions()) {
    if (action->menu() != nullptr) titles.push_back(action->text().toStdString());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"&Go Back", "Go &Forward", "&Date", "&Help"}));
  const QAction* goTo = program.Host().MenuAction(cm_GoToDate);
  ASSERT_NE(goTo, nullptr);
  EXPECT_EQ(goTo->text(), "Go to Date...");
  EXPECT_EQ(goTo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));

  ASSERT_TRUE(program.Press(id_Exit));
  ASSERT_TRUE(program.Press(id_EnterData));
  titles.clear();
  for (QAction* action : program.Host().MenuBar()->actions()) {
    if (action->menu() != nullptr) titles.push_back(action->text().toStdString());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"&Date", "&Help"}));
}

TEST(Keyboard, APushButtonWithTheKeyboardShowsABlackFrame) {
  QtApp program(BuiltinHistory());
  Activate(program);
  const QPushButton* button = program.Host().Button(id_FrequencyAnalyses);
  ASSERT_NE(button, nullptr);
  const QRect rect = button->geometry();
  auto frameAt = [&] {
    const QImage window = program.Host().FrameWidget()->grab().toImage();
    const QPoint origin = button->mapTo(program.Host().FrameWidget(), QPoint(0, 0));
    const qreal ratio = window.devicePixelRatio();
    const QPoint edge = origin + QPoint(4, rect.height() / 2);
    return PixelAt(window, static_cast<int>(edge.x() * ratio), static_cast<int>(edge.y() * ratio));
  };
  EXPECT_NE(frameAt(), kBlack);
  ASSERT_TRUE(TabTo(program, "Frequency Analyses"));
  EXPECT_EQ(frameAt(), kBlack);
}

}  // namespace
}  // namespace lotto::test
