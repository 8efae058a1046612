#include "report/report_history.h"

#include <QFile>
#include <QStandardPaths>

#include "data/builtin_history.h"

namespace lotto {

std::variant<ReportHistory, ReportError> LoadReportHistory(const ReportOptions& options,
                                                           const std::filesystem::path& savedFile) {
  ReportHistory loaded{BuiltinHistory(), std::nullopt, false};
  if (options.source == HistorySource::Builtin) return loaded;
  const bool named = options.source == HistorySource::File;
  const std::filesystem::path file = named ? std::filesystem::path(options.historyFile) : savedFile;
  loaded.store.emplace(file);
  auto read = loaded.store->Load();
  if (!read) {
    std::string message =
        "the saved draws in " + file.string() + " could not be used: " + read.Error().reason;
    if (!named) message += "; --builtin works on the built-in draws instead";
    return DataError(message);
  }
  if (read.Value()) {
    loaded.history = std::move(*read.Value());
    loaded.fromFile = true;
    return loaded;
  }
  // No file. An import creates it; the other subcommands report on a named file only when it
  // exists, since a mistyped name must not quietly give the built-in figures.
  if (named && options.subcommand != Subcommand::Import) {
    return DataError("there is no saved history " + file.string());
  }
  return loaded;
}

// The same place the program's start-up reads, for the same application name.
std::filesystem::path ProgramSavedHistoryFile() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (folder.isEmpty()) return {};
  return HistoryFileIn(QFile::encodeName(folder).toStdString());
}

}  // namespace lotto
