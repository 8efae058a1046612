// SPDX-License-Identifier: GPL-3.0-or-later
// The text of a player's wheel: the tickets of the forms it comes in, and the line of the first
// fault.
#include "analysis/wheel/wheel_file.h"

#include <gtest/gtest.h>

#include <vector>

namespace lotto::wheel {
namespace {

TEST(WheelFile, ReadsTheTicketsOfEveryForm) {
  struct Row {
    const char* name;
    const char* text;
    std::vector<Ticket> tickets;
  };
  const Row cases[] = {
      {"as the wheel command writes it",
       "ticket,n1,n2,n3,n4,n5,n6\n1,1,2,3,4,5,6\n2,7,8,9,10,11,12\n",
       {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}},
      {"six numbers a line, spaces",
       "1 2 3 4 5 6\n\n  40 41 42 43 44 45  \n",
       {{1, 2, 3, 4, 5, 6}, {40, 41, 42, 43, 44, 45}}},
      {"semicolons, quotes, a byte order mark, Windows line ends",
       "\xEF\xBB\xBF\"A\";\"B\";\"C\";\"D\";\"E\";\"F\"\r\n\"6\";\"5\";\"4\";\"3\";\"2\";\"1\"\r\n",
       {{6, 5, 4, 3, 2, 1}}},
      {"tabs, no line end at the end", "3\t13\t23\t33\t43\t49", {{3, 13, 23, 33, 43, 49}}},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    auto read = ReadTicketText(row.text);
    ASSERT_TRUE(std::holds_alternative<std::vector<Ticket>>(read))
        << TicketFileErrorText(std::get<TicketFileError>(read));
    EXPECT_EQ(std::get<std::vector<Ticket>>(read), row.tickets);
  }
}

TEST(WheelFile, StopsAtTheFirstFaultWithItsLine) {
  struct Row {
    const char* name;
    const char* text;
    const char* error;
  };
  const Row cases[] = {
      {"five numbers", "1,2,3,4,5,6\n1,2,3,4,5\n",
       "line 2: 5 numbers; a ticket is six numbers, with or without its ticket number before "
       "them"},
      {"eight numbers", "1,1,2,3,4,5,6,7\n",
       "line 1: 8 numbers; a ticket is six numbers, with or without its ticket number before "
       "them"},
      {"a word after the first line", "ticket,n1,n2,n3,n4,n5,n6\n1,1,2,3,4,5,6\n2,7,8,x,10,11,12\n",
       "line 3: \"x\" is not a whole number"},
      {"a number out of range", "\n1,2,3,4,5,50\n", "line 2: ticket number 50 is not from 1 to 49"},
      {"a repeated number", "1,2,3,4,5,5\n", "line 1: ticket number 5 is given twice"},
      {"a negative number", "1,2,3,4,5,-6\n", "line 1: \"-6\" is not a whole number"},
      {"a header alone", "n1,n2,n3,n4,n5,n6\n", "holds no tickets"},
      {"nothing", "", "holds no tickets"},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(row.name);
    auto read = ReadTicketText(row.text);
    ASSERT_TRUE(std::holds_alternative<TicketFileError>(read));
    EXPECT_EQ(TicketFileErrorText(std::get<TicketFileError>(read)), row.error);
  }
}

}  // namespace
}  // namespace lotto::wheel
