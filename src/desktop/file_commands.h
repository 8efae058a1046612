// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The main window's "File" pop-up: "Open Draws from File..." makes the draws of a file as
// lotteries publish them the program's history, "Export Draws..." writes the history in the
// export format and says how many draws it wrote where, and "Use the Built-in Draws" goes back
// to the draws that come with the program. The file dialogs open in the folder last used in
// the run. A history is replaced only after the user confirms it (choosing, for a file, the
// game its draws are of, preselected from the file's columns), and the saved file it replaces
// is kept aside under a new name; any fault leaves everything as it was and says why.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "data/draw_file_reader.h"
#include "data/draw_history.h"

class QWidget;

namespace lotto {

class DesktopShell;

// How the pop-up asks for a file, in a dialog that opens in `folder` (the folder last used, or
// empty for none yet): an empty path is a cancelled dialog. Tests give their own in place of
// the file dialogs.
using FileChooser =
    std::function<std::filesystem::path(QWidget* parent, const std::filesystem::path& folder)>;
struct FileChoosers {
  FileChooser drawFileToOpen;
  FileChooser exportFile;
};

// The desktop's file dialogs, opening in the folder given or else in the user's home folder.
FileChoosers SystemFileChoosers();

void AddFileCommands(DesktopShell& shell, const FileChoosers& choosers = SystemFileChoosers());

// Opens a file of draws the program was given (on its command line, or by a later copy) as
// "Open Draws from File..." opens the file chosen: read, asked about, then replacing the draws.
// While a screen or another question is open nothing is read, and the user is told why.
void OpenGivenDrawsFile(DesktopShell& shell, const std::filesystem::path& file);

// What the confirmation says before a history is replaced: how many draws from which date to
// which, what they replace, and what becomes of the saved file. `source` names the file the
// draws come from, or is empty for the built-in draws.
struct Replacement {
  const DrawHistory& current;
  const DrawHistory& next;
  std::filesystem::path source;
  bool keepsSavedFileAside = false;
  bool saved = true;  // false: there is no place to save, the draws last for this run
};
std::string ReplacementQuestion(const Replacement& replacement, const DrawFile* file = nullptr);

// The line under the confirmation's list of games: the game chosen (a name from the table of
// games) and how: as the file's columns show it (`ofFile`, kPlainGame where they show none), or
// chosen in the list instead. "The game: Canada's Lotto 6/49, from the file's columns."
std::string GameChoiceText(std::string_view chosen, std::string_view ofFile);

inline constexpr const char* kOpenDrawsCaption = "Open Draws from File";
inline constexpr const char* kUseBuiltinCaption = "Use the Built-in Draws";
inline constexpr const char* kReplaceButton = "Replace the Draws";
inline constexpr const char* kCancelButton = "Cancel";
// The confirmation's list of the games; its mnemonic is in neither button's text.
inline constexpr const char* kGameListLabel = "&Game of the draws:";
inline constexpr const char* kGameListName = "Game of the draws";
inline constexpr const char* kDrawsNotOpenedCaption = "Draws Not Opened";
inline constexpr const char* kDrawsNotReplacedCaption = "Draws Not Replaced";
inline constexpr const char* kDrawsReplacedCaption = "Draws Replaced";
inline constexpr const char* kDateOrderCaption = "Order of Day and Month";
inline constexpr const char* kDayFirstButton = "Day First (31/12/1997)";
inline constexpr const char* kMonthFirstButton = "Month First (12/31/1997)";
inline constexpr const char* kExportCaption = "Export Draws";
inline constexpr const char* kDrawsNotExportedCaption = "Draws Not Exported";
inline constexpr const char* kDrawsExportedCaption = "Draws Exported";

}  // namespace lotto
