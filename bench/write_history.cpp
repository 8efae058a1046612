// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a history of a given number of draws, made by the same rules as the built-in history:
// either as a saved history file, through the store's own first save, so the file is exactly
// what the program would have written; or, with --csv, as a file of draws as a lottery
// publishes one (a header naming the columns, then an ISO date and the six numbers a line,
// oldest first), a draw a day from January 1, 1901, so that a million draws stay inside the
// dates the program knows.
//
// Usage: bench_write_history <draws> <file>
//        bench_write_history --csv <draws> <file>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support.h"
#include "data/civil_date.h"
#include "data/history_store.h"

namespace {

int WriteSaved(const lotto::DrawHistory& generated, const char* file) {
  // All but the last draw are the history in memory (the same draws on the same days: the
  // sampler is seeded); the first save writes them with the last.
  const lotto::DrawHistory history = lotto::bench::GeneratedHistory(generated.TotalDraws() - 1);
  lotto::HistoryStore store(file);
  auto saved = store.SaveDraw(history, history.TotalDraws(), generated.Archive().back());
  if (!saved) {
    std::fprintf(stderr, "%s\n", lotto::SaveFailureMessage(saved.Error()).c_str());
    return 1;
  }
  return 0;
}

int WriteCsv(const lotto::DrawHistory& generated, const char* file) {
  std::FILE* out = std::fopen(file, "wb");
  if (out == nullptr) {
    std::perror(file);
    return 1;
  }
  std::fputs("Date,N1,N2,N3,N4,N5,N6\n", out);
  lotto::CivilDate date = lotto::kEarliestDate;
  for (const lotto::Draw& draw : generated.Archive()) {
    std::fprintf(out, "%04d-%02d-%02d,%d,%d,%d,%d,%d,%d\n", date.year, date.month, date.day,
                 draw[0], draw[1], draw[2], draw[3], draw[4], draw[5]);
    date = lotto::AddDays(date, 1);
  }
  if (std::fclose(out) != 0) {
    std::perror(file);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const bool csv = argc == 4 && std::strcmp(argv[1], "--csv") == 0;
  if (argc != (csv ? 4 : 3)) {
    std::fprintf(stderr, "usage: %s [--csv] <draws> <file>\n", argv[0]);
    return 2;
  }
  const int draws = std::atoi(argv[csv ? 2 : 1]);
  const char* file = argv[csv ? 3 : 2];
  if (draws <= lotto::kRingSize) {
    std::fprintf(stderr, "the history needs more than %d draws\n", lotto::kRingSize);
    return 2;
  }
  const lotto::DrawHistory generated = lotto::bench::GeneratedHistory(draws);
  return csv ? WriteCsv(generated, file) : WriteSaved(generated, file);
}
