// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_history.h"

#include "data/builtin_history.h"
#include "platform/qt/program_paths.h"

namespace lotto {
namespace {

// A report never replaces or sets aside a file: it says what the file is and how to go on.
ReportError UnusableFile(const std::filesystem::path& file, const StoreError& error, bool named) {
  std::string message =
      "the saved draws in " + file.string() + " could not be used: " + error.reason;
  switch (error.kind) {
    case StoreError::Kind::Damaged:
      message += "; the file is left as it is. 'lotto-report recover " + file.string() +
                 " -o draws.csv' writes the draws it still holds, for an import";
      break;
    case StoreError::Kind::NewerVersion:
      message += "; the file is left as it is. Use the newer version of the program on it";
      break;
    case StoreError::Kind::ReadOnly:
      message += "; the file is left as it is";
      break;
    case StoreError::Kind::Unreadable:
    case StoreError::Kind::NotSaved:
    case StoreError::Kind::SavedNotSafe:
    case StoreError::Kind::Unconfirmed:
      message += "; the file is left as it is. Try again when it can be read";
      break;
  }
  if (!named) message += "; --builtin works on the built-in draws instead";
  return DataError(message);
}

}  // namespace

std::variant<ReportHistory, ReportError> LoadReportHistory(const ReportOptions& options,
                                                           const std::filesystem::path& savedFile) {
  ReportHistory loaded{BuiltinHistory(), std::nullopt, false, std::nullopt};
  if (options.source == HistorySource::Builtin) return loaded;
  const bool named = options.source == HistorySource::File;
  const std::filesystem::path file = named ? std::filesystem::path(options.historyFile) : savedFile;
  loaded.store.emplace(file);
  auto read = loaded.store->Load();
  if (!read && options.subcommand == Subcommand::Import && options.newHistory) {
    // The user asked for a new history in its place: the file is kept aside, not replaced, so a
    // file that cannot be used does not stand in the way of a restore.
    loaded.unusableReason = read.Error().reason;
    return loaded;
  }
  if (!read && read.Error().kind == StoreError::Kind::ReadOnly &&
      options.subcommand != Subcommand::Import) {
    // Its draws were read and checked; a report that only reads them works on them.
    if (auto readable = loaded.store->TakeReadOnlyHistory()) {
      loaded.history = std::move(*readable);
      loaded.fromFile = true;
      return loaded;
    }
  }
  if (!read) return UnusableFile(file, read.Error(), named);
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

std::variant<std::vector<ChangeRecord>, ReportError> LoadReportChangeLog(
    const ReportOptions& options, const std::filesystem::path& savedFile) {
  if (options.source == HistorySource::Builtin) return std::vector<ChangeRecord>{};
  const bool named = options.source == HistorySource::File;
  const std::filesystem::path file = named ? std::filesystem::path(options.historyFile) : savedFile;
  const HistoryStore store(file);
  auto read = store.ReadChangeLogAlone();
  if (!read) return UnusableFile(file, read.Error(), named);
  if (read.Value()) return std::move(*read.Value());
  if (named) return DataError("there is no saved history " + file.string());
  return std::vector<ChangeRecord>{};
}

// The same place the program's start-up reads, for the same application name.
std::filesystem::path ProgramSavedHistoryFile() { return HistoryFileIn(ProgramDataPath()); }

}  // namespace lotto
