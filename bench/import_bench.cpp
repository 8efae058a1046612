// SPDX-License-Identifier: GPL-3.0-or-later
// Import and export of a file of draws: `lotto-report import --new` of a history of 10 000 draws
// in the export format, and of 5 000 whole draws (each with a bonus number, an extra digit, a
// draw number and nine prize classes' winners and payouts, every tenth date with a second draw),
// from the file on the disk to the committed new saved history (read, checked, written into a
// fresh SQLite file with its full flush), run in-process as the program runs it; the reader alone
// on the text of a million draws, held in memory; and the rows of `export` of a million draws
// written to a stream that drops them, beside its floor, a plain std::to_chars loop writing the
// same bytes in the same blocks. Files are real files in a fresh folder under the system's
// temporary folder (TMPDIR).
//
// Names: Import/NewHistory/10k, Import/NewHistory/5kWhole, Import/Read/1M, Export/Rows/1M,
// Export/Floor/1M.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <vector>

#include "bench_support.h"
#include "data/draw_calendar.h"
#include "data/draw_file_reader.h"
#include "report/csv.h"
#include "report/report_command.h"
#include "report/report_output.h"
#include "report/report_tables.h"

namespace lotto::bench {
namespace {

namespace fs = std::filesystem;

fs::path MakeScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "lotto-import-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) != nullptr ? fs::path(pattern) : fs::path();
}

// 5 000 draws with everything a game's file gives: the generated draws, every tenth date with a
// second draw (the next generated draw), each with a bonus number, an extra digit and a draw
// number, and nine prize classes of winners and payouts.
DrawHistory WholeDraws() {
  const DrawHistory generated = GeneratedHistory(5'000);
  std::vector<DatedDraw> rows;
  for (int i = 0; i < generated.TotalDraws(); ++i) {
    const Draw& numbers = generated.ArchiveDraw(i);
    std::uint8_t bonus = 1;
    while (DrawContains(numbers, bonus)) ++bonus;
    const CivilDate date = i % 10 == 9 ? rows.back().date : generated.DateOf(i);
    rows.push_back({date, numbers, {bonus, static_cast<std::int8_t>(i % 10), 1 + i}});
  }
  DrawHistory history = DrawHistory::FromDatedDraws(rows);
  for (int i = 0; i < history.TotalDraws(); ++i) {
    std::vector<ClassPayout> classes;
    for (int prizeClass = 1; prizeClass <= 9; ++prizeClass) {
      classes.push_back({prizeClass, i * prizeClass, 100'000'000 / prizeClass + i});
    }
    history.SetPayouts(i, std::move(classes));
  }
  return history;
}

void NewHistory(benchmark::State& state, const DrawHistory& (*history)()) {
  const fs::path folder = MakeScratchFolder();
  if (folder.empty()) {
    state.SkipWithError("no folder could be made in the temporary folder");
    return;
  }
  const fs::path input = folder / "draws.csv";
  std::ofstream(input, std::ios::binary) << CsvText(ExportTable(history()));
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

// A stream that counts the bytes written to it and keeps none, so that the export is measured
// without the cost of a disk or a pipe.
class CountingBuffer : public std::streambuf {
 public:
  std::int64_t Bytes() const { return bytes_; }

 protected:
  int_type overflow(int_type c) override {
    ++bytes_;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char* /*text*/, std::streamsize size) override {
    bytes_ += size;
    return size;
  }

 private:
  std::int64_t bytes_ = 0;
};

// The least work that writes export's bytes: each field straight into a block with
// std::to_chars or a copy of a name, the quotes of the date where they always are, the block
// handed to the stream at 64 KiB as export does.
class FloorWriter {
 public:
  explicit FloorWriter(std::ostream& out) : out_(out), block_(kBlock + 256, '\0') {}

  void Write(const DrawHistory& history) {
    Text("index,date,n1,n2,n3,n4,n5,n6,bonus,extra,draw_number\n");
    for (int index = 0; index < history.TotalDraws(); ++index) {
      Number(index);
      Text(",\"");
      const CivilDate date = history.DateOf(index);
      Text(WeekdayNames[static_cast<std::size_t>(WeekdayOf(date))]);
      Text(" ");
      Text(MonthNames[static_cast<std::size_t>(date.month)]);
      Text(date.day < 10 ? "  " : " ");
      Number(date.day);
      Text(", ");
      Number(date.year);
      Text("\"");
      for (const int number : history.ArchiveDraw(index)) {
        Text(",");
        Number(number);
      }
      Text(",,,\n");  // no bonus, extra digit or draw number
      if (at_ >= kBlock) Flush();
    }
    Flush();
  }

 private:
  static constexpr std::size_t kBlock = std::size_t{1} << 16;

  void Number(int value) {
    at_ = static_cast<std::size_t>(
        std::to_chars(block_.data() + at_, block_.data() + block_.size(), value).ptr -
        block_.data());
  }
  void Text(std::string_view text) {
    std::memcpy(block_.data() + at_, text.data(), text.size());
    at_ += text.size();
  }
  void Flush() {
    out_.write(block_.data(), static_cast<std::streamsize>(at_));
    at_ = 0;
  }

  std::ostream& out_;
  std::string block_;
  std::size_t at_ = 0;
};

// Export's rows as `lotto-report export` writes them to standard output.
std::optional<std::string> ExportTo(const DrawHistory& history, std::ostream& out) {
  return WriteRows("", ExportTable(history), out);
}

// Whether the floor writes export's bytes, on a history short enough to hold as text.
bool FloorMatchesExport() {
  const DrawHistory history = GeneratedHistory(10'000);
  std::ostringstream exported, floor;
  FloorWriter(floor).Write(history);
  return !ExportTo(history, exported) && exported.str() == floor.str();
}

void ExportRowsOf(benchmark::State& state) {
  const DrawHistory history = GeneratedHistory(1'000'000);
  CountingBuffer counter;
  std::ostream out(&counter);
  for (auto _ : state) {
    if (auto problem = ExportTo(history, out)) {
      state.SkipWithError(problem->c_str());
      break;
    }
  }
  state.SetBytesProcessed(counter.Bytes());
}

void ExportFloor(benchmark::State& state) {
  if (!FloorMatchesExport()) {
    state.SkipWithError("the floor does not write the bytes export writes");
    return;
  }
  const DrawHistory history = GeneratedHistory(1'000'000);
  CountingBuffer counter;
  std::ostream out(&counter);
  for (auto _ : state) FloorWriter(out).Write(history);
  state.SetBytesProcessed(counter.Bytes());
}

const DrawHistory& TenThousand() {
  static const DrawHistory history = GeneratedHistory(10'000);
  return history;
}
const DrawHistory& FiveThousandWhole() {
  static const DrawHistory history = WholeDraws();
  return history;
}

BENCHMARK_CAPTURE(NewHistory, TenThousand, &TenThousand)
    ->Name("Import/NewHistory/10k")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(NewHistory, FiveThousandWhole, &FiveThousandWhole)
    ->Name("Import/NewHistory/5kWhole")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Read)->Name("Import/Read/1M")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportRowsOf)->Name("Export/Rows/1M")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ExportFloor)->Name("Export/Floor/1M")->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace lotto::bench

BENCHMARK_MAIN();
