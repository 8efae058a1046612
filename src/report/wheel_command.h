#pragma once
// lotto-report wheel: the fewest tickets the search finds for a pool of numbers and a
// guarantee, written as CSV (ticket,n1,...,n6) with a summary line on standard error; or, with
// a file of the player's own tickets, the exhaustive check of that wheel: the M-sets it misses
// (the first 20 as CSV, and their count). The request comes parsed: the pool, the guarantee,
// the seconds and the seed through the parsers of analysis/wheel/wheel_guarantee.h. No history
// is read.
//
// Exit codes: 0 done (a check that finds no miss), 1 a data error (a file that cannot be read
// or holds a fault, output that cannot be written), 2 a bad request (one line), 3 a check that
// finds misses.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "analysis/wheel/wheel_guarantee.h"
#include "analysis/wheel/wheel_search.h"

namespace lotto {

inline constexpr int kExitWheelMisses = 3;

struct WheelRequest {
  std::vector<int> numbers;                  // --numbers LIST, as ParsePool gives it
  wheel::Guarantee guarantee;                // --guarantee TifM, as ParseGuarantee gives it
  int seconds = wheel::kDefaultSeconds;      // --seconds S: the cap on the search's time
  std::uint64_t seed = wheel::kDefaultSeed;  // --seed N
  std::string checkFile;                     // --check FILE: check this wheel instead of making one
  std::string outputFile;                    // -o FILE; empty: standard output
};

int RunWheelCommand(const WheelRequest& request, std::ostream& out, std::ostream& err);

// What `lotto-report wheel --help` prints.
std::string WheelHelp();

// The summary line of a wheel made for the request (without its line end).
std::string WheelSummary(const WheelRequest& request, const wheel::WheelSearchResult& result);

}  // namespace lotto
