// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/draw_names.h"

#include "data/draw_calendar.h"

namespace lotto {

std::string OrdinalText(int number) {
  const int lastTwo = number % 100;
  const char* suffix = "th";
  if (lastTwo < 11 || lastTwo > 13) {
    switch (number % 10) {
      case 1:
        suffix = "st";
        break;
      case 2:
        suffix = "nd";
        break;
      case 3:
        suffix = "rd";
        break;
      default:
        break;
    }
  }
  return std::to_string(number) + suffix;
}

bool SharesItsDate(const DrawHistory& history, int index) {
  if (index < 0 || index >= history.TotalDraws()) return false;
  const std::int32_t day = history.DayOf(index);
  return (index > 0 && history.DayOf(index - 1) == day) ||
         (index + 1 < history.TotalDraws() && history.DayOf(index + 1) == day);
}

std::string DrawNameText(const DrawHistory& history, int index) {
  std::string text = DrawDateText(history.DateOf(index));
  if (SharesItsDate(history, index)) {
    text += " (" + OrdinalText(history.PlaceInDate(index) + 1) + " draw)";
  }
  return text;
}

std::string DrawSpanText(const DrawHistory& history, int first, int last) {
  if (first == last) return "the draw of " + DrawNameText(history, first);
  return "the " + std::to_string(last - first + 1) + " draws from " + DrawNameText(history, first) +
         " to " + DrawNameText(history, last);
}

}  // namespace lotto
