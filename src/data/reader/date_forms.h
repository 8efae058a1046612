// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The date forms of draw files, a parser of its own: 1997-03-01, 01.03.1997 (a final dot
// allowed), "March 1, 1997", "Mar 1 1997", "1 March 1997" and "01-Mar-1997", each with or
// without a weekday in front (checked against the date when given) and a time of day after it,
// and 01/03/1997 or 01-03-1997 in the order of day and month that the caller gives, or, when none
// is given, in the only order that makes a real day. Month and weekday names are English, in
// full or by their first three letters, in any case.

#include <string>
#include <string_view>

#include "data/civil_date.h"
#include "data/draw_file_reader.h"

namespace lotto::reader {

// How the forms are named in a message about a field that is no date.
inline constexpr const char* kDateForms =
    "dates are read as 1997-03-01, 01.03.1997 or March 1, 1997";

struct DateReading {
  enum class Kind {
    NotADate,  // no date form at all: another kind of column
    Date,
    Fault,  // a date form with something wrong in it
  } kind = Kind::NotADate;
  CivilDate date;
  std::string fault;
  DateOrder slashOrder = DateOrder::Unknown;  // the order a slash date was read in
  bool ambiguous = false;                     // a slash date that is a day in both orders
};

// A date field, blanks around it allowed.
DateReading ReadDate(std::string_view text, DateOrder order);

// "day/month/year", "month/day/year" or "either order".
std::string_view OrderName(DateOrder order);

}  // namespace lotto::reader
