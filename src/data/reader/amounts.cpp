// SPDX-License-Identifier: GPL-3.0-or-later
// Winners and payouts from their fields.
#include "data/reader/amounts.h"

#include <algorithm>
#include <array>
#include <string>

#include "data/reader/text.h"

namespace lotto::reader {
namespace {

// Beyond this a sum of cents is no prize.
constexpr std::int64_t kMaxAmount = 1'000'000'000'000'000;

// What stands around or between the digits of an amount and is no part of its value: blanks,
// the no-break spaces that group thousands, currency signs and codes.
constexpr std::array<std::string_view, 12> kNoise = {
    " ", "\t",  "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x82\xAC", "\xC2\xA3",
    "$", "EUR", "CAD",      "GBP",          "CZK",          "K\xC4\x8D"};

// The text without blanks and currency, or nothing when none of it is a digit.
std::string Plain(std::string_view text) {
  std::string plain;
  for (std::size_t at = 0; at < text.size();) {
    const auto noise = std::find_if(kNoise.begin(), kNoise.end(), [&](std::string_view word) {
      return text.substr(at, word.size()) == word;
    });
    if (noise != kNoise.end()) {
      at += noise->size();
    } else {
      plain += text[at++];
    }
  }
  // "5,-": no cents.
  if (plain.size() >= 2 && plain.back() == '-' &&
      (plain[plain.size() - 2] == ',' || plain[plain.size() - 2] == '.')) {
    plain.resize(plain.size() - 2);
  }
  return std::any_of(plain.begin(), plain.end(), IsDigit) ? plain : std::string();
}

// Digits in groups of three after the first, the groups apart by one kind of mark or none.
Amount Grouped(std::string_view digits) {
  Amount amount{Amount::Kind::Fault, 0};
  char mark = 0;
  std::size_t run = 0;
  bool grouped = false;
  for (const char c : digits) {
    if (IsDigit(c)) {
      ++run;
      amount.value = amount.value * 10 + (c - '0');
      if (amount.value > kMaxAmount) return Amount{Amount::Kind::Fault, 0};
      continue;
    }
    if (c != '.' && c != ',' && c != '\'') return Amount{Amount::Kind::Fault, 0};
    if (run == 0 || (grouped && run != 3) || (!grouped && run > 3) || (mark != 0 && c != mark)) {
      return Amount{Amount::Kind::Fault, 0};
    }
    mark = c;
    grouped = true;
    run = 0;
  }
  if (run == 0 || (grouped && run != 3)) return Amount{Amount::Kind::Fault, 0};
  amount.kind = Amount::Kind::Value;
  return amount;
}

}  // namespace

Amount ReadWinners(std::string_view text) {
  const std::string plain = Plain(text);
  if (plain.empty()) return {};
  return Grouped(plain);
}

Amount ReadPayout(std::string_view text) {
  const std::string plain = Plain(text);
  if (plain.empty()) return {};
  // The last mark starts the cents when one or two digits follow it.
  const std::size_t mark = plain.find_last_of(".,");
  std::string_view units = plain;
  std::string_view cents;
  if (mark != std::string::npos && plain.size() - mark - 1 <= 2) {
    units = std::string_view(plain).substr(0, mark);
    cents = std::string_view(plain).substr(mark + 1);
    // The units may group their thousands with the other mark only.
    if (units.find(plain[mark]) != std::string_view::npos || cents.empty() ||
        !std::all_of(cents.begin(), cents.end(), IsDigit)) {
      return Amount{Amount::Kind::Fault, 0};
    }
  }
  Amount amount = units.empty() ? Amount{Amount::Kind::Value, 0} : Grouped(units);
  if (amount.kind != Amount::Kind::Value || amount.value > kMaxAmount / 100) {
    return Amount{Amount::Kind::Fault, 0};
  }
  const std::int64_t hundredths =
      cents.empty() ? 0 : (cents[0] - '0') * 10 + (cents.size() == 2 ? cents[1] - '0' : 0);
  amount.value = amount.value * 100 + hundredths;
  return amount;
}

}  // namespace lotto::reader
