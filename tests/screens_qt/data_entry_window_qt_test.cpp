// SPDX-License-Identifier: GPL-3.0-or-later
// The data entry grid on real Qt widgets: its frames, texts and slots as the user clicks, and
// the question asked when the window is closed with changed numbers.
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
#include "screens/dated/data_entry_window.h"
#include "support/data_entry_cells.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

// ---------------------------------------------------------------------------------------------
// On real Qt widgets

TEST(DataEntryWindowOnScreen, TheGridAsTheUserSeesIt) {
  QtApp program(BuiltinHistory());
  ASSERT_TRUE(program.Press(id_EnterData));
  ASSERT_TRUE(program.Press(id_DateAction));
  ASSERT_EQ(program.Selection().ScreenState, ss_DataEntry);
  auto rowBand = [](const QImage& image, Colour colour) {
    int count = 0;
    for (int x = 55; x < 330; ++x) {
      for (int y = 114; y < 128; ++y) count += PixelAt(image, x, y) == colour;
    }
    return count;
  };
  auto frameColour = [](const QImage& image, int number) {
    return PixelAt(image, CellX(number) - 11, CellY(number));  // the left edge of its rectangle
  };

  const QImage valid = program.Grab();
  EXPECT_EQ(frameColour(valid, 44), kRed);
  EXPECT_EQ(frameColour(valid, 45), kLightGrey);
  EXPECT_EQ(PixelAt(valid, CellX(45) - 17, CellY(45)), kDarkBlue);  // the cell frame
  EXPECT_GT(rowBand(valid, kBlue), 50);
  EXPECT_EQ(rowBand(valid, kRed), 0);

  program.ClickAt(CellX(44), CellY(44));
  const QImage invalid = program.Grab();
  SaveScreenshot(invalid, "data_entry_invalid");
  EXPECT_EQ(frameColour(invalid, 44), kLightGrey);
  EXPECT_EQ(frameColour(invalid, 43), kRed);
  EXPECT_GT(rowBand(invalid, kRed), 50);
  EXPECT_EQ(rowBand(invalid, kBlue), 0);  // nothing of the valid text is left

  program.ClickAt(CellX(45), CellY(45));
  const QImage corrected = program.Grab();
  SaveScreenshot(corrected, "data_entry_valid");
  EXPECT_EQ(frameColour(corrected, 45), kRed);
  EXPECT_EQ(rowBand(corrected, kRed), 0);  // nothing of the invalid text is left
  // The slots: the sixth now reads 45 in blue inside its red box.
  bool blueInSixthSlot = false;
  for (int x = 48 * 6 + 3; x < 48 * 6 + 30; ++x) {
    for (int y = 77; y < 91; ++y) blueInSixthSlot |= PixelAt(corrected, x, y) == kBlue;
  }
  EXPECT_TRUE(blueInSixthSlot);
  EXPECT_EQ(PixelAt(corrected, 48 * 6 - 4, 85), kRed);

  // Closing the window asks first; Cancel keeps the screen and its numbers.
  QString asked;
  QMessageBox::StandardButtons offered;
  AnswerNextMessageBox(QMessageBox::Cancel, &asked, &offered);
  program.Host().FrameWidget()->close();
  program.ProcessEvents();
  EXPECT_TRUE(asked.contains("Do you want to save them?")) << asked.toStdString();
  EXPECT_EQ(offered, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  EXPECT_EQ(program.Selection().ScreenState, ss_DataEntry);
  EXPECT_EQ(program.Grab(), corrected);

  asked.clear();
  AnswerNextMessageBox(QMessageBox::Discard, &asked);
  ASSERT_TRUE(program.Press(id_ExitToDate));
  EXPECT_EQ(program.Selection().ScreenState, ss_EntryDate);
  EXPECT_TRUE(asked.contains("Do you want to save them?")) << asked.toStdString();
}

}  // namespace
}  // namespace lotto::test
