// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/figure_words.h"

#include <cmath>

#include "app/drawing.h"
#include "data/draw.h"

namespace lotto {

std::string Spoken(std::string_view text) {
  std::string spoken;
  bool space = false;
  for (const char c : text) {
    if (c == ' ') {
      space = !spoken.empty();
      continue;
    }
    if (space) spoken += ' ';
    space = false;
    spoken += c;
  }
  return spoken;
}

std::string TimesText(long long count) {
  return std::to_string(count) + (count == 1 ? " time" : " times");
}

std::string AgainstChanceText(int count, int draws) {
  const double expected = static_cast<double>(draws) * kNumbersPerDraw / kHighestNumber;
  const double difference = count - expected;
  const std::string amount = FixedText(std::fabs(difference), 2);
  if (amount == "0.00") return "as chance gives";
  return amount + (difference > 0 ? " above chance" : " below chance");
}

Rect NumberColumnRect(int number) {
  return {NumberBarX(number) - 6, kWorkArea.top, NumberBarX(number) + 6, kWorkArea.bottom};
}

std::string CountBarText(int number, int count, int draws) {
  return std::to_string(number) + ": drawn " + TimesText(count) + ", " +
         AgainstChanceText(count, draws);
}

}  // namespace lotto
