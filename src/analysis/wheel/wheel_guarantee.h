// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a wheel promises and over which numbers: the player's pool (7 to 30 different numbers
// from 1 to 49) and the guarantee "T if M": whenever M of the six drawn numbers are in the pool,
// at least one ticket holds T of them. The command line's forms are read here: a pool as
// "1-12,15" (numbers and ranges, comma-separated) and a guarantee as "3if6". Every problem is
// one line that names the option, for the caller to show.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/draw.h"

namespace lotto::wheel {

inline constexpr int kFewestPoolNumbers = 7;
inline constexpr int kMostPoolNumbers = 30;
inline constexpr int kTicketSize = kNumbersPerDraw;
inline constexpr int kLowestHold = 2;  // "1 if M" is a single ticket's promise, not a wheel's

struct Guarantee {
  int hold = 0;   // T: the drawn numbers one ticket is sure to hold
  int drawn = 0;  // M: the drawn numbers in the pool that the promise needs

  friend bool operator==(const Guarantee&, const Guarantee&) = default;
};

// A value read from the command line, or the one-line reason it could not be.
template <typename T>
struct Parsed {
  std::optional<T> value;
  std::string problem;
};

// "1-12,15": numbers and ascending ranges, comma-separated, spaces allowed around them. The
// numbers come back ascending; a repeated number, one outside 1 to 49, or fewer than 7 or more
// than 30 of them is a problem.
Parsed<std::vector<int>> ParsePool(std::string_view text);

// "3if6" (the word in any case, spaces allowed): T from 2 to 6, M from T to 6.
Parsed<Guarantee> ParseGuarantee(std::string_view text);

// --seconds: a whole number of seconds from 1 to 3600, the cap on the search's time.
Parsed<int> ParseWheelSeconds(std::string_view text);

// --seed: a whole number from 0 to 2^64 - 1.
Parsed<std::uint64_t> ParseWheelSeed(std::string_view text);

// The same checks on values that did not come from text (empty when they hold).
std::string PoolProblem(const std::vector<int>& numbers);
std::string GuaranteeProblem(const Guarantee& guarantee);

// "3 if 6", as the summaries write it.
std::string GuaranteeText(const Guarantee& guarantee);

}  // namespace lotto::wheel
