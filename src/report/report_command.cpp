#include "report/report_command.h"

#include <QApplication>
#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "analysis/wheel/wheel_guarantee.h"
#include "data/draw_calendar.h"
#include "data/draw_file_reader.h"
#include "data/two_year_window.h"
#include "report/analysis_tables.h"
#include "report/csv.h"
#include "report/import_plan.h"
#include "report/report_help.h"
#include "report/report_history.h"
#include "report/report_options.h"
#include "report/report_output.h"
#include "report/report_tables.h"
#include "report/screen_renderer.h"
#include "report/wheel_command.h"

namespace lotto {
namespace {

// The program's name decides its data folder; the report must find the same one.
constexpr const char* kProgramApplicationName = "lotto-analyzer";

int Fail(const ReportEnvironment& environment, const ReportError& error) {
  environment.err << kReportProgram << ": " << error.message << "\n";
  return error.exitCode;
}

int Emit(const ReportEnvironment& environment, const ReportOptions& options,
         const CsvTable& table) {
  if (auto problem = WriteOutput(options.outputFile, CsvText(table), environment.out)) {
    const std::string where = options.outputFile.empty() ? "the output" : options.outputFile;
    return Fail(environment, DataError(where + " could not be written: " + *problem));
  }
  return kExitSuccess;
}

// A long table written as its rows are made.
int EmitRows(const ReportEnvironment& environment, const ReportOptions& options,
             const CsvRows& rows) {
  if (auto problem = WriteRows(options.outputFile, rows, environment.out)) {
    const std::string where = options.outputFile.empty() ? "the output" : options.outputFile;
    return Fail(environment, DataError(where + " could not be written: " + *problem));
  }
  return kExitSuccess;
}

// The change log alone: a long history's draws are neither read nor checked for one table.
int RunChanges(const ReportEnvironment& environment, const ReportOptions& options) {
  auto read = LoadReportChangeLog(options, environment.savedHistoryFile);
  if (auto* error = std::get_if<ReportError>(&read)) return Fail(environment, *error);
  return Emit(environment, options, ChangesTable(std::get<std::vector<ChangeRecord>>(read)));
}

std::string DrawCount(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " draw" : " draws");
}

// The draws of a saved file the program cannot use, written for an import; the file is only
// read. What was written and what was left out go to standard output, since the draws go to
// the file of -o.
int RunRecover(const ReportEnvironment& environment, const ReportOptions& options) {
  auto recovered = RecoverDraws(options.recoverFile);
  if (!recovered) {
    return Fail(environment, DataError(options.recoverFile + ": " + recovered.Error().reason +
                                       "; nothing was written"));
  }
  const std::vector<DatedDraw>& draws = recovered.Value().draws;
  if (draws.empty()) {
    return Fail(environment, DataError(options.recoverFile + ": no draw could be read (" +
                                       recovered.Value().leftOut + "); nothing was written"));
  }
  const DrawHistory history = DrawHistory::FromDatedDraws(draws);
  if (int failed = EmitRows(environment, options, ExportTable(history)); failed != kExitSuccess) {
    return failed;
  }
  environment.out << "Recovered " << DrawCount(draws.size()) << " (index 0 to " << draws.size() - 1
                  << ", " << DrawDateText(draws.front().date) << " to "
                  << DrawDateText(draws.back().date) << ") from " << options.recoverFile << " into "
                  << options.outputFile << ".\n";
  if (recovered.Value().journalPlayedBack) {
    environment.out << "The journal beside the file was played back onto a copy first; the file "
                       "was not changed.\n";
  }
  if (!recovered.Value().leftOut.empty()) {
    environment.out << "Left out " << recovered.Value().leftOut << ".\n";
  }
  if (!recovered.Value().notes.empty()) environment.out << "Left out:\n";
  for (const std::string& note : recovered.Value().notes) environment.out << "  " << note << ".\n";
  if (recovered.Value().fromPages && !recovered.Value().notes.empty()) {
    environment.out << "A run of missing draws does not stop an import: the dates of the draws "
                       "say where the gap is.\n";
  }
  if (draws.size() >= static_cast<std::size_t>(kRingSize)) {
    environment.out << "lotto-report import --new " << options.outputFile
                    << " starts a saved history from them.\n";
  } else {
    environment.out << "They are fewer than the " << kRingSize
                    << " draws a saved history needs; add earlier or later draws to "
                    << options.outputFile << " before import --new.\n";
  }
  return kExitSuccess;
}

// The file's columns that the import did not keep, as the summary names them (the saved history
// keeps the date and the six numbers only), after the text's encoding when it was not UTF-8.
void SayLeftOut(const ReportEnvironment& environment, const DrawFile& file) {
  if (const std::string note = EncodingNote(file); !note.empty()) {
    environment.out << "The file was " << note << ".\n";
  }
  const std::vector<std::string> leftOut = ColumnsNotKept(file, {});
  if (leftOut.empty()) return;
  environment.out << (leftOut.size() == 1 ? "Left out the column " : "Left out the columns ");
  for (std::size_t i = 0; i < leftOut.size(); ++i) {
    environment.out << (i > 0 ? ", " : "") << leftOut[i];
  }
  environment.out << ".\n";
}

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
  // The saved history keeps one draw a date.
  if (auto error = CheckOneDrawADay(std::get<DrawFile>(read))) {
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

std::string DateSpan(const std::vector<DatedDraw>& draws) {
  return DrawDateText(draws.front().date) + " to " + DrawDateText(draws.back().date);
}

// import --new: the file alone becomes the saved history, and the one in place is kept aside.
int RunNewHistory(const ReportEnvironment& environment, const ReportOptions& options,
                  ReportHistory& loaded) {
  // The draws in place are not used again: the store keeps the file aside without them. They
  // are let go before the file is read, so that a long saved history is not held beside the
  // file's rows and the history made from them.
  loaded.history = DrawHistory();
  auto read = ReadImportFile(options);
  if (auto* error = std::get_if<ReportError>(&read)) return Fail(environment, *error);
  auto& file = std::get<DrawFile>(read);
  if (auto error = CheckNewHistorySize(file)) {
    return Fail(environment, DataError(FileFault(options.importFile, *error)));
  }
  const std::string drawCount = DrawCount(file.rows.size());
  const std::string dateSpan =
      DrawDateText(file.rows.front().Date()) + " to " + DrawDateText(file.rows.back().Date());
  // The file's rows go as the history is made, before the new file is written: writing it needs
  // memory of its own.
  const DrawHistory history = TakeHistory(file);
  HistoryStore& store = *loaded.store;
  auto started = store.StartNewHistory(history);
  if (!started && !ChangeIsInFile(started.Error())) {
    return Fail(environment,
                DataError("the new history could not be saved to " + store.File().string() + ": " +
                          started.Error().reason + "; nothing was changed"));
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
  SayLeftOut(environment, file);
  if (!started) {
    // In the file, but the system has not confirmed that it is safe on the disk yet.
    return Fail(environment, DataError("the new history is in " + store.File().string() + ", but " +
                                       started.Error().reason));
  }
  return kExitSuccess;
}

int RunImport(const ReportEnvironment& environment, const ReportOptions& options,
              ReportHistory& loaded) {
  if (options.newHistory) return RunNewHistory(environment, options, loaded);
  auto read = ReadImportFile(options);
  if (auto* error = std::get_if<ReportError>(&read)) return Fail(environment, *error);
  auto& file = std::get<DrawFile>(read);
  const std::string nothing = "; nothing was imported";
  auto planned = PlanImport(loaded.history, file);
  if (auto* error = std::get_if<DrawFileError>(&planned)) {
    return Fail(environment, DataError(FileFault(options.importFile, *error)));
  }
  const ImportPlan& plan = std::get<ImportPlan>(planned);
  // The draws to add are the file's last ones: the stored rows before them are dropped in place.
  std::vector<DatedDraw> added;
  added.reserve(file.rows.size() - plan.firstAdded);
  for (std::size_t i = plan.firstAdded; i < file.rows.size(); ++i) {
    added.push_back(file.rows[i].Dated());
  }
  file.rows = DrawFileRows();
  HistoryStore& store = *loaded.store;
  if (added.empty()) {
    environment.out << "No new draws: the " << DrawCount(static_cast<std::size_t>(plan.storedRows))
                    << " of " << options.importFile << (plan.storedRows == 1 ? " is" : " are all")
                    << " stored in " << store.File().string() << " already.\n";
    return kExitSuccess;
  }
  // Each draw keeps the date the file gives it.
  auto saved = store.AppendDatedDraws(loaded.history, added);
  if (!saved && ChangeIsInFile(saved.Error())) {
    return Fail(environment,
                DataError("the " + std::to_string(added.size()) + " draws were imported into " +
                          store.File().string() + ", but " + saved.Error().reason));
  }
  if (!saved && saved.Error().kind == StoreError::Kind::Unconfirmed) {
    return Fail(environment,
                DataError(ImportNotKnown(added.size(), store.File(), saved.Error().reason)));
  }
  if (!saved) {
    return Fail(environment, DataError("the draws could not be saved to " + store.File().string() +
                                       ": " + saved.Error().reason + nothing));
  }
  const int first = loaded.history.TotalDraws();
  const int last = first + static_cast<int>(added.size()) - 1;
  environment.out << "Imported " << DrawCount(added.size()) << " (index " << first;
  if (last != first) environment.out << " to " << last;
  environment.out << ", " << DateSpan(added) << ") into " << store.File().string() << ".\n";
  if (plan.storedRows > 0) {
    environment.out << DrawCount(static_cast<std::size_t>(plan.storedRows)) << " of the file "
                    << (plan.storedRows == 1 ? "was" : "were")
                    << " stored already and left as they are.\n";
  }
  SayLeftOut(environment, file);
  return kExitSuccess;
}

int RunRender(const ReportEnvironment& environment, const ReportOptions& options,
              const DrawHistory& history) {
  const RenderRequest request{*options.screen, options.number, options.period, options.index,
                              options.wholeWindow};
  auto rendered = RenderScreenImage(history, request);
  if (auto* error = std::get_if<ReportError>(&rendered)) return Fail(environment, *error);
  if (auto problem = WritePngAtomically(options.outputFile, std::get<QImage>(rendered))) {
    return Fail(environment, DataError(options.outputFile + " could not be written: " + *problem));
  }
  return kExitSuccess;
}

// The dates from --from to --to, the next draw's among them only where it has one: a history
// whose latest draw is on December 31, 9999, the last date kept, has none, and the rows end
// before it with a line on standard error that says why.
int RunDates(const ReportEnvironment& environment, const ReportOptions& options,
             const DrawHistory& history) {
  int to = options.to.value();
  const int total = history.TotalDraws();
  if (to >= total && total > 0 && !history.HasNextDrawDate()) {
    to = total - 1;
    environment.err << "No draw can follow the one of " << DrawDateText(history.DateOf(to))
                    << ", the last date kept: there is no next draw to date.\n";
  }
  return EmitRows(environment, options, DatesTable(history, options.from.value(), to));
}

// The options come with their defaults set: each value read here is one the subcommand takes.
// The backtest of the whole family from --from, or from the first draw after --after where that
// is later; the rows of the period (and hint) asked for.
// The seed --seed gives (checked when the line was read), or the simulations' own.
std::uint64_t SimulationSeed(const ReportOptions& options) {
  if (options.seedText.empty()) return kDefaultSimulationSeed;
  return wheel::ParseWheelSeed(options.seedText).value.value_or(kDefaultSimulationSeed);
}

int RunBacktestCommand(const ReportEnvironment& environment, const ReportOptions& options,
                       const DrawHistory& history) {
  int first = options.from.value();
  if (options.after) first = std::max(first, FirstDrawAfter(history, *options.after));
  if (first >= history.TotalDraws()) {
    return Fail(environment,
                DataError("no draw is held after " + DrawDateText(*options.after) + " from index " +
                          std::to_string(options.from.value()) + " on: there is nothing to score"));
  }
  std::optional<Hint> hint;
  for (Hint each : kHints) {
    if (HintName(each) == options.hint) hint = each;
  }
  return Emit(
      environment, options,
      BacktestTable(RunBacktestFamily(history.Archive(), first), options.period.value(), hint));
}

int RunSubcommand(const ReportEnvironment& environment, const ReportOptions& options,
                  ReportHistory& loaded) {
  const DrawHistory& history = loaded.history;
  const TwoYearWindow window = BuildTwoYearWindow(history);
  switch (*options.subcommand) {
    case Subcommand::Frequency:
      return Emit(environment, options, FrequencyTable(window, options.period.value()));
    case Subcommand::Regression:
      return Emit(environment, options, RegressionTable(window, options.number.value()));
    case Subcommand::Conjunction:
      return Emit(environment, options,
                  ConjunctionTable(window, options.number.value(), options.period.value()));
    case Subcommand::Overdue:
      return Emit(environment, options, OverdueTable(window));
    case Subcommand::Skipping:
      return Emit(environment, options,
                  SkippingTable(history, options.number.value(), options.period.value()));
    case Subcommand::Chart:
      return Emit(environment, options, ChartTable(history, options.to.value()));
    case Subcommand::Trend:
      return Emit(environment, options,
                  TrendTable(history, options.number.value(), options.from.value()));
    case Subcommand::Dates:
      return RunDates(environment, options, history);
    case Subcommand::Export:
      return EmitRows(environment, options, ExportTable(history));
    case Subcommand::Changes:
      return RunChanges(environment, options);
    case Subcommand::Recover:
      return RunRecover(environment, options);
    case Subcommand::Import:
      return RunImport(environment, options, loaded);
    case Subcommand::Render:
      return RunRender(environment, options, history);
    case Subcommand::Check: {
      Ticket ticket{};
      std::copy(options.ticket.begin(), options.ticket.end(), ticket.begin());
      const TicketCheck check =
          CheckTicket(history.Archive(), ticket, options.from.value(), options.to.value());
      return Emit(environment, options,
                  options.summary ? CheckSummaryTable(check) : CheckTable(history, check));
    }
    case Subcommand::Randomness: {
      const SimulationSettings settings{options.simulations.value(), SimulationSeed(options), 0};
      return Emit(environment, options, RandomnessTable(history, options.period.value(), settings));
    }
    case Subcommand::Backtest:
      return RunBacktestCommand(environment, options, history);
    case Subcommand::Wheel: {
      WheelRequest request = WheelRequestOf(options);
      request.past = &history;
      return RunWheelCommand(request, environment.out, environment.err);
    }
  }
  return kExitSuccess;  // not reached: every subcommand is handled above
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
  return args;
}

// Qt's notes about the platform (the offscreen plugin ignores size hints, no runtime folder is
// set) are not for the user of a command-line tool; its critical errors still reach stderr.
void QuietQtMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg) return;
  std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << '\n';
}

bool NeedsWidgets(const std::vector<std::string>& args) {
  auto parsed = ParseReportOptions(args);
  const auto* options = std::get_if<ReportOptions>(&parsed);
  return options != nullptr && !options->help && !options->version &&
         options->subcommand == Subcommand::Render;
}

}  // namespace

int RunReport(const std::vector<std::string>& args, const ReportEnvironment& environment) {
  auto parsed = ParseReportOptions(args);
  if (auto* error = std::get_if<ReportError>(&parsed)) return Fail(environment, *error);
  const ReportOptions& options = std::get<ReportOptions>(parsed);
  if (options.version) {
    environment.out << kReportProgram << ' ' << LOTTO_VERSION << '\n';
    return kExitSuccess;
  }
  if (options.help) {
    environment.out << (options.subcommand ? SubcommandHelp(*options.subcommand) : GeneralHelp());
    return kExitSuccess;
  }
  if (options.subcommand == Subcommand::Changes) return RunChanges(environment, options);
  if (options.subcommand == Subcommand::Recover) return RunRecover(environment, options);
  // A wheel is made or checked without the draws; --past holds it against them.
  if (options.subcommand == Subcommand::Wheel && !options.past) {
    return RunWheelCommand(WheelRequestOf(options), environment.out, environment.err);
  }
  auto loaded = LoadReportHistory(options, environment.savedHistoryFile);
  if (auto* error = std::get_if<ReportError>(&loaded)) return Fail(environment, *error);
  auto& history = std::get<ReportHistory>(loaded);
  const int totalDraws = history.history.TotalDraws();
  if (auto error = CheckIndexOptions(options, totalDraws)) return Fail(environment, *error);
  return RunSubcommand(environment, WithDefaults(options, totalDraws), history);
}

int RunReportMain(int argc, char** argv) {
  // The exit status stays one of the help's on any input: running out of memory is a data error
  // too.
  try {
    return RunReportProgram(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << kReportProgram << ": not enough memory; nothing was written\n";
  } catch (const std::exception& error) {
    std::cerr << kReportProgram << ": " << error.what() << "; nothing was written\n";
  }
  return kExitDataError;
}

int RunReportProgram(int argc, char** argv) {
  QCoreApplication::setApplicationName(QString::fromLatin1(kProgramApplicationName));
  const std::vector<std::string> args = ArgumentsOf(argc, argv);
  const ReportEnvironment environment{std::cout, std::cerr, ProgramSavedHistoryFile()};
  if (!NeedsWidgets(args)) return RunReport(args, environment);
  // Screens are drawn without showing a window, unless the user asked for a platform.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  qInstallMessageHandler(QuietQtMessages);
  QApplication application(argc, argv);
  QCoreApplication::setApplicationName(QString::fromLatin1(kProgramApplicationName));
  return RunReport(args, environment);
}

}  // namespace lotto
