// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/dialogs.h"

#include <string>
#include <utility>

#include "platform/menu.h"  // ResourceNamesMatch

namespace lotto {
namespace {

// Every dialog closes with an OK button of the same size.
constexpr int kOkWidth = 40;
constexpr int kOkHeight = 18;

DialogControl Text(std::string text, int x, int y, int width, int height) {
  return DialogControl{DialogControlKind::Text, std::move(text), x, y, width, height};
}

DialogControl Centred(std::string text, int x, int y, int width, int height) {
  return DialogControl{DialogControlKind::CentredText, std::move(text), x, y, width, height};
}

DialogControl Icon(std::string iconName, int x, int y, int width, int height) {
  return DialogControl{DialogControlKind::Icon, std::move(iconName), x, y, width, height};
}

DialogControl Ok(int x, int y) {
  return DialogControl{DialogControlKind::OkButton, "OK", x, y, kOkWidth, kOkHeight};
}

DialogControl Frame(int x, int y, int width, int height) {
  return DialogControl{DialogControlKind::BlackFrame, "", x, y, width, height};
}

// Positions and sizes in dialog units. The texts are kept exactly as the user has always read
// them, odd spacing and punctuation included. The three text rectangles marked "narrowed" would
// reach 1 to 4 units past their dialog's right edge; they end at it instead, so that no wrapped
// line is cut off there.
std::vector<DialogTemplate> BuildDialogs() {
  // clang-format off
  return {
      {"ABOUT", "About ", 88, 14, 141, 145,
       {Centred("Varnholt 'Lotto 6/49' Analyzer", 17, 15, 107, 9),
        Centred("for MS-Windows 3.0 and Up", 20, 64, 100, 10),
        Icon("VH", 62, 40, 16, 16),
        Ok(50, 121),
        Frame(10, 8, 120, 106)}},
      {"DIALOG_1", "Frequency Analyses Help", 70, 14, 182, 100,
       {Text("Analyze how many Times Numbers were drawn during Indicated Period of Time.", 6, 6, 157, 18),
        Text("Select Time-Period from 'Time-Period' Pop-Up Menu.", 6, 28, 175, 9),
        Text("Possible Selections:", 15, 43, 71, 9),
        Text("1. Past 2 Years", 96, 43, 57, 9),
        Text("2. Past Year", 24, 56, 45, 9),
        Text("3. Past 6 Months", 96, 56, 59, 9),
        Text("4. Past 3 Months", 24, 69, 60, 9),
        Text("5. Past 6 Weeks", 96, 69, 62, 9),
        Ok(71, 81)}},
      {"DIALOG_2", "Regression Analyses Help", 22, 14, 274, 149,
       {Text("Analyze Frequency and Regression of Drawings during Indicated Period of Time.", 6, 3, 264, 9),
        Text("Colored Text show Regression Factor, Correlation Coefficient, and Frequency (Expected Frequency in Brackets) of Drawing for Indicated Number.", 6, 16, 254, 18),
        Text("Each Color is attributed to a Particular Time-Period.", 6, 35, 167, 9),
        Text("Positive Regression Factor means Increasing the Number Drawing Frequency during Tested Time-Period, Negative means Decreasing.", 6, 45, 259, 18),
        Text("Correlation Coefficient indicates how Closely the Line of Regression is Related to Actual Increasing or Decreasing of Drawing Frequency. In Brackets Correlation Coefficient shown in Percents. The Best Possible Correlation = 1 or -1 (100 %).", 6, 64, 265, 27),
        Text("Graphic Representation of Regression for Particular Time-Period is shown on Graph as a Colored Line. Vertical Lines show Actual Drawings.", 6, 92, 244, 18),
        Text("To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to Test' Menu.", 6, 113, 250, 18),
        Ok(117, 129)}},
      {"DIALOG_3", "Conjunction Analyses Help", 68, 14, 182, 123,
       {Text("Analyze how many Times Numbers were drawn with Particular Number during Indicated Period of Time.", 6, 3, 176, 18),  // narrowed
        Text("Select Time-Period from 'Time-Period' Pop-Up Menu.", 6, 27, 175, 9),
        Text("Possible Selections:", 6, 40, 71, 9),
        Text("1. Past 2 Years", 84, 40, 57, 9),
        Text("2. Past Year", 20, 52, 46, 9),
        Text("3. Past 6 Months", 84, 52, 59, 9),
        Text("4. Past 3 Months", 20, 64, 60, 9),
        Text("5. Past 6 Weeks", 84, 64, 62, 9),
        Text("Select Number to test by Clicking the Left Mouse Button over the Number or Vertical Line on Graph for that Number.", 6, 81, 164, 24),
        Ok(70, 104)}},
      {"DIALOG_4", "'OVERDUE' Chart Analyses Help", 67, 14, 186, 81,
       {Text("Analyze which Numbers are 'OVERDUE' for Drawing and Should be drawn in Near Future, if there is a Tendency for the Frequencies to become 'Equal'.", 6, 3, 172, 26),
        Text("Numbers are rated from 0 to 10, 0 meaning very 'HOT' Number, drawn very Often Recently, and 10 meaning very 'COLD' Number, 'OVERDUE' for Drawing(?).", 6, 35, 180, 28),
        Ok(73, 62)}},
      {"DIALOG_5", "Frequency Chart Help", 67, 14, 187, 54,
       {Text("Analyze Number of Times Numbers were drawn from Saturday November 5, 1983 to Selected Date.", 6, 3, 175, 18),
        Text("First select End-Date for the Chart, then View the Chart.", 6, 26, 181, 9),  // narrowed
        Ok(73, 36)}},
      {"DIALOG_5A", "Frequency Chart - Select Date Help", 65, 14, 191, 150,
       {Text("Analyze Number of Times Numbers were drawn from Saturday November 5, 1983 to Selected Date.", 6, 3, 172, 18),
        Text("First select End-Date for the Chart.", 6, 23, 118, 9),
        Text("To select Date:", 6, 35, 53, 9),
        Text("Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 Draws Back or Forward, or/and", 12, 47, 169, 27),
        Text("Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw Ahead,8 Draws Ahead, to First Entered Draw (Saturday November 5, 1983), or to Last Entered Draw.", 12, 73, 178, 36),
        Text("When Date is selected click on 'View Chart' Button to View the Chart.", 6, 115, 169, 18),
        Ok(75, 131)}},
      {"DIALOG_5B", "Frequency Chart Help", 86, 14, 149, 48,
       {Text("Analyze Number of Times Numbers were drawn from Saturday November 5, 1983 to Selected Date.", 6, 3, 137, 27),
        Ok(54, 29)}},
      {"DIALOG_6", "'PATTERNS' Analyses Help", 63, 14, 197, 87,
       {Text("Analyze 'Patterns' composed from Past Two Year Draws.", 6, 3, 187, 9),
        Text("Each Small Vertical Magenta Line represents one Draw of a Number. Numbers are each in One Row of Magenta Lines. Indicated Number is Highlighted with Yellow Color.", 6, 17, 189, 27),
        Text("To change Indicated Number click the Left Mouse Button over the Row or Draw of Interest.", 6, 49, 184, 18),
        Ok(78, 67)}},
      {"DIALOG_7", "Enter New or Change Old Data Help", 95, 14, 132, 74,
       {Text("Entering Numbers of New Draw or Changing Number(s) of Old Data.", 6, 3, 116, 18),
        Text("First Select Date for Input, then Enter New or Change Old Number(s), and Finally Save the Input.", 6, 25, 123, 27),
        Ok(46, 54)}},
      {"DIALOG_7A", "Enter New or Change Old Data - Select Date Help", 57, 14, 207, 112,
       {Text("Enter New or Change Old Number(s) (up to 208 Draws Back).", 6, 3, 198, 9),
        Text("First select Date for Changes.", 6, 16, 102, 9),
        Text("To select Date:", 17, 29, 58, 9),
        Text("Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw Ahead, 8 Draws Ahead, or to Last Entered Draw.", 17, 42, 177, 27),
        Text("When Date is selected click on 'Enter/Change Data' Button to do the Input.", 6, 74, 192, 18),
        Ok(83, 92)}},
      {"DIALOG_7B", "Enter New or Change Old Data Help", 18, 14, 280, 123,
       {Text("Enter New or Change Old Numbers for Selected Date.", 6, 3, 181, 9),
        Text("New Numbers: to enter Number click Left Mouse Button over Number. Selected Number will be inside Red Rectangle.", 6, 17, 271, 18),
        Text("Old Numbers: to change Regular Number First deselect Unwanted Number by clicking Left Mouse Button over the Number. Red Rectangle should disappear. Select New Number by Clicking Left Mouse Button over Desired Number.", 6, 38, 262, 27),
        Text("Selected Number will be Inside a Red Rectangle.", 6, 62, 260, 9),
        Text("When done, and Input is Valid, Message: 'Data is VALID and CAN be Saved' appears. Now, save New Input by Clicking 'Save New Data and Exit' (top) Button. To abandon Entering just Click 'Exit without Saving' Button.", 6, 74, 265, 27),
        Ok(120, 103)}},
      {"DIALOG_8", "Archives and Trend Graph Help", 86, 14, 149, 63,
       {Text("Analyze Frequency Trend Graph of Number Drawing from Selected Date.", 6, 3, 143, 18),
        Text("First select Start-Date for Graph, then View the Graph.", 6, 24, 140, 18),
        Ok(54, 42)}},
      {"DIALOG_8A", "Archives and Trend Graph - Select Date Help", 65, 14, 190, 149,
       {Text("Analyze Frequency Trend of Numbers Drawing from Selected Date.", 6, 3, 170, 18),
        Text("First select Start-Date for the Graph.", 6, 27, 122, 9),
        Text("To select Date:", 6, 39, 57, 9),
        Text("Use 'Go Back' or/and 'Go Forward' Pop-Up Menus. Choose: go 100, 200, 500, or 1000 Draws Back or Forward, or/and", 10, 49, 165, 27),
        Text("Click Left Mouse Button over Buttons Indicating to go: 1 Draw Back, 8 Draws Back, 1 Draw Ahead, 8 Draws Ahead, to First Entered Draw (Saturday November 5, 1983), or to the Last Entered Draw.", 10, 74, 176, 36),
        Text("When Date is Selected click on 'View Graph' Button to View the Graph.", 6, 112, 167, 18),
        Ok(75, 130)}},
      {"DIALOG_8B", "Trend Graph Help", 76, 14, 169, 101,
       {Text("Graph shows Frequency Trend of Number Drawing between two Indicated Dates.", 6, 3, 141, 17),
        Text("When Red Line goes Up, it means the Frequency of Drawing a Particular Number was Increasing, when it goes Down, Frequency was Decreasing.", 6, 25, 163, 27),  // narrowed
        Text("To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to Test' Menu.", 6, 55, 128, 27),
        Ok(64, 81)}},
      {"DIALOG_9", "Skipping Habit Table Help", 61, 14, 199, 116,
       {Text("Analyze Skipping Habit of Drawing of Particular Number during Indicated Period of Time.", 6, 4, 185, 18),
        Text("Select Time-Period from 'Time-Period' Pop-Up Menu.", 6, 27, 175, 9),
        Text("Possible Selections:", 6, 40, 71, 9),
        Text("1. Past 2 Years", 81, 40, 57, 9),
        Text("2. Past Year", 142, 40, 56, 9),
        Text("3. Past 6 Months", 15, 52, 59, 9),
        Text("4. Past 3 Months", 81, 52, 58, 9),
        Text("5. Past 6 Weeks", 142, 52, 56, 9),
        Text("6. Since Saturday November  5, 1983.", 15, 64, 131, 9),
        Text("To select Number for Testing use: Up/Dn Buttons, or choose a Number from Pop-Up 'Number to Test' Menu.", 6, 77, 180, 18),
        Ok(79, 96)}},
      {"DIALOG_0", "Random Number Generator Help", 79, 14, 163, 61,
       {Text("Generate a Set of 6 Random Numbers.", 6, 3, 129, 9),
        Text("To generate New Set of Random Numbers click on 'Generate New Random Numbers' Button.", 6, 16, 155, 18),
        Ok(61, 38)}}
  };
  // clang-format on
}

}  // namespace

const std::vector<DialogTemplate>& AllDialogs() {
  static const std::vector<DialogTemplate> dialogs = BuildDialogs();
  return dialogs;
}

const DialogTemplate* FindDialog(std::string_view name) {
  for (const DialogTemplate& dialog : AllDialogs()) {
    if (ResourceNamesMatch(dialog.name, name)) return &dialog;
  }
  return nullptr;
}

}  // namespace lotto
