// SPDX-License-Identifier: GPL-3.0-or-later
// import and import --new: reading the file, the new history or the draws added, and the
// summary of what was done.
#include "report/import_command.h"

#include <filesystem>
#include <optional>

#include "data/draw_calendar.h"
#include "data/draw_file_reader.h"
#include "data/games.h"
#include "report/import_plan.h"

namespace lotto {
namespace {

std::string FileFault(const std::string& file, const DrawFileError& error) {
  std::string message = file + ": " + DrawFileErrorText(error);
  if (error.needsDateOrder) message += "; give --date-order dmy or mdy";
  return message + "; nothing was imported";
}

std::variant<DrawFile, ReportError> ReadImportFile(const ReportOptions& options) {
  DrawFileResult read =
      ReadDrawFileAt(options.importFile, DrawFileOptions{ImportDateOrder(options)});
  if (auto* error = std::get_if<DrawFileError>(&read)) {
    return DataError(FileFault(options.importFile, *error));
  }
  return std::get<DrawFile>(std::move(read));
}

// An import whose outcome could not be read back: the file may hold the draws, so it is never
// told that nothing was imported.
std::string ImportNotKnown(std::size_t count, const std::filesystem::path& file,
                           const std::string& reason) {
  const std::string draws = count == 1 ? "the draw was" : "the " + DrawCount(count) + " were";
  return "not known whether " + draws + " imported into " + file.string() + ": " + reason +
         ". The file may hold them; run the same import again to see: it adds only the draws the "
         "file does not hold yet";
}

// "a", "a and b", "a, b and c".
std::string ListText(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

// What the imported draws hold beside their numbers.
struct Kept {
  bool bonus = false;
  bool extra = false;
  bool drawNumber = false;
  bool payouts = false;

  void Add(const DrawExtras& extras) {
    bonus = bonus || extras.HasBonus();
    extra = extra || extras.HasExtra();
    drawNumber = drawNumber || extras.HasDrawNumber();
  }
};

Kept KeptIn(const DrawHistory& history) {
  Kept kept;
  kept.payouts = !history.Payouts().empty();
  for (int i = 0; i < history.TotalDraws(); ++i) kept.Add(history.ExtrasOf(i));
  return kept;
}

Kept KeptIn(const AddedDraws& added) {
  Kept kept;
  for (const DatedDraw& draw : added.draws) kept.Add(draw.extras);
  kept.payouts = !added.payouts.empty();
  return kept;
}

// What the draws keep beside their numbers, where any of them has it.
void SayKept(const ReportEnvironment& environment, const Kept& what, int datesOfSeveral) {
  std::vector<std::string> kept;
  if (what.bonus) kept.emplace_back("bonus numbers");
  if (what.extra) kept.emplace_back("extra digits");
  if (what.drawNumber) kept.emplace_back("draw numbers");
  if (what.payouts) kept.emplace_back("prize classes' winners and payouts");
  if (!kept.empty()) environment.out << "Kept with the draws: their " << ListText(kept) << ".\n";
  if (datesOfSeveral > 0) {
    environment.out << datesOfSeveral << (datesOfSeveral == 1 ? " date has" : " dates have")
                    << " more than one draw, kept in their order.\n";
  }
}

// The file's columns that the import did not keep, as the summary names them, after the text's
// encoding when it was not UTF-8.
void SayLeftOut(const ReportEnvironment& environment, const DrawFile& file) {
  if (const std::string note = EncodingNote(file); !note.empty()) {
    environment.out << "The file was " << note << ".\n";
  }
  const std::vector<std::string> leftOut = ColumnsNotKept(file, kStoredDrawFields);
  if (leftOut.empty()) return;
  environment.out << (leftOut.size() == 1 ? "Left out the column " : "Left out the columns ");
  for (std::size_t i = 0; i < leftOut.size(); ++i) {
    environment.out << (i > 0 ? ", " : "") << leftOut[i];
  }
  environment.out << ".\n";
}

// The dates of the rows that have more than one draw.
int DatesOfSeveralDraws(const DrawFile& file) {
  if (file.mostDrawsADay <= 1) return 0;
  int dates = 0;
  for (std::size_t i = 1; i < file.rows.size(); ++i) {
    if (file.rows[i].drawOfDay == 1) ++dates;
  }
  return dates;
}

std::string GameText(std::string_view name) {
  const Game* game = FindGame(name);
  return std::string(name) + " (" + std::string(game != nullptr ? game->title : "") + ")";
}

// Which game the new history has, and how it was chosen; nothing for the plain game that no
// column showed another, as before games were kept.
void SayGame(const ReportEnvironment& environment, std::string_view game, bool given) {
  if (!given && game == kPlainGame) return;
  environment.out << "The history's game is " << GameText(game);
  if (given) {
    environment.out << ", as --game gave it.\n";
  } else {
    environment.out << ", as the file's columns show; lotto-report game NAME sets another.\n";
  }
}

std::string FileNameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// import --new: the file alone becomes the saved history, and the one in place is kept aside.
int RunNewHistory(const ReportEnvironment& environment, const ReportOptions& options,
                  ReportHistory& loaded) {
  // The draws in place are not used again: the store keeps the file aside without them. They
  // are let go before the file is read, so that a long saved history is not held beside the
  // file's rows and the history made from them.
  loaded.history = DrawHistory();
  auto read = ReadImportFile(options);
  if (auto* error = std::get_if<ReportError>(&read)) return ReportFailure(environment, *error);
  auto& file = std::get<DrawFile>(read);
  if (auto error = CheckNewHistorySize(file)) {
    return ReportFailure(environment, DataError(FileFault(options.importFile, *error)));
  }
  const std::string drawCount = DrawCount(file.rows.size());
  const std::string dateSpan =
      DrawDateText(file.rows.front().Date()) + " to " + DrawDateText(file.rows.back().Date());
  const int datesOfSeveral = DatesOfSeveralDraws(file);
  const std::string_view game = options.game.empty() ? GameOfFile(file) : options.game;
  // The file's rows go as the history is made, before the new file is written: writing it needs
  // memory of its own.
  DrawHistory history = TakeHistory(file);
  history.SetGame(game == kPlainGame ? std::string() : std::string(game));
  history.SetSourceName(FileNameOf(options.importFile));
  HistoryStore& store = *loaded.store;
  auto started = store.StartNewHistory(history);
  if (!started && !ChangeIsInFile(started.Error())) {
    return ReportFailure(
        environment, DataError("the new history could not be saved to " + store.File().string() +
                               ": " + started.Error().reason + "; nothing was changed"));
  }
  environment.out << "Started a new saved history in " << store.File().string() << ": " << drawCount
                  << " from " << options.importFile << ", " << dateSpan
                  << (file.newestFirst ? " (listed newest first)" : "") << ".\n";
  if (started && started.Value().keptAside) {
    environment.out << "The history before it is kept as " << started.Value().keptAside->string();
    if (loaded.unusableReason)
      environment.out << " (it could not be used: " << *loaded.unusableReason << ")";
    environment.out << ".\n";
  } else if (started) {
    environment.out << "There was no saved history before it.\n";
  }
  SayKept(environment, KeptIn(history), datesOfSeveral);
  SayGame(environment, game, !options.game.empty());
  SayLeftOut(environment, file);
  if (!started) {
    // In the file, but the system has not confirmed that it is safe on the disk yet.
    return ReportFailure(environment, DataError("the new history is in " + store.File().string() +
                                                ", but " + started.Error().reason));
  }
  return kExitSuccess;
}

// The dates of the added draws that have more than one draw once they are added.
int DatesOfSeveralAdded(const DrawHistory& history, const AddedDraws& added) {
  int dates = 0;
  std::optional<CivilDate> before;
  if (history.TotalDraws() > 0) before = history.DateOf(history.TotalDraws() - 1);
  int onDate = 1;  // the draws on `before`'s date so far
  for (const DatedDraw& draw : added.draws) {
    onDate = before == draw.date ? onDate + 1 : 1;
    if (onDate == 2) ++dates;
    before = draw.date;
  }
  return dates;
}

// The file's draws from the plan's first added one on, with their payouts and the file's name.
AddedDraws DrawsToAdd(const DrawFile& file, const ImportPlan& plan, const std::string& source) {
  AddedDraws added;
  added.sourceName = FileNameOf(source);
  added.draws.reserve(file.rows.size() - plan.firstAdded);
  for (std::size_t i = plan.firstAdded; i < file.rows.size(); ++i) {
    const DrawFileRow row = file.rows[i];
    added.draws.push_back(row.Dated());
    for (const DrawFilePrize& prize : row.prizes) {
      // A class the row's fields leave empty is none, as TakeHistory takes it.
      if (prize.winners < 0 && prize.payoutCents < 0) continue;
      added.payouts.resize(added.draws.size());
      added.payouts.back().push_back({prize.prizeClass, prize.winners, prize.payoutCents});
    }
  }
  return added;
}

// A file whose columns show a game other than the history's: how the user sets it.
void SayOtherGame(const ReportEnvironment& environment, const DrawFile& file,
                  const DrawHistory& history) {
  const std::string_view shown = GameOfFile(file);
  const std::string_view own = history.Game().empty() ? kPlainGame : history.Game();
  if (shown == kPlainGame || shown == own) return;
  environment.out << "The file's columns show the game " << GameText(shown) << "; the history's is "
                  << GameText(own) << ": lotto-report game " << shown << " sets it.\n";
}

int RunAddDraws(const ReportEnvironment& environment, const ReportOptions& options,
                ReportHistory& loaded) {
  auto read = ReadImportFile(options);
  if (auto* error = std::get_if<ReportError>(&read)) return ReportFailure(environment, *error);
  auto& file = std::get<DrawFile>(read);
  const std::string nothing = "; nothing was imported";
  auto planned = PlanImport(loaded.history, file);
  if (auto* error = std::get_if<DrawFileError>(&planned)) {
    return ReportFailure(environment, DataError(FileFault(options.importFile, *error)));
  }
  const ImportPlan& plan = std::get<ImportPlan>(planned);
  HistoryStore& store = *loaded.store;
  if (plan.firstAdded == file.rows.size()) {
    environment.out << "No new draws: the " << DrawCount(static_cast<std::size_t>(plan.storedRows))
                    << " of " << options.importFile << (plan.storedRows == 1 ? " is" : " are all")
                    << " stored in " << store.File().string() << " already.\n";
    return kExitSuccess;
  }
  // The draws to add are the file's last ones: the stored rows before them are not copied.
  const AddedDraws added = DrawsToAdd(file, plan, options.importFile);
  const int datesOfSeveral = DatesOfSeveralAdded(loaded.history, added);
  file.rows = DrawFileRows();
  // Each draw keeps the date the file gives it.
  auto saved = store.AppendDatedDraws(loaded.history, added);
  if (!saved && ChangeIsInFile(saved.Error())) {
    return ReportFailure(
        environment,
        DataError("the " + std::to_string(added.draws.size()) + " draws were imported into " +
                  store.File().string() + ", but " + saved.Error().reason));
  }
  if (!saved && saved.Error().kind == StoreError::Kind::Unconfirmed) {
    return ReportFailure(environment, DataError(ImportNotKnown(added.draws.size(), store.File(),
                                                               saved.Error().reason)));
  }
  if (!saved) {
    return ReportFailure(
        environment, DataError("the draws could not be saved to " + store.File().string() + ": " +
                               saved.Error().reason + nothing));
  }
  const int first = loaded.history.TotalDraws();
  const int last = first + static_cast<int>(added.draws.size()) - 1;
  environment.out << "Imported " << DrawCount(added.draws.size()) << " (index " << first;
  if (last != first) environment.out << " to " << last;
  environment.out << ", " << DrawDateText(added.draws.front().date) << " to "
                  << DrawDateText(added.draws.back().date) << ") into " << store.File().string()
                  << ".\n";
  if (plan.storedRows > 0) {
    environment.out << DrawCount(static_cast<std::size_t>(plan.storedRows)) << " of the file "
                    << (plan.storedRows == 1 ? "was" : "were")
                    << " stored already and left as they are.\n";
  }
  SayKept(environment, KeptIn(added), datesOfSeveral);
  SayOtherGame(environment, file, loaded.history);
  SayLeftOut(environment, file);
  return kExitSuccess;
}

}  // namespace

std::string DrawCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " draw" : " draws");
}

int RunImportCommand(const ReportEnvironment& environment, const ReportOptions& options,
                     ReportHistory& loaded) {
  if (options.newHistory) return RunNewHistory(environment, options, loaded);
  return RunAddDraws(environment, options, loaded);
}

}  // namespace lotto
