// SPDX-License-Identifier: GPL-3.0-or-later
// The saved history on every bench history: the start-up load of its file (open, check, read
// every draw with its date), and one save of a corrected draw and of a new draw into it. Files are
// real SQLite files in a fresh folder under the system's temporary folder (TMPDIR; on a RAM disk
// the saves' flushes to the disk cost nothing), written by the store itself; each save is committed
// with its full flush, as in the program.
//
// Names: Store/Load/<history>, Store/SaveCorrectedDraw/<history>, Store/SaveNewDraw/<history>,
// Store/UpgradeSecondFormat/<history>: the start-up load of a file of the second format (dated
// draws, nothing beside their numbers), which copies it beside itself and upgrades it to whole
// draws, and Store/UpgradeFirstFormat/<history>: the same for a file of the first format (no
// dates), which it also gives the schedule's dates, for the histories the schedule dates before
// 9999 (not the million draws). Beside the load, its floor
// Store/Floor/BareRead/<history>: the same file's rows read through SQLite's C API and nothing
// more (open, one read transaction, every row of the draws in index order with each of its
// eleven values, the bonus, extra digit and draw number too, taken by sqlite3_column_int64 into
// plain arrays, no check of any kind).

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "data/history_store.h"

namespace lotto::bench {
namespace {

namespace fs = std::filesystem;

constexpr Draw kFirstNumbers{3, 11, 19, 27, 35, 43};
constexpr Draw kSecondNumbers{4, 12, 20, 28, 36, 44};

// A folder of its own for one run, removed at the end.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "lotto-store-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A saved file of each bench history, made once by the store's own first save (which writes
// the whole archive): every Load reads it, every save run starts from a copy of it.
struct SavedFile {
  std::string name;
  fs::path file;
  DrawHistory history;  // what the file holds
};

// The file keeps every draw's date, and holds none after December 31, 9999: a history that the
// schedule would carry past it (the million draws, twice a week from 1983) is held daily from
// January 1, 1901 instead, which ends in 4638.
DrawHistory WithDatesTheFileHolds(const DrawHistory& history) {
  const int total = history.TotalDraws();
  if (total == 0 || IsValidDate(history.DateOf(total - 1))) return history;
  std::vector<DatedDraw> rows;
  rows.reserve(static_cast<std::size_t>(total));
  const std::int64_t first = DayNumber(kEarliestDate);
  for (int index = 0; index < total; ++index) {
    rows.push_back({DateFromDayNumber(first + index), history.ArchiveDraw(index)});
  }
  return DrawHistory::FromDatedDraws(rows);
}

std::optional<SavedFile> WriteSavedFile(const fs::path& folder, const NamedHistory& source,
                                        std::string& error) {
  SavedFile saved{source.name, HistoryFileIn(folder / source.name),
                  WithDatesTheFileHolds(source.history)};
  HistoryStore store(saved.file);
  auto written = store.SaveDraw(saved.history, saved.history.TotalDraws(), kFirstNumbers);
  if (!written) {
    error = written.Error().reason;
    return std::nullopt;
  }
  ApplyDrawChange(saved.history, saved.history.TotalDraws(), kFirstNumbers);
  return saved;
}

void Load(benchmark::State& state, const SavedFile& saved) {
  for (auto _ : state) {
    HistoryStore store(saved.file);
    auto loaded = store.Load();
    if (!loaded || !loaded.Value()) return state.SkipWithError("the saved file did not load");
    if (loaded.Value()->TotalDraws() != saved.history.TotalDraws()) {
      return state.SkipWithError("the loaded history has the wrong length");
    }
  }
}

// The floor of the load: the rows of the same file and nothing else done with them.
void BareRead(benchmark::State& state, const SavedFile& saved) {
  const auto rows = static_cast<std::size_t>(saved.history.TotalDraws());
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(saved.file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT draw_index, n1, n2, n3, n4, n5, n6, draw_date, bonus, extra,"
                       " draw_number FROM draws ORDER BY draw_index",
                       -1, &select, nullptr);
    std::vector<std::int64_t> indices;
    std::vector<std::uint8_t> numbers;
    std::vector<std::int64_t> dates;
    std::vector<std::int64_t> extras;
    indices.reserve(rows);
    numbers.reserve(rows * kNumbersPerDraw);
    dates.reserve(rows);
    extras.reserve(rows * 3);
    while (sqlite3_step(select) == SQLITE_ROW) {
      indices.push_back(sqlite3_column_int64(select, 0));
      for (int column = 1; column <= kNumbersPerDraw; ++column) {
        numbers.push_back(static_cast<std::uint8_t>(sqlite3_column_int64(select, column)));
      }
      dates.push_back(sqlite3_column_int64(select, 7));
      for (int column = 8; column <= 10; ++column) {
        extras.push_back(sqlite3_column_int64(select, column));
      }
    }
    sqlite3_finalize(select);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    if (dates.size() != rows) return state.SkipWithError("the rows were not all read");
    benchmark::DoNotOptimize(numbers.data());
    benchmark::DoNotOptimize(extras.data());
  }
}

enum class SaveKind { Corrected, New };

// One save per iteration into a copy of the file; the history in memory follows each save, as
// the entry screen makes it, outside the timed part.
void Save(benchmark::State& state, const SavedFile& saved, SaveKind kind) {
  const fs::path file = saved.file.parent_path() / "copy.sqlite";
  std::error_code error;
  fs::copy_file(saved.file, file, fs::copy_options::overwrite_existing, error);
  if (error) return state.SkipWithError(error.message().c_str());
  DrawHistory history = saved.history;
  HistoryStore store(file);
  if (auto loaded = store.Load(); !loaded || !loaded.Value()) {
    return state.SkipWithError("the saved file did not load");
  }
  for (auto _ : state) {
    // A correction alternates between two sets so that every save changes the draw.
    const int index = kind == SaveKind::Corrected ? history.TotalDraws() - 1 : history.TotalDraws();
    const bool holdsFirst =
        index < history.TotalDraws() && history.ArchiveDraw(index) == kFirstNumbers;
    const Draw& numbers = holdsFirst ? kSecondNumbers : kFirstNumbers;
    auto written = store.SaveDraw(history, index, numbers);
    if (!written || written.Value() != SaveOutcome::Written) {
      return state.SkipWithError(written ? "the save wrote nothing"
                                         : written.Error().reason.c_str());
    }
    state.PauseTiming();
    ApplyDrawChange(history, index, numbers);
    state.ResumeTiming();
  }
}

// The saved file made into one of an earlier format, as the store wrote it then: the second
// without the extras' columns, the payouts and the history's facts (version 2), the first
// without the dates too (version 1). Empty when it could not be made.
fs::path WriteEarlierFormatFile(const SavedFile& saved, int version) {
  const fs::path file =
      saved.file.parent_path() / ("format-" + std::to_string(version) + ".sqlite");
  std::error_code error;
  fs::copy_file(saved.file, file, fs::copy_options::overwrite_existing, error);
  if (error) return {};
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  std::string sql =
      "DROP TABLE payouts; DROP TABLE history_facts;"
      "ALTER TABLE draws DROP COLUMN bonus; ALTER TABLE draws DROP COLUMN extra;"
      "ALTER TABLE draws DROP COLUMN draw_number;";
  for (const char* column :
       {"old_bonus", "old_extra", "old_draw_number", "new_bonus", "new_extra", "new_draw_number"}) {
    sql += std::string("ALTER TABLE change_log DROP COLUMN ") + column + ";";
  }
  if (version == 1) {
    sql += "ALTER TABLE draws DROP COLUMN draw_date; ALTER TABLE change_log DROP COLUMN draw_date;";
  }
  sql += "PRAGMA user_version = " + std::to_string(version) + "; VACUUM";
  const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return code == SQLITE_OK ? file : fs::path();
}

// Each iteration loads a fresh copy of the earlier format's file (made outside the timed part),
// so that every load upgrades.
void UpgradeEarlierFormat(benchmark::State& state, const fs::path& earlier) {
  const fs::path folder = earlier.parent_path() / "upgrade";
  const fs::path file = HistoryFileIn(folder);
  for (auto _ : state) {
    state.PauseTiming();
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder, error);
    fs::copy_file(earlier, file, error);
    if (error) return state.SkipWithError(error.message().c_str());
    state.ResumeTiming();
    HistoryStore store(file);
    auto loaded = store.Load();
    if (!loaded || !loaded.Value() || !store.UpgradeCopy()) {
      return state.SkipWithError(loaded ? "the file was not upgraded"
                                        : loaded.Error().reason.c_str());
    }
  }
}

void RegisterStore(const SavedFile& saved) {
  benchmark::RegisterBenchmark(("Store/Load/" + saved.name).c_str(), Load, std::cref(saved))
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("Store/Floor/BareRead/" + saved.name).c_str(), BareRead,
                               std::cref(saved))
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("Store/SaveCorrectedDraw/" + saved.name).c_str(), Save,
                               std::cref(saved), SaveKind::Corrected)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("Store/SaveNewDraw/" + saved.name).c_str(), Save, std::cref(saved),
                               SaveKind::New)
      ->Unit(benchmark::kMillisecond);
  if (const fs::path second = WriteEarlierFormatFile(saved, 2); !second.empty()) {
    benchmark::RegisterBenchmark(("Store/UpgradeSecondFormat/" + saved.name).c_str(),
                                 UpgradeEarlierFormat, second)
        ->Unit(benchmark::kMillisecond);
  }
  const DrawHistory scheduled = DrawHistory::FromArchive(saved.history.Archive());
  // A file of the first format has no dates; its upgrade gives it the schedule's.
  if (!IsValidDate(scheduled.DateOf(scheduled.TotalDraws() - 1))) return;
  const fs::path firstFormat = WriteEarlierFormatFile(saved, 1);
  if (firstFormat.empty()) return;
  benchmark::RegisterBenchmark(("Store/UpgradeFirstFormat/" + saved.name).c_str(),
                               UpgradeEarlierFormat, firstFormat)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace lotto::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const lotto::bench::ScratchFolder folder;
  if (folder.Path().empty()) {
    std::fprintf(stderr, "no folder could be made in the temporary folder\n");
    return 1;
  }
  std::vector<lotto::bench::SavedFile> files;
  for (const auto& history : lotto::bench::BenchHistories()) {
    std::string error;
    auto saved = lotto::bench::WriteSavedFile(folder.Path(), history, error);
    if (!saved) {
      std::fprintf(stderr, "the %s history could not be saved: %s\n", history.name.c_str(),
                   error.c_str());
      return 1;
    }
    files.push_back(std::move(*saved));
  }
  for (const auto& saved : files) lotto::bench::RegisterStore(saved);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
