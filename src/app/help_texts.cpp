// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/help_texts.h"

#include <string>
#include <string_view>

#include "data/draw_calendar.h"

namespace lotto {
namespace {

// The two forms in which the help texts write the first draw's date: with the day as it is, and
// padded to two characters as the date screens write it.
constexpr std::string_view kBuiltinFirstDate = "Saturday November 5, 1983";
constexpr std::string_view kBuiltinFirstDatePadded = "Saturday November  5, 1983";

void ReplaceAll(std::string& text, std::string_view from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

DialogTemplate HelpForHistory(const DialogTemplate& dialog, const CivilDate& firstDate) {
  const DrawDate date = DrawDateOn(firstDate);
  const std::string plain = std::string(date.weekday) + " " + MonthDayYearText(firstDate);
  const std::string padded = DrawDateText(date, kDateSeparator);
  DialogTemplate result = dialog;
  for (DialogControl& control : result.controls) {
    ReplaceAll(control.text, kBuiltinFirstDatePadded, padded);
    ReplaceAll(control.text, kBuiltinFirstDate, plain);
  }
  return result;
}

}  // namespace lotto
