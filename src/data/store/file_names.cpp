// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the store's files: the history, its journal, temporaries and files kept aside.
#include "data/store/file_names.h"

#include <algorithm>
#include <cctype>

#include "data/history_store.h"
#include "data/store/file_system.h"

namespace lotto {
namespace fs = std::filesystem;

namespace store {
namespace {

constexpr const char* kTemporaryInfix = ".new-";
constexpr std::size_t kTemporaryRandomLength = 6;  // mkostemp's XXXXXX
constexpr std::string_view kJournalSuffix = "-journal";

}  // namespace

std::string FormatCopyLabel(int format) { return "format-" + std::to_string(format); }

fs::path FolderOf(const fs::path& file) {
  return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

fs::path JournalOf(const fs::path& file) { return file.string() + std::string(kJournalSuffix); }

std::string TemporaryPrefix(const fs::path& file) { return file.string() + kTemporaryInfix; }

bool IsJournalName(const std::string& name) {
  return name.size() > kJournalSuffix.size() &&
         name.compare(name.size() - kJournalSuffix.size(), kJournalSuffix.size(), kJournalSuffix) ==
             0;
}

bool IsTemporaryName(const std::string& name, const fs::path& file) {
  const std::string prefix = file.filename().string() + kTemporaryInfix;
  if (name.rfind(prefix, 0) != 0) return false;
  std::string rest = name.substr(prefix.size());
  if (rest.size() == kTemporaryRandomLength + kJournalSuffix.size() &&
      rest.compare(kTemporaryRandomLength, kJournalSuffix.size(), kJournalSuffix) == 0) {
    rest.resize(kTemporaryRandomLength);
  }
  return rest.size() == kTemporaryRandomLength &&
         std::all_of(rest.begin(), rest.end(), [](char c) { return std::isalnum(c) != 0; });
}

fs::path FreeKeptAsidePath(FileSystem& fileSystem, const fs::path& file, const std::string& label,
                           const std::tm& localTime) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &localTime);
  const std::string base = file.string() + "." + label + "-" + stamp;
  fs::path candidate = base;
  // A journal left under a name would pair with a file put there, so its name is taken too.
  for (int suffix = 2;
       fileSystem.NameTaken(candidate) || fileSystem.NameTaken(JournalOf(candidate)); ++suffix) {
    candidate = base + "-" + std::to_string(suffix);
  }
  return candidate;
}

}  // namespace store

fs::path FreeKeptAsidePath(const fs::path& file, const std::string& label,
                           const std::tm& localTime) {
  store::PosixFileSystem system;
  return store::FreeKeptAsidePath(system, file, label, localTime);
}

fs::path HistoryFileIn(const fs::path& dataFolder) {
  return dataFolder.empty() ? fs::path() : dataFolder / kHistoryFileName;
}

}  // namespace lotto
