// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A value for each lottery number 1 to 49, indexed by the number itself: the counts, scores and
// bar heights of the screens and reports. Iterating goes over the values of 1 to 49 in order.

#include <array>
#include <cassert>
#include <cstddef>

#include "data/draw.h"

namespace lotto {

constexpr bool IsLotteryNumber(int number) { return number >= 1 && number <= kHighestNumber; }

// Indexing with anything but a lottery number is a fault of the caller (checked in debug
// builds); counts over draws skip the empty slots of a row that is not a whole draw.
template <class T>
class NumberTable {
 public:
  constexpr T& operator[](int number) { return values_[Slot(number)]; }
  constexpr const T& operator[](int number) const { return values_[Slot(number)]; }

  constexpr void fill(const T& value) { values_.fill(value); }

  constexpr auto begin() { return values_.begin(); }
  constexpr auto end() { return values_.end(); }
  constexpr auto begin() const { return values_.begin(); }
  constexpr auto end() const { return values_.end(); }

  friend constexpr bool operator==(const NumberTable&, const NumberTable&) = default;

 private:
  static constexpr std::size_t Slot(int number) {
    assert(IsLotteryNumber(number));
    return static_cast<std::size_t>(number - 1);
  }

  std::array<T, kHighestNumber> values_{};
};

}  // namespace lotto
