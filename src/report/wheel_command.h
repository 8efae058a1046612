// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// lotto-report wheel: the fewest tickets the search finds for a pool of numbers and a
// guarantee, written as CSV (ticket,n1,...,n6) with a summary line on standard error; or, with
// a file of the player's own tickets, the exhaustive check of that wheel: the M-sets it misses
// (the first 20 as CSV, and their count). With a history (--past), what the tickets made or
// checked would have won over its draws takes the place of the rows, with a sentence on how the
// expectations beside them are found. The request comes parsed: the pool, the guarantee, the
// seconds and the seed through the parsers of analysis/wheel/wheel_guarantee.h. The command
// reads no history itself; the caller loads one for --past only.
//
// Exit codes: 0 done (a check that finds no miss), 1 a data error (a file that cannot be read
// or holds a fault, output that cannot be written), 2 a bad request (one line), 3 a check that
// finds misses.

#include <cstdint>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

#include "analysis/wheel/wheel_guarantee.h"
#include "analysis/wheel/wheel_search.h"
#include "analysis/wheel/wheel_verifier.h"
#include "data/draw_history.h"
#include "report/report_options.h"

namespace lotto {

inline constexpr int kExitWheelMisses = 3;

struct WheelRequest {
  std::vector<int> numbers{};                // --numbers LIST, as ParsePool gives it
  wheel::Guarantee guarantee{};              // --guarantee TifM, as ParseGuarantee gives it
  int seconds = wheel::kDefaultSeconds;      // --seconds S: the cap on the search's time
  std::uint64_t seed = wheel::kDefaultSeed;  // --seed N
  std::string checkFile{};                   // --check FILE: check this wheel instead of making one
  std::string outputFile{};                  // -o FILE; empty: standard output
  // --past: the draws the tickets are held against (not owned); null without --past.
  const DrawHistory* past = nullptr;
};

// The request of a parsed line whose words the parser has checked already.
WheelRequest WheelRequestOf(const ReportOptions& options);

int RunWheelCommand(const WheelRequest& request, std::ostream& out, std::ostream& err);

// The tickets of a player's file (as this command writes them, or six numbers a line), or the
// one-line reason they could not be read: a folder, a file that cannot be opened or is too
// large, a faulty line, no tickets.
std::variant<std::vector<Ticket>, std::string> ReadWheelFile(const std::string& file);

// The summary line of a wheel made for the request (without its line end).
std::string WheelSummary(const WheelRequest& request, const wheel::WheelSearchResult& result);

// The sentence of a check of the tickets for the request (without its line end).
std::string WheelCheckSummary(const WheelRequest& request, const std::vector<Ticket>& tickets,
                              const wheel::WheelCheck& check);

}  // namespace lotto
