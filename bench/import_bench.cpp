// Import of a file of draws: `lotto-report import --new` of a history of 10 000 draws in the
// export format, from the file on the disk to the committed new saved history (read, checked,
// written into a fresh SQLite file with its full flush), run in-process as the program runs it;
// and the reader alone on the text of a million draws, held in memory. Files are real files in a
// fresh folder under the system's temporary folder (TMPDIR).
//
// Names: Import/NewHistory/10k, Import/Read/1M.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "bench_support.h"
#include "data/draw_file_reader.h"
#include "report/csv.h"
#include "report/report_command.h"
#include "report/report_tables.h"

namespace lotto::bench {
namespace {

namespace fs = std::filesystem;

fs::path MakeScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "lotto-import-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
}

void NewHistory(benchmark::State& state) {
  const fs::path folder = MakeScratchFolder();
  if (folder.empty()) {
    state.SkipWithError("no folder could be made in the temporary folder");
    return;
  }
  const fs::path input = folder / "draws.csv";
  std::ofstream(input, std::ios::binary) << CsvText(ExportTable(GeneratedHistory(10'000)));
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const fs::path target = folder / std::to_string(run++) / "history.sqlite";
    fs::create_directories(target.parent_path());
    std::ostringstream out, err;
    state.ResumeTiming();
    const int status = RunReport({"import", "--new", input.string(), "--history", target.string()},
                                 ReportEnvironment{out, err, {}});
    state.PauseTiming();
    if (status != 0) {
      state.SkipWithError(err.str().c_str());
      break;
    }
    std::error_code ignored;
    fs::remove_all(target.parent_path(), ignored);
    state.ResumeTiming();
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

// A million draws a day apart from January 1, 1901 (the schedule's dates would run past 9999),
// in ISO dates under a plain header.
std::string MillionDraws() {
  const DrawHistory history = GeneratedHistory(1'000'000);
  std::string text = "Date,N1,N2,N3,N4,N5,N6\n";
  for (int i = 0; i < history.TotalDraws(); ++i) {
    const CivilDate date = AddDays(kEarliestDate, i);
    const Draw& draw = history.ArchiveDraw(i);
    char line[64];
    std::snprintf(line, sizeof line, "%04d-%02d-%02d,%d,%d,%d,%d,%d,%d\n", date.year, date.month,
                  date.day, draw[0], draw[1], draw[2], draw[3], draw[4], draw[5]);
    text += line;
  }
  return text;
}

void Read(benchmark::State& state) {
  const std::string text = MillionDraws();
  for (auto _ : state) {
    DrawFileResult result = ReadDrawText(text);
    if (std::holds_alternative<DrawFileError>(result)) {
      state.SkipWithError(DrawFileErrorText(std::get<DrawFileError>(result)).c_str());
      break;
    }
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

BENCHMARK(NewHistory)->Name("Import/NewHistory/10k")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Read)->Name("Import/Read/1M")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lotto::bench

BENCHMARK_MAIN();
