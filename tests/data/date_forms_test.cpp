// SPDX-License-Identifier: GPL-3.0-or-later
// The date parser of the draw file reader on its own: every form it reads, what is no date at
// all (another kind of column), and a date form with a fault in it.
#include "data/reader/date_forms.h"

#include <gtest/gtest.h>

namespace lotto::reader {
namespace {

using Kind = DateReading::Kind;

TEST(DateForms, ReadsEachFormWithOrWithoutAWeekdayAndATime) {
  struct Case {
    const char* text;
    DateOrder order;
    CivilDate date;
    DateOrder slashOrder = DateOrder::Unknown;
  };
  const Case cases[] = {
      {"1997-03-01", DateOrder::Unknown, {1997, 3, 1}},
      {"1997-3-1", DateOrder::Unknown, {1997, 3, 1}},
      {"01.03.1997", DateOrder::Unknown, {1997, 3, 1}},
      {"1.3.1997.", DateOrder::Unknown, {1997, 3, 1}},
      {"March 1, 1997", DateOrder::Unknown, {1997, 3, 1}},
      {"mar 1 1997", DateOrder::Unknown, {1997, 3, 1}},
      {"Sept 9, 1997", DateOrder::Unknown, {1997, 9, 9}},
      {"1 March 1997", DateOrder::Unknown, {1997, 3, 1}},
      {"01-Mar-1997", DateOrder::Unknown, {1997, 3, 1}},
      {"Saturday, March 1, 1997", DateOrder::Unknown, {1997, 3, 1}},
      {"Sat March  1, 1997", DateOrder::Unknown, {1997, 3, 1}},
      {"  SATURDAY 01.03.1997  ", DateOrder::Unknown, {1997, 3, 1}},
      {"1997-03-01 00:00:00", DateOrder::Unknown, {1997, 3, 1}},
      {"1997-03-01T20:15", DateOrder::Unknown, {1997, 3, 1}},
      {"25/03/1997", DateOrder::Unknown, {1997, 3, 25}, DateOrder::DayFirst},
      {"03/25/1997", DateOrder::Unknown, {1997, 3, 25}, DateOrder::MonthFirst},
      {"03/03/1997", DateOrder::Unknown, {1997, 3, 3}},
      {"01/03/1997", DateOrder::DayFirst, {1997, 3, 1}, DateOrder::DayFirst},
      {"01-03-1997", DateOrder::MonthFirst, {1997, 1, 3}, DateOrder::MonthFirst},
      {"1901-01-01", DateOrder::Unknown, {1901, 1, 1}},
      {"Friday December 31, 9999", DateOrder::Unknown, {9999, 12, 31}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DateReading reading = ReadDate(c.text, c.order);
    ASSERT_EQ(reading.kind, Kind::Date) << reading.fault;
    EXPECT_EQ(reading.date, c.date);
    EXPECT_EQ(reading.slashOrder, c.slashOrder);
  }
}

TEST(DateForms, TextWithoutADateFormIsNoDate) {
  for (const char* text :
       {"", "  ", "7", "1234", "x", "Bonus", "1997-03", "March 1st, 1997", "Saturday", "1997/03/01",
        "01.03-1997", "$1,000,000", "3;11;19", ":12", "1997-03-01 x:00"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(ReadDate(text, DateOrder::DayFirst).kind, Kind::NotADate);
  }
}

TEST(DateForms, ADateFormWithAFaultSaysWhat) {
  struct Case {
    const char* text;
    DateOrder order;
    const char* fault;
    bool ambiguous = false;
  };
  const Case cases[] = {
      {"1997-02-29", DateOrder::Unknown, "\"1997-02-29\" is not a day of the calendar"},
      {"31.04.1997", DateOrder::Unknown, "\"31.04.1997\" is not a day of the calendar"},
      {"97-03-01", DateOrder::Unknown, "\"97-03-01\" has a two-digit year"},
      {"March 5, 97", DateOrder::Unknown, "\"March 5, 97\" has a two-digit year"},
      {"1900-12-31", DateOrder::Unknown, "outside the dates this program knows"},
      {"01.03.10000", DateOrder::Unknown, "outside the dates this program knows"},
      {"Sunday, March 1, 1997", DateOrder::Unknown, "March 1, 1997 was a Saturday, not a Sunday"},
      {"01/03/1997", DateOrder::Unknown,
       "\"01/03/1997\" may be March 1, 1997 or January 3, 1997; the order of day and month must "
       "be given",
       true},
      {"13/13/1997", DateOrder::Unknown, "is not a day of the calendar in either order"},
      {"03/25/1997", DateOrder::DayFirst,
       "\"03/25/1997\" is not a day when read as day/month/year"},
      {"25/03/97", DateOrder::Unknown, "two-digit year"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DateReading reading = ReadDate(c.text, c.order);
    ASSERT_EQ(reading.kind, Kind::Fault);
    EXPECT_NE(reading.fault.find(c.fault), std::string::npos) << reading.fault;
    EXPECT_EQ(reading.ambiguous, c.ambiguous);
  }
}

}  // namespace
}  // namespace lotto::reader
