// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The counts and sums of money of a prize class as files write them: winners as a whole
// number, its thousands grouped or not ("1.234", "1,234", "1 234"), and a payout with or
// without its cents and currency ("1.234,56", "1,234.56 $", "5,00 €", "EUR 8"). A field without
// a digit ("", "-", "unbesetzt", "Jackpot") gives none; a field with digits in no such form is
// a fault.

#include <cstdint>
#include <string_view>

namespace lotto::reader {

struct Amount {
  enum class Kind { None, Value, Fault } kind = Kind::None;
  std::int64_t value = 0;
};

Amount ReadWinners(std::string_view text);
// In cents.
Amount ReadPayout(std::string_view text);

}  // namespace lotto::reader
