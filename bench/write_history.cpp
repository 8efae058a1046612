// Writes a saved history file of a given number of draws, made by the same rules as the
// built-in history, through the store's own first save, so the file is exactly what the program
// would have written.
//
// Usage: bench_write_history <draws> <file>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_support.h"
#include "data/history_store.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <draws> <file>\n", argv[0]);
    return 2;
  }
  const int draws = std::atoi(argv[1]);
  if (draws <= lotto::kRingSize) {
    std::fprintf(stderr, "the history needs more than %d draws\n", lotto::kRingSize);
    return 2;
  }
  const lotto::DrawHistory generated = lotto::bench::GeneratedHistory(draws);
  // All but the last draw are the history in memory; the first save writes them with the last.
  std::vector<lotto::Draw> earlier(generated.Archive().begin(), generated.Archive().end() - 1);
  const lotto::DrawHistory history = lotto::DrawHistory::FromArchive(std::move(earlier));
  lotto::HistoryStore store(argv[2]);
  auto saved = store.SaveDraw(history, history.TotalDraws(), generated.Archive().back());
  if (!saved) {
    std::fprintf(stderr, "%s\n", lotto::SaveFailureMessage(saved.Error()).c_str());
    return 1;
  }
  return 0;
}
