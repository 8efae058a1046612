#include "report/report_command.h"

#include <QApplication>
#include <QCoreApplication>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "data/two_year_window.h"
#include "report/csv.h"
#include "report/import_parser.h"
#include "report/report_history.h"
#include "report/report_options.h"
#include "report/report_output.h"
#include "report/report_tables.h"
#include "report/screen_renderer.h"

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

int RunChanges(const ReportEnvironment& environment, const ReportOptions& options,
               ReportHistory& loaded) {
  std::vector<ChangeRecord> changes;
  if (loaded.store && loaded.fromFile) {
    auto read = loaded.store->ReadChangeLog();
    if (!read) {
      return Fail(environment, DataError("the change log of " + loaded.store->File().string() +
                                         " could not be read: " + read.Error().reason));
    }
    changes = std::move(read.Value());
  }
  return Emit(environment, options, ChangesTable(changes));
}

std::variant<std::string, ReportError> ReadImportFile(const std::string& file) {
  errno = 0;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    const std::string reason = errno != 0 ? std::string(" (") + std::strerror(errno) + ")" : "";
    return DataError(file + " could not be opened for reading" + reason);
  }
  std::string text;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    // One byte over the limit is enough for the parser to refuse the file.
    if (text.size() > kMaxImportBytes) break;
  }
  if (in.bad()) return DataError(file + " could not be read");
  return text;
}

int RunImport(const ReportEnvironment& environment, const ReportOptions& options,
              ReportHistory& loaded) {
  auto read = ReadImportFile(options.importFile);
  if (auto* error = std::get_if<ReportError>(&read)) return Fail(environment, *error);
  const std::string nothing = "; nothing was imported";
  auto parsed = ParseImport(std::get<std::string>(read));
  if (auto* error = std::get_if<ImportError>(&parsed)) {
    return Fail(environment,
                DataError(options.importFile + ": " + ImportErrorText(*error) + nothing));
  }
  auto planned = PlanImport(loaded.history, std::get<std::vector<ImportRow>>(parsed));
  if (auto* error = std::get_if<ImportError>(&planned)) {
    return Fail(environment,
                DataError(options.importFile + ": " + ImportErrorText(*error) + nothing));
  }
  const ImportPlan& plan = std::get<ImportPlan>(planned);
  HistoryStore& store = *loaded.store;
  if (plan.added.empty()) {
    environment.out << "No new draws: the " << plan.storedRows << " draws of " << options.importFile
                    << " are all stored in " << store.File().string() << " already.\n";
    return kExitSuccess;
  }
  auto saved = store.AppendDraws(loaded.history, plan.added);
  if (!saved && ChangeIsInFile(saved.Error())) {
    return Fail(environment, DataError("the " + std::to_string(plan.added.size()) +
                                       " draws were imported into " + store.File().string() +
                                       ", but " + saved.Error().reason));
  }
  if (!saved) {
    return Fail(environment, DataError("the draws could not be saved to " + store.File().string() +
                                       ": " + saved.Error().reason + nothing));
  }
  const int last = plan.firstNewIndex + static_cast<int>(plan.added.size()) - 1;
  environment.out << "Imported " << plan.added.size()
                  << (plan.added.size() == 1 ? " draw" : " draws") << " (index "
                  << plan.firstNewIndex;
  if (last != plan.firstNewIndex) environment.out << " to " << last;
  environment.out << ") into " << store.File().string() << ".\n";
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

int RunSubcommand(const ReportEnvironment& environment, const ReportOptions& options,
                  ReportHistory& loaded) {
  const DrawHistory& history = loaded.history;
  const TwoYearWindow window = BuildTwoYearWindow(history);
  const int number = options.number.value_or(1);
  const int period = options.period.value_or(kFirstPeriod);
  const int latest = history.TotalDraws() - 1;
  switch (*options.subcommand) {
    case Subcommand::Frequency:
      return Emit(environment, options, FrequencyTable(window, period));
    case Subcommand::Regression:
      return Emit(environment, options, RegressionTable(window, number));
    case Subcommand::Conjunction:
      return Emit(environment, options, ConjunctionTable(window, number, period));
    case Subcommand::Overdue:
      return Emit(environment, options, OverdueTable(window));
    case Subcommand::Skipping:
      return Emit(environment, options, SkippingTable(history, number, period));
    case Subcommand::Chart:
      return Emit(environment, options, ChartTable(history, options.to.value_or(latest)));
    case Subcommand::Trend:
      return Emit(environment, options, TrendTable(history, number, options.from.value_or(0)));
    case Subcommand::Dates:
      return Emit(
          environment, options,
          DatesTable(history, options.from.value_or(0), options.to.value_or(history.TotalDraws())));
    case Subcommand::Export:
      return Emit(environment, options, ExportTable(history));
    case Subcommand::Changes:
      return RunChanges(environment, options, loaded);
    case Subcommand::Import:
      return RunImport(environment, options, loaded);
    case Subcommand::Render:
      return RunRender(environment, options, history);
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
  return options != nullptr && !options->help && options->subcommand == Subcommand::Render;
}

}  // namespace

int RunReport(const std::vector<std::string>& args, const ReportEnvironment& environment) {
  auto parsed = ParseReportOptions(args);
  if (auto* error = std::get_if<ReportError>(&parsed)) return Fail(environment, *error);
  const ReportOptions& options = std::get<ReportOptions>(parsed);
  if (options.help) {
    environment.out << (options.subcommand ? SubcommandHelp(*options.subcommand) : GeneralHelp());
    return kExitSuccess;
  }
  auto loaded = LoadReportHistory(options, environment.savedHistoryFile);
  if (auto* error = std::get_if<ReportError>(&loaded)) return Fail(environment, *error);
  ReportHistory& history = std::get<ReportHistory>(loaded);
  if (auto error = CheckIndexOptions(options, history.history.TotalDraws())) {
    return Fail(environment, *error);
  }
  return RunSubcommand(environment, options, history);
}

int RunReportMain(int argc, char** argv) {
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
