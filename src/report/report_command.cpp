// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "report/game_command.h"
#include "report/import_command.h"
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
  return ReportFailure(environment, error);
}

int Emit(const ReportEnvironment& environment, const ReportOptions& options,
         const CsvTable& table) {
  return EmitTable(environment, options, table);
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
      return RunImportCommand(environment, options, loaded);
    case Subcommand::Game:
      return RunGameCommand(environment, options, loaded);
    case Subcommand::Render:
      return RunRender(environment, options, history);
    case Subcommand::Check:
      return RunCheckCommand(environment, options, history);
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

int ReportFailure(const ReportEnvironment& environment, const ReportError& error) {
  environment.err << kReportProgram << ": " << error.message << "\n";
  return error.exitCode;
}

int EmitTable(const ReportEnvironment& environment, const ReportOptions& options,
              const CsvTable& table) {
  if (auto problem = WriteOutput(options.outputFile, CsvText(table), environment.out)) {
    const std::string where = options.outputFile.empty() ? "the output" : options.outputFile;
    return ReportFailure(environment, DataError(where + " could not be written: " + *problem));
  }
  return kExitSuccess;
}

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
