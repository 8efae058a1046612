// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/file_commands.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

#include "app/analyzer_app.h"
#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "data/draw_calendar.h"
#include "data/games.h"
#include "data/history_store.h"
#include "desktop/desktop_shell.h"
#include "platform/qt/choice_question.h"
#include "platform/qt/question.h"
#include "report/csv.h"
#include "report/report_tables.h"

namespace lotto {
namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::filesystem::path PathOf(const QString& name) {
  if (name.isEmpty()) return {};
  return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString NameOf(const std::filesystem::path& path) {
  return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// Where a file dialog opens: the folder last used, else the home folder.
QString StartFolder(const std::filesystem::path& folder) {
  return folder.empty() ? QDir::homePath() : NameOf(folder);
}

// The busy cursor while a long file is read or written; the program does not answer meanwhile.
class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;
};

std::string DrawsText(int count) {
  return std::to_string(count) + (count == 1 ? " draw" : " draws");
}

// "1017 draws, from Saturday November  5, 1983 to Wednesday February 26, 1997"
std::string SpanText(const DrawHistory& history) {
  const int total = history.TotalDraws();
  if (total == 0) return "no draws";
  return DrawsText(total) + ", from " + DrawDateText(history.DateOf(0)) + " to " +
         DrawDateText(history.DateOf(total - 1));
}

std::string ListText(const std::vector<std::string>& names) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += names[i];
  }
  return text;
}

// The saved file is kept aside only when there is one.
bool HasSavedFile(TAnalyzerApp& app) {
  std::error_code error;
  return app.Store() != nullptr && !app.Store()->File().empty() &&
         std::filesystem::exists(app.Store()->File(), error);
}

// Day first, month first, or cancelled.
std::optional<DateOrder> AskDateOrder(const DesktopShell& shell, const std::filesystem::path& file,
                                      const DrawFileError& error) {
  QMessageBox box(QMessageBox::Question, Text(kDateOrderCaption),
                  Text("The dates in\n" + file.string() + "\nare written with slashes, and " +
                       DrawFileErrorText(error) +
                       ".\n\nAre they written with the day first or the month first?"),
                  QMessageBox::NoButton, shell.DialogParent());
  QPushButton* dayFirst = box.addButton(Text(kDayFirstButton), QMessageBox::AcceptRole);
  QPushButton* monthFirst = box.addButton(Text(kMonthFirstButton), QMessageBox::AcceptRole);
  QPushButton* cancel = box.addButton(Text(kCancelButton), QMessageBox::RejectRole);
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == dayFirst) return DateOrder::DayFirst;
  if (box.clickedButton() == monthFirst) return DateOrder::MonthFirst;
  return std::nullopt;
}

DrawFileResult ReadDrawFile(const std::filesystem::path& file, DateOrder order) {
  const BusyCursor busy;
  return ReadDrawFileAt(file, DrawFileOptions{order});
}

// The file's draws, or nothing after the reason was shown (or the user cancelled).
std::optional<DrawFile> ReadWithOrder(const DesktopShell& shell,
                                      const std::filesystem::path& file) {
  DrawFileResult result = ReadDrawFile(file, DateOrder::Unknown);
  if (const auto* error = std::get_if<DrawFileError>(&result); error && error->needsDateOrder) {
    const std::optional<DateOrder> order = AskDateOrder(shell, file, *error);
    if (!order) return std::nullopt;
    result = ReadDrawFile(file, *order);
  }
  std::optional<DrawFileError> fault;
  if (const auto* error = std::get_if<DrawFileError>(&result)) {
    fault = *error;
  } else {
    fault = CheckNewHistorySize(std::get<DrawFile>(result));
  }
  if (fault) {
    shell.Warn(kDrawsNotOpenedCaption, "The draws in\n" + file.string() + "\ncannot be used: " +
                                           DrawFileErrorText(*fault) + ".\n\nNothing was changed.");
    return std::nullopt;
  }
  return std::get<DrawFile>(std::move(result));
}

// Saves the new history (keeping the saved file aside), then makes it the program's; says what
// became of it either way.
// `source` names the file the draws were read from, empty for the built-in draws.
void Replace(DesktopShell& shell, DrawHistory next, const std::string& what,
             const std::string& source) {
  TAnalyzerApp& app = shell.App();
  HistoryStore* store = app.Store();
  if (store == nullptr) {
    app.ReplaceHistory(std::move(next), source);
    shell.Inform(kDrawsReplacedCaption,
                 what +
                     " are now the program's draws, for this run: no place to keep saved "
                     "draws is known.");
    return;
  }
  auto started = [&] {
    const BusyCursor busy;
    return store->StartNewHistory(next);
  }();
  if (!started && !ChangeIsInFile(started.Error())) {
    shell.Warn(kDrawsNotReplacedCaption, "No new saved history could be started in\n" +
                                             store->File().string() +
                                             "\nReason: " + started.Error().reason +
                                             ".\n\nNothing was changed: the program works on "
                                             "the draws it had.");
    return;
  }
  app.ReplaceHistory(std::move(next), source);
  if (!started) {
    shell.Warn(kDrawsReplacedCaption, what + " are now the program's draws, saved in\n" +
                                          store->File().string() + "\n\nBut " +
                                          started.Error().reason + ".");
    return;
  }
  shell.Inform(kDrawsReplacedCaption, what + " are now the program's draws.\n\n" +
                                          NewHistoryMessage(started.Value(), store->File()));
}

// The title as a list shows it, with a capital first letter ("The British Lotto ...").
std::string EntryText(std::string_view title) {
  std::string text(title);
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

// The replacement question with the game of the new history to choose, the one the file's
// columns show preselected: the name chosen, or nothing when the user cancelled.
std::optional<std::string_view> AskReplaceWithGame(const DesktopShell& shell, std::string text,
                                                   std::string_view ofFile) {
  const std::span<const Game> games = Games();
  ChoiceQuestion question;
  question.caption = kOpenDrawsCaption;
  question.text = std::move(text);
  question.listLabel = kGameListLabel;
  question.listName = kGameListName;
  for (std::size_t i = 0; i < games.size(); ++i) {
    question.entries.push_back(EntryText(games[i].title));
    if (games[i].name == ofFile) question.chosen = static_cast<int>(i);
  }
  question.noteOf = [games, ofFile](int entry) {
    return GameChoiceText(games[static_cast<std::size_t>(entry)].name, ofFile);
  };
  question.firstAnswer = kReplaceButton;
  question.secondAnswer = kCancelButton;
  const std::optional<int> chosen = AskChoiceQuestion(shell.DialogParent(), question);
  if (!chosen) return std::nullopt;
  return games[static_cast<std::size_t>(*chosen)].name;
}

// The file's draws, after the question, replace the program's, with the game chosen in it.
void OpenDrawFile(DesktopShell& shell, const std::filesystem::path& file) {
  std::optional<DrawFile> draws = ReadWithOrder(shell, file);
  if (!draws) return;
  TAnalyzerApp& app = shell.App();
  const std::string_view ofFile = GameOfFile(*draws);
  DrawHistory next = TakeHistory(*draws);
  next.SetSourceName(file.filename().string());
  const Replacement replacement{app.State().history, next, file, HasSavedFile(app),
                                app.Store() != nullptr};
  const std::optional<std::string_view> game =
      AskReplaceWithGame(shell, ReplacementQuestion(replacement, &*draws), ofFile);
  if (!game) return;
  // The store keeps the game with the draws: StartNewHistory saves it in the new file.
  next.SetGame(*game == kPlainGame ? std::string() : std::string(*game));
  std::string what = "The " + DrawsText(next.TotalDraws()) + " of " + file.string();
  if (const Game* chosen = FindGame(*game); chosen != nullptr && *game != kPlainGame) {
    what += ", in the game " + std::string(chosen->title) + ",";
  }
  Replace(shell, std::move(next), what, file.filename().string());
}

void OpenDrawsFromFile(DesktopShell& shell, const FileChoosers& choosers) {
  const std::filesystem::path file =
      choosers.drawFileToOpen(shell.DialogParent(), shell.LastFolder());
  if (file.empty()) return;
  shell.SetLastFolder(file.parent_path());
  OpenDrawFile(shell, file);
}

void UseBuiltinDraws(DesktopShell& shell) {
  TAnalyzerApp& app = shell.App();
  const bool hasSavedFile = HasSavedFile(app);
  if (!hasSavedFile && IsBuiltinHistory(app.State().history)) {
    shell.Inform(kUseBuiltinCaption, "The program already works on the built-in draws.");
    return;
  }
  DrawHistory next = BuiltinHistory();
  const Replacement replacement{
      app.State().history, next, {}, hasSavedFile, app.Store() != nullptr};
  if (!AskQuestion(shell.DialogParent(), kUseBuiltinCaption, ReplacementQuestion(replacement),
                   kReplaceButton, kCancelButton)) {
    return;
  }
  Replace(shell, std::move(next), "The built-in draws", {});
}

void ExportDraws(DesktopShell& shell, const FileChoosers& choosers) {
  const std::filesystem::path file = choosers.exportFile(shell.DialogParent(), shell.LastFolder());
  if (file.empty()) return;
  const DrawHistory& history = shell.App().State().history;
  // A complete write or none: the file under that name is replaced only by the finished one.
  QSaveFile out(NameOf(file));
  const bool written = [&] {
    const BusyCursor busy;
    const std::string text = CsvText(ExportTable(history));
    return out.open(QIODevice::WriteOnly) &&
           out.write(text.data(), static_cast<qint64>(text.size())) ==
               static_cast<qint64>(text.size()) &&
           out.commit();
  }();
  if (!written) {
    shell.Warn(kDrawsNotExportedCaption, "The draws could not be written to\n" + file.string() +
                                             "\nReason: " + out.errorString().toStdString() + ".");
    return;
  }
  shell.SetLastFolder(file.parent_path());
  shell.Inform(kDrawsExportedCaption,
               DrawsText(history.TotalDraws()) + " written to " + file.string());
}

}  // namespace

std::string ReplacementQuestion(const Replacement& replacement, const DrawFile* file) {
  std::string text =
      replacement.source.empty()
          ? "The built-in " + SpanText(replacement.next) + ", "
          : "The " + SpanText(replacement.next) + ", in\n" + replacement.source.string() + "\n";
  text += "will replace the current " + SpanText(replacement.current) + ".";
  // The saved draws keep every field of a draw the reader reads.
  if (const std::vector<std::string> leftOut =
          file != nullptr ? ColumnsNotKept(*file, kStoredDrawFields) : std::vector<std::string>();
      !leftOut.empty()) {
    text += "\n\nLeft out of the file: " + ListText(leftOut) + ".";
  }
  if (const std::string note = file != nullptr ? EncodingNote(*file) : std::string();
      !note.empty()) {
    text += "\n\nThe file was " + note + ".";
  }
  if (!replacement.saved) {
    text += "\n\nNo place to keep saved draws is known: the new draws last for this run only.";
  } else if (replacement.keepsSavedFileAside) {
    text +=
        "\n\nThe current saved draws are kept aside under a new name in the same folder, with "
        "their change log.";
  } else {
    text += "\n\nThere is no saved file of the current draws to keep aside.";
  }
  return text;
}

std::string GameChoiceText(std::string_view chosen, std::string_view ofFile) {
  auto title = [](std::string_view name) {
    const Game* game = FindGame(name);
    return std::string(game != nullptr ? game->title : name);
  };
  std::string text = "The game: " + title(chosen);
  if (chosen == ofFile) {
    return text + (ofFile == kPlainGame ? ", since no column of the file names a game."
                                        : ", from the file's columns.");
  }
  text += ", chosen in the list; ";
  return text + (ofFile == kPlainGame ? std::string("no column of the file names a game.")
                                      : "the file's columns show " + title(ofFile) + ".");
}

void OpenGivenDrawsFile(DesktopShell& shell, const std::filesystem::path& file) {
  // Another question or a screen holds the history now: opening under it would change draws
  // that they show or are about to replace.
  const char* busy = nullptr;
  if (QApplication::activeModalWidget() != nullptr) {
    busy = "the program is waiting for an answer in another window. Answer it";
  } else if (&shell.App().TopWindow() != &shell.App().MainWindow()) {
    busy = "a screen is open. Go back to the main window";
  }
  if (busy != nullptr) {
    shell.Warn(kDrawsNotOpenedCaption,
               "The draws in\n" + file.string() + "\nwere not opened: " + busy +
                   ", then open the file with \"Open Draws from File...\" in the File menu.");
    return;
  }
  OpenDrawFile(shell, file);
}

FileChoosers SystemFileChoosers() {
  return {
      [](QWidget* parent, const std::filesystem::path& folder) {
        return PathOf(QFileDialog::getOpenFileName(
            parent, Text(kOpenDrawsCaption), StartFolder(folder),
            QStringLiteral("Draw files (*.csv *.txt *.tsv);;All files (*)")));
      },
      [](QWidget* parent, const std::filesystem::path& folder) {
        return PathOf(QFileDialog::getSaveFileName(
            parent, Text(kExportCaption), QDir(StartFolder(folder)).filePath("draws.csv"),
            QStringLiteral("CSV files (*.csv);;All files (*)")));
      },
  };
}

void AddFileCommands(DesktopShell& shell, const FileChoosers& choosers) {
  shell.AddCommand(cm_OpenDrawsFromFile,
                   [&shell, choosers] { OpenDrawsFromFile(shell, choosers); });
  shell.AddCommand(cm_ExportDraws, [&shell, choosers] { ExportDraws(shell, choosers); });
  shell.AddCommand(cm_UseBuiltinDraws, [&shell] { UseBuiltinDraws(shell); });
}

}  // namespace lotto
