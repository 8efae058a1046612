// SPDX-License-Identifier: GPL-3.0-or-later
// The reader of published draw files: every form it reads, every fault with its line, the
// bounds on lines and files, reading in pieces, and a long run of random and mutated input.
#include "data/draw_file_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace lotto {
namespace {

constexpr Draw kFirst{3, 11, 19, 27, 35, 43};
constexpr Draw kSecond{49, 2, 30, 8, 14, 41};  // kept in the file's order

DrawFile Read(const std::string& text, DrawFileOptions options = {}) {
  DrawFileResult result = ReadDrawText(text, options);
  if (auto* error = std::get_if<DrawFileError>(&result)) {
    ADD_FAILURE() << DrawFileErrorText(*error);
    return {};
  }
  return std::get<DrawFile>(std::move(result));
}

DrawFileError Refused(const std::string& text, DrawFileOptions options = {}) {
  DrawFileResult result = ReadDrawText(text, options);
  if (std::holds_alternative<DrawFile>(result)) {
    ADD_FAILURE() << "the file was read";
    return {};
  }
  return std::get<DrawFileError>(result);
}

struct GoodFile {
  const char* name;
  std::string text;
  DrawFileOptions options;
  std::vector<std::string> leftOut;
  bool newestFirst = false;
};

// Two draws, March 1 and March 5, 1997, written as lotteries and spreadsheets write them.
std::vector<GoodFile> GoodFiles() {
  const DrawFileOptions dmy{DateOrder::DayFirst}, mdy{DateOrder::MonthFirst};
  return {
      {"ISO dates under a plain header",
       "date,n1,n2,n3,n4,n5,n6\n1997-03-01,3,11,19,27,35,43\n1997-03-05,49,2,30,8,14,41\n",
       {},
       {}},
      {"semicolons, day.month.year, a byte order mark, CRLF and a bonus column",
       "\xEF\xBB\xBF"
       "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Superzahl\r\n01.03.1997;3;11;19;27;35;43;7\r\n"
       "05.03.1997;49;2;30;8;14;41;0\r\n",
       {},
       {}},
      {"tabs, weekdays with a comma, other columns around the draw",
       "Draw Number\tDraw Date\tNumber Drawn 1\tNumber Drawn 2\tNumber Drawn 3\tNumber Drawn "
       "4\tNumber Drawn 5\tNumber Drawn 6\tBonus Number\tJackpot\n"
       "1234\tSaturday, March 1, 1997\t3\t11\t19\t27\t35\t43\t7\t$1,000,000\n"
       "1235\tWednesday, March 5, 1997\t49\t2\t30\t8\t14\t41\t9\t$2,000,000\n",
       {},
       {"Jackpot"}},
      {"the program's own export, quoted dates with the padded day",
       "index,date,n1,n2,n3,n4,n5,n6\n0,\"Saturday March  1, 1997\",3,11,19,27,35,43\n"
       "1,\"Wednesday March  5, 1997\",49,2,30,8,14,41\n",
       {},
       {"index"}},
      {"header names in any case and spacing, the numbers out of column order",
       "BALL 6 ; ball 5;Ball 4;Ball 3;Ball 2;Ball 1;DRAW DATE\n43;35;27;19;11;3;1 March 1997\n"
       "41;14;8;30;2;49;5 March 1997\n",
       {},
       {}},
      {"num1.. and day-Mon-year",
       "num1,num2,num3,num4,num5,num6,Date\n3,11,19,27,35,43,01-Mar-1997\n"
       "49,2,30,8,14,41,05-Mar-1997\n",
       {},
       {}},
      {"no header: the first date and the six whole numbers after it",
       "1234;01.03.1997;Sat;3;11;19;27;35;43;7\n1235;05.03.1997;Wed;49;2;30;8;14;41;9\n",
       {},
       {"column 1", "column 3", "column 10"}},
      {"slashes day first", "01/03/1997,3,11,19,27,35,43\n05/03/1997,49,2,30,8,14,41\n", dmy, {}},
      {"slashes month first", "03/01/1997,3,11,19,27,35,43\n03/05/1997,49,2,30,8,14,41\n", mdy, {}},
      {"newest first, a time of day, blank and empty rows",
       "\nDate,N1,N2,N3,N4,N5,N6\n1997-03-05 00:00:00,49,2,30,8,14,41\n\n,,,,,,\n"
       "1997-03-01T00:00,3,11,19,27,35,43\n\n",
       {},
       {},
       true},
      {"quoted numbers, blanks around the fields, no final line break",
       "\"Date\" , \"N1\",N2,N3,N4,N5,N6\n\"March 1, 1997\", \"3\" ,11,19,27,35,43\n"
       "  Mar 5 1997 ,49,2,30,8,14,41",
       {},
       {}},
  };
}

TEST(DrawFileReader, ReadsTheFormsOfPublishedFiles) {
  for (const GoodFile& good : GoodFiles()) {
    SCOPED_TRACE(good.name);
    const DrawFile file = Read(good.text, good.options);
    ASSERT_EQ(file.rows.size(), 2u);
    EXPECT_EQ(file.rows[0].Date(), (CivilDate{1997, 3, 1}));
    EXPECT_EQ(file.rows[1].Date(), (CivilDate{1997, 3, 5}));
    EXPECT_EQ(file.rows[0].numbers, kFirst);
    EXPECT_EQ(file.rows[1].numbers, kSecond);
    EXPECT_EQ(file.leftOutColumns, good.leftOut);
    EXPECT_EQ(file.newestFirst, good.newestFirst);
  }
  // Without an order, slashes are read where only one reading is a day.
  const DrawFile slashes = Read(
      "date,1,2,3,4,5,6\n25/03/1997,3,11,19,27,35,43\n13/4/1997,49,2,30,8,14,41\n"
      "26/4/1997,1,2,3,4,5,6\n");
  ASSERT_EQ(slashes.rows.size(), 3u);
  EXPECT_EQ(slashes.rows[1].Date(), (CivilDate{1997, 4, 13}));
}

TEST(DrawFileReader, ChoosesTheSeparatorThatSplitsTheFirstLine) {
  struct Case {
    const char* name;
    std::string text;
    char separator;
  };
  const Case cases[] = {
      {"commas inside the date do not outvote semicolons",
       "Saturday, March 1, 1997;3;11;19;27;35;43\n", ';'},
      {"commas", "1997-03-01,3,11,19,27,35,43\n", ','},
      {"quoted commas do not count", "\"1,2,3,4,5,6,7,8\"\t1997-03-01\t3\t11\t19\t27\t35\t43\n",
       '\t'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawFile file = Read(c.text);
    EXPECT_EQ(file.separator, c.separator);
    ASSERT_EQ(file.rows.size(), 1u);
    EXPECT_EQ(file.rows[0].numbers, kFirst);
  }
}

// ASCII text as UTF-16 or UTF-32, little-endian or big-endian, without a byte order mark.
std::string Wide(std::string_view ascii, int unitSize, bool littleEndian) {
  std::string bytes;
  for (const char c : ascii) {
    std::string unit(static_cast<std::size_t>(unitSize), '\0');
    unit[littleEndian ? 0 : unit.size() - 1] = c;
    bytes += unit;
  }
  return bytes;
}

struct BadFile {
  const char* name;
  std::string text;
  int line;
  const char* said;
  DrawFileOptions options = {};
};

// Different draws, all on March 1, 1997.
std::string DrawsOnADate(int count) {
  std::string text = "Date,N1,N2,N3,N4,N5,N6\n";
  for (int a = 5, b = 6, i = 0; i < count; ++i) {
    text += "1997-03-01,1,2,3,4," + std::to_string(a) + "," + std::to_string(b) + "\n";
    if (++b > kHighestNumber) b = ++a + 1;
  }
  return text;
}

std::vector<BadFile> BadFiles() {
  const std::string header = "Date,N1,N2,N3,N4,N5,N6\n";
  const std::string bonus = "Date,N1,N2,N3,N4,N5,N6,Bonus\n";
  const std::string prizes = "Date,N1,N2,N3,N4,N5,N6,Winners Class 1,Payout Class 1\n";
  const std::string good = "1997-03-01,3,11,19,27,35,43\n";
  return {
      {"an empty file", "", 1, "holds no draws"},
      {"UTF-16 with a lone surrogate",
       "\xFF\xFE" + Wide(header + "1997-03-01,", 2, true) + std::string("\x00\xDC", 2), 2,
       "UTF-16 little-endian text holds a character that is none"},
      {"UTF-16 that ends inside a character",
       "\xFE\xFF" + Wide(header + "1997", 2, false) + std::string(1, '\0'), 2,
       "the file ends inside a character of its UTF-16 big-endian text"},
      {"a header alone", header, 2, "no draws after its header"},
      {"no separator", "1997-03-01 3 11 19 27 35 43\n", 1, "no comma, semicolon or tab"},
      {"a header without a date column", "Day,N1,N2,N3,N4,N5,N6\n", 1,
       "header naming the date column"},
      {"a header without number 4", "Date,N1,N2,N3,N5,N6,N7\n", 1, "no column for number 4"},
      {"a header naming number 2 twice", "Date,N1,N2,N3,N4,N5,N6,Ball 2\n", 1,
       "columns 3 and 8 both name number 2"},
      {"too few numbers after the date", "1997-03-01,3,11,19,27,x,43\n", 1,
       "only 5 columns of whole numbers"},
      {"a short row", header + good + "1997-03-05,1,2,3\n", 3, "the line has 4 fields"},
      {"five numbers at the end", header + good + "1997-03-05,1,2,3,4,5,\n", 3,
       "number 6 \"\" is not a whole number"},
      {"a word for a number", header + "1997-03-01,3,11,nineteen,27,35,43\n", 2,
       "number 3 \"nineteen\" is not a whole number"},
      {"a number 0", header + "1997-03-01,0,11,19,27,35,43\n", 2, "number 1 is 0"},
      {"a number 50", header + good + "1997-03-05,3,11,19,27,35,50\n", 3,
       "number 6 is 50; the numbers are 1 to 49"},
      {"a repeated number", header + "1997-03-01,3,11,19,27,11,43\n", 2, "11 appears twice"},
      {"a date that is no date", header + good + "soon,3,11,19,27,35,43\n", 3,
       "\"soon\" is not a date"},
      {"a day that does not exist", header + "1997-02-29,3,11,19,27,35,43\n", 2,
       "\"1997-02-29\" is not a day of the calendar"},
      {"a two-digit year", header + good + "05.03.97,3,11,19,27,35,43\n", 3, "two-digit year"},
      {"a two-digit year in words", header + "\"March 5, 97\",3,11,19,27,35,43\n", 2,
       "two-digit year"},
      {"a year before 1901", header + "1900-12-31,3,11,19,27,35,43\n", 2,
       "outside the dates this program knows"},
      {"a wrong weekday", header + "\"Sunday, March 1, 1997\",3,11,19,27,35,43\n", 2,
       "March 1, 1997 was a Saturday, not a Sunday"},
      {"slashes read both ways", header + "01/03/1997,3,11,19,27,35,43\n", 2,
       "may be March 1, 1997 or January 3, 1997"},
      {"slashes that disagree",
       header + "25/03/1997,3,11,19,27,35,43\n03/26/1997,3,11,19,27,35,43\n", 3,
       "is a day only as month/day/year, while line 2 is one only as day/month/year"},
      {"slashes not a day in the given order",
       header + "03/25/1997,3,11,19,27,35,43\n",
       2,
       "not a day when read as day/month/year",
       {DateOrder::DayFirst}},
      {"the same draw twice on a date", header + good + "1997-03-01,43,35,27,19,11,3\n", 3,
       "the draw of March 1, 1997 is the one of line 2 again, 43 35 27 19 11 3; most likely a row "
       "given twice"},
      {"the same draw twice across skipped lines and another draw",
       header + "\n" + good + "\n1997-03-01,1,2,3,4,5,6\n,,,,,,\n" + good, 7,
       "is the one of line 3 again"},
      {"dates out of order", header + good + "1997-03-05,1,2,3,4,5,6\n1997-03-04,1,2,3,4,5,6\n", 4,
       "March 4, 1997 is before March 5, 1997 of line 3; the rows must run oldest first"},
      {"newest first, then out of order",
       header + "1997-03-05,1,2,3,4,5,6\n" + good + "1997-03-08,1,2,3,4,5,6\n", 4,
       "the rows must run newest first"},
      {"an unclosed quote", header + "\"1997-03-01,3,11,19,27,35,43\n", 2, "not closed"},
      {"text after a closing quote", header + "\"1997-03-01\"x,3,11,19,27,35,43\n", 2,
       "text follows the closing quote of field 1"},
      {"a line longer than 4 KiB", header + good + std::string(4097, ' ') + "\n", 3,
       "longer than 4096 bytes"},
      {"a line of 33 fields", header + good + std::string(32, ',') + "\n", 3,
       "more than 32 fields"},
      {"a NUL byte in the date", header + "1997-03-01" + '\0' + ",3,11,19,27,35,43\n", 2,
       "\"1997-03-01\\x00\" is not a date"},
      {"a bonus among the six",
       bonus + "1997-03-01,3,11,19,27,35,43,7\n1997-03-05,3,11,19,27,35,44,11\n", 3,
       "the bonus number 11 is one of the six numbers"},
      {"a bonus of 50", bonus + "1997-03-01,3,11,19,27,35,43,50\n", 2,
       "the bonus number is 50; it is 1 to 49"},
      {"a bonus of 0", bonus + "1997-03-01,3,11,19,27,35,43,0\n", 2,
       "the bonus number is 0; it is 1 to 49"},
      {"an extra digit of 10",
       "Datum;Z1;Z2;Z3;Z4;Z5;Z6;Superzahl\n01.03.1997;3;11;19;27;35;43;10\n", 2,
       "the extra digit is 10; it is one digit, 0 to 9"},
      {"a number above 49 after rows listed oldest first",
       header + good + "1997-03-05,3,11,19,27,35,52\n1997-03-08,3,11,19,27,35,53\n", 3,
       "number 6 is 52; the numbers are 1 to 49; the file's game changed to one of more numbers "
       "by this line: no row before it holds a number above 49"},
      {"a bonus above 49 in a file listed newest first",
       bonus + "1997-03-12,1,2,3,4,5,6,7\n1997-03-08,1,2,3,4,5,6,55\n1997-03-05,1,2,3,4,5,7,8\n"
               "1997-03-01,1,2,3,4,5,8,9\n",
       3,
       "the bonus number is 55; it is 1 to 49; the file's game changed to one of more numbers: no "
       "row from line 4 on holds a number above 49"},
      {"a game of more numbers throughout",
       header + "1997-03-01,1,2,3,4,5,52\n1997-03-05,1,2,3,4,5,6\n1997-03-08,1,2,3,4,5,53\n", 2,
       "number 6 is 52; the numbers are 1 to 49; the file's game draws from more than 49 numbers"},
      {"a fault of the text after a number above 49",
       header + "1997-03-01,1,2,3,4,5,52\n\"1997-03-05,1,2,3,4,5,6\n" + std::string(5000, ' '), 2,
       "the file's game draws from more than 49 numbers"},
      {"a sequence number twice on a date",
       "Draw Date,Sequence,N1,N2,N3,N4,N5,N6\n1997-03-01,0,1,2,3,4,5,6\n"
       "1997-03-01,1,1,2,3,4,5,7\n1997-03-01,1,1,2,3,4,5,8\n",
       4, "the sequence number 1 of March 1, 1997 is the one of line 3 too"},
      {"a row's second draw the same as its first",
       "Date;N1;N2;N3;N4;N5;N6;N1 Draw 2;N2 Draw 2;N3 Draw 2;N4 Draw 2;N5 Draw 2;N6 Draw 2\n"
       "1997-03-01;1;2;3;4;5;6;6;5;4;3;2;1\n",
       2, "the row's two draws are the same, 6 5 4 3 2 1"},
      {"a second draw without number 4",
       "Date;N1;N2;N3;N4;N5;N6;N1 Draw 2;N2 Draw 2;N3 Draw 2;N5 Draw 2;N6 Draw 2\n", 1,
       "the header names no column for number 4 of the second draw"},
      {"a payout that is no amount", prizes + "1997-03-01,1,2,3,4,5,6,2,1.2.3\n", 2,
       "the payout of class 1 \"1.2.3\" is not an amount"},
      {"winners that are no whole number", prizes + "1997-03-01,1,2,3,4,5,6,1.5,100\n", 2,
       "the winners of class 1 \"1.5\" are not a whole number"},
      {"a draw number that is no number",
       "Draw Number,Date,N1,N2,N3,N4,N5,N6\nx12,1997-03-01,1,2,3,4,5,6\n", 2,
       "the draw number \"x12\" is not a whole number"},
      {"more than 255 draws on a date", DrawsOnADate(256), 257,
       "the date March 1, 1997 has more than 255 draws"},
  };
}

TEST(DrawFileReader, EveryFaultNamesItsLine) {
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.name);
    const DrawFileError error = Refused(bad.text, bad.options);
    EXPECT_EQ(error.line, bad.line) << error.message;
    EXPECT_NE(error.message.find(bad.said), std::string::npos) << error.message;
    EXPECT_EQ(error.message.find('\n'), std::string::npos);
    EXPECT_EQ(DrawFileErrorText(error).rfind("line " + std::to_string(bad.line) + ": ", 0), 0u);
  }
  EXPECT_TRUE(Refused("Date,1,2,3,4,5,6\n01/03/1997,3,11,19,27,35,43\n").needsDateOrder);
  EXPECT_FALSE(Refused("Date,1,2,3,4,5,6\n01.03.97,3,11,19,27,35,43\n").needsDateOrder);
}

// n weekly draws from a day, newest first when asked.
std::string WeeklyDraws(CivilDate first, int count, bool newestFirst = false) {
  std::vector<std::string> rows;
  for (int i = 0; i < count; ++i) {
    const CivilDate date = AddDays(first, 7 * i);
    char line[64];
    std::snprintf(line, sizeof line, "%04d-%02d-%02d,%d,%d,%d,%d,%d,%d\n", date.year, date.month,
                  date.day, 1 + i % 44, 2 + i % 44, 3 + i % 44, 4 + i % 44, 5 + i % 44, 49);
    rows.emplace_back(line);
  }
  if (newestFirst) std::reverse(rows.begin(), rows.end());
  std::string text = "Date,N1,N2,N3,N4,N5,N6\n";
  for (const std::string& row : rows) text += row;
  return text;
}

TEST(DrawFileReader, HistoriesFromTheFiftiesToFourHundredYearsAheadAndNewestFirst) {
  struct Case {
    const char* name;
    CivilDate first;
    int count;
    bool newestFirst;
    CivilDate last;
  };
  const Case cases[] = {
      {"from 1955", {1955, 10, 1}, 3500, false, AddDays({1955, 10, 1}, 7 * 3499)},
      {"to 2399", AddDays({2399, 12, 25}, -7 * 299), 300, false, {2399, 12, 25}},
      {"newest first", {1983, 11, 5}, 300, true, AddDays({1983, 11, 5}, 7 * 299)},
      {"the first and the last day known", {1901, 1, 1}, 1, false, {1901, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawFile file = Read(WeeklyDraws(c.first, c.count, c.newestFirst));
    ASSERT_EQ(file.rows.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(file.newestFirst, c.newestFirst);
    EXPECT_EQ(file.rows.front().Date(), c.first);
    EXPECT_EQ(file.rows.back().Date(), c.last);
    EXPECT_EQ(file.rows.front().numbers, (Draw{1, 2, 3, 4, 5, 49}));
    // The line numbers stay the file's, also once the rows are turned oldest first.
    EXPECT_EQ(file.rows.front().line, c.newestFirst ? c.count + 1 : 2);
    EXPECT_EQ(file.rows.back().line, c.newestFirst ? 2 : c.count + 1);
  }
  const DrawFile last = Read("\"Friday December 31, 9999\",1,2,3,4,5,6\n");
  ASSERT_EQ(last.rows.size(), 1u);
  EXPECT_EQ(last.rows[0].Date(), kLatestDate);
}

// A row's line is not kept with it but worked out from the lines skipped before it: a header,
// blank and empty rows anywhere, and the rows turned oldest first, still give each row its own.
TEST(DrawFileReader, EveryRowKeepsItsLineAcrossSkippedLinesAndNewestFirst) {
  const Draw march1{1, 2, 3, 4, 5, 6}, march5{7, 8, 9, 10, 11, 12}, march8{13, 14, 15, 16, 17, 18},
      march12{19, 20, 21, 22, 23, 24};
  auto row = [](CivilDate date, int line, const Draw& numbers) {
    return DrawFileRow{static_cast<std::int32_t>(DayNumber(date)), line, numbers};
  };
  struct Case {
    const char* name;
    std::string text;
    std::vector<DrawFileRow> rows;  // oldest first
  };
  const Case cases[] = {
      {"oldest first",
       "\nDate,N1,N2,N3,N4,N5,N6\n1997-03-01,1,2,3,4,5,6\n\n\n1997-03-05,7,8,9,10,11,12\n"
       "1997-03-08,13,14,15,16,17,18\n,,,,,,\n1997-03-12,19,20,21,22,23,24\n\n",
       {row({1997, 3, 1}, 3, march1), row({1997, 3, 5}, 6, march5), row({1997, 3, 8}, 7, march8),
        row({1997, 3, 12}, 9, march12)}},
      {"newest first",
       "Date,N1,N2,N3,N4,N5,N6\n\n1997-03-12,19,20,21,22,23,24\n1997-03-08,13,14,15,16,17,18\n"
       "\n,,,,,,\n\n1997-03-05,7,8,9,10,11,12\n\n1997-03-01,1,2,3,4,5,6\n",
       {row({1997, 3, 1}, 10, march1), row({1997, 3, 5}, 8, march5), row({1997, 3, 8}, 4, march8),
        row({1997, 3, 12}, 3, march12)}},
      {"newest first without a header or a skipped line",
       "1997-03-12,19,20,21,22,23,24\n1997-03-08,13,14,15,16,17,18\n1997-03-05,7,8,9,10,11,12\n",
       {row({1997, 3, 5}, 3, march5), row({1997, 3, 8}, 2, march8),
        row({1997, 3, 12}, 1, march12)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawFile file = Read(c.text);
    ASSERT_EQ(file.rows.size(), c.rows.size());
    for (std::size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(file.rows[i], c.rows[i]) << i;
    EXPECT_EQ(file.rows.front(), c.rows.front());
    EXPECT_EQ(file.rows.back(), c.rows.back());
  }
}

// The history made from the rows takes their numbers over without a copy: it must be the one
// made draw by draw from the same rows, dates, numbers and ring alike, in either order of the
// file, and the rows are gone afterwards.
TEST(DrawFileReader, TheHistoryOfAFileIsItsRowsDrawByDraw) {
  for (const bool newestFirst : {false, true}) {
    SCOPED_TRACE(newestFirst ? "newest first" : "oldest first");
    DrawFile file = Read(WeeklyDraws({1990, 1, 6}, 300, newestFirst));
    std::vector<DatedDraw> rows;
    for (std::size_t i = 0; i < file.rows.size(); ++i) rows.push_back(file.rows[i].Dated());
    const DrawHistory expected = DrawHistory::FromDatedDraws(rows);
    const DrawHistory history = TakeHistory(file);
    EXPECT_TRUE(file.rows.empty());
    EXPECT_EQ(history.InvariantViolation(), "");
    ASSERT_EQ(history.TotalDraws(), 300);
    EXPECT_EQ(history.Archive(), expected.Archive());
    EXPECT_EQ(history.RingPosition(), expected.RingPosition());
    EXPECT_EQ(history.RingCycles(), expected.RingCycles());
    for (int r = 1; r <= kRingSize; ++r) EXPECT_EQ(history.RingRow(r), expected.RingRow(r)) << r;
    for (int i = 0; i < 300; ++i) EXPECT_EQ(history.DateOf(i), AddDays({1990, 1, 6}, 7 * i)) << i;
    EXPECT_EQ(history.NextDrawDate(), expected.NextDrawDate());
  }
}

TEST(DrawFileReader, ANewHistoryNeedsTwoYearsOfDraws) {
  const DrawFile short_ = Read(WeeklyDraws({1990, 1, 6}, 207));
  const auto error = CheckNewHistorySize(short_);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(DrawFileErrorText(*error),
            "the file holds 207 draws; a new history needs at least 208, the two years of draws "
            "that the recent periods are counted in");
  EXPECT_FALSE(CheckNewHistorySize(Read(WeeklyDraws({1990, 1, 6}, 208))).has_value());
}

TEST(DrawFileReader, AFileLargerThan64MegabytesIsRefusedBeforeItIsRead) {
  DrawFileReader reader;
  // A mebibyte of blank lines of a kibibyte each: few lines, so that the test stays quick.
  std::string line(1023, ' ');
  line += '\n';
  std::string block;
  for (int i = 0; i < 1024; ++i) block += line;
  bool accepted = true;
  for (int i = 0; i <= 64 && accepted; ++i) accepted = reader.Feed(block);
  EXPECT_FALSE(accepted);
  const DrawFileResult result = reader.Finish();
  ASSERT_TRUE(std::holds_alternative<DrawFileError>(result));
  EXPECT_EQ(std::get<DrawFileError>(result).line, 0);
  EXPECT_NE(std::get<DrawFileError>(result).message.find("larger than 64 MB"), std::string::npos);
}

// Any cut of the bytes gives what the whole text gives: a line, a byte order mark or a CRLF
// split between two pieces is still one.
DrawFileResult ReadInPieces(const std::string& text, std::mt19937& random) {
  DrawFileReader reader;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t size = std::uniform_int_distribution<std::size_t>(1, 9)(random);
    if (!reader.Feed(std::string_view(text).substr(at, size))) break;
    at += size;
  }
  return reader.Finish();
}

void ExpectSameResult(const DrawFileResult& a, const DrawFileResult& b) {
  ASSERT_EQ(a.index(), b.index());
  if (const auto* error = std::get_if<DrawFileError>(&a)) {
    EXPECT_EQ(DrawFileErrorText(*error), DrawFileErrorText(std::get<DrawFileError>(b)));
    return;
  }
  const auto& x = std::get<DrawFile>(a).rows;
  const auto& y = std::get<DrawFile>(b).rows;
  ASSERT_EQ(x.size(), y.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    EXPECT_EQ(x[i].Date(), y[i].Date());
    EXPECT_EQ(x[i].line, y[i].line);
    EXPECT_EQ(x[i].numbers, y[i].numbers);
  }
}

TEST(DrawFileReader, ReadsTheSameInPiecesAsWhole) {
  std::mt19937 random(17);
  for (const GoodFile& good : GoodFiles()) {
    if (good.options.dateOrder != DateOrder::Unknown) continue;
    SCOPED_TRACE(good.name);
    ExpectSameResult(ReadInPieces(good.text, random), ReadDrawText(good.text));
  }
  for (const BadFile& bad : BadFiles()) {
    if (bad.options.dateOrder != DateOrder::Unknown) continue;
    SCOPED_TRACE(bad.name);
    ExpectSameResult(ReadInPieces(bad.text, random), ReadDrawText(bad.text));
  }
  std::istringstream stream(GoodFiles()[1].text);
  ExpectSameResult(ReadDrawStream(stream), ReadDrawText(GoodFiles()[1].text));
}

// Random bytes and mutations of a good file: no crash, every refusal one line with a line in
// the file, every acceptance six different numbers 1 to 49 a draw in rising dates, the draws
// of one date different.
TEST(DrawFileReader, SurvivesRandomAndMutatedInput) {
  std::mt19937 random(649);
  std::string good =
      "\xEF\xBB\xBF"
      "Draw;Datum;Z1;Z2;Z3;Z4;Z5;Z6;Bonus\r\n";
  for (int i = 0; i < 12; ++i) {
    const CivilDate date = AddDays({1997, 3, 1}, 3 * i + (i % 2));
    good += std::to_string(900 + i) + ";\"" + std::to_string(date.day) + "." +
            std::to_string(date.month) + "." + std::to_string(date.year) + "\";" +
            std::to_string(1 + i) + ";" + std::to_string(13 + i) + ";" + std::to_string(25 + i) +
            ";" + std::to_string(30 + i) + ";" + std::to_string(37 + i) + ";8;9\r\n";
  }
  const std::string alphabet = "0123456789,;\t\"\n\r .-/:xSaturdayMarch\xEF\xBB\xBF";
  auto pick = [&](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size)(random);
  };
  int accepted = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    if (round % 5 == 0) {
      text.resize(pick(300));
      for (char& c : text) c = static_cast<char>(pick(255));
    } else {
      text = good;
      for (int edits = 1 + static_cast<int>(pick(3)); edits > 0 && !text.empty(); --edits) {
        const std::size_t at = pick(text.size() - 1);
        switch (pick(4)) {
          case 0:
            text[at] = alphabet[pick(alphabet.size() - 1)];
            break;
          case 1:
            text.erase(at, pick(12));
            break;
          case 2:
            text.insert(at, 1, alphabet[pick(alphabet.size() - 1)]);
            break;
          case 3:
            text.insert(at, text.substr(pick(text.size() - 1), pick(60)));
            break;
          default:
            text.resize(at);
            break;
        }
      }
    }
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const DrawFileResult result = ReadDrawText(text);
    if (round % 50 == 0) ExpectSameResult(ReadInPieces(text, random), result);
    if (const auto* error = std::get_if<DrawFileError>(&result)) {
      ASSERT_GE(error->line, 1) << text;
      ASSERT_LE(error->line, lines + 1) << text;
      ASSERT_FALSE(error->message.empty());
      ASSERT_EQ(error->message.find('\n'), std::string::npos) << error->message;
      continue;
    }
    ++accepted;
    const DrawFile& file = std::get<DrawFile>(result);
    ASSERT_FALSE(file.rows.empty());
    for (std::size_t i = 0; i < file.rows.size(); ++i) {
      ASSERT_TRUE(IsValidDraw(file.rows[i].numbers));
      ASSERT_TRUE(IsValidDate(file.rows[i].Date()));
      if (i > 0) {
        // A date's draws are apart.
        ASSERT_LE(file.rows[i - 1].Date(), file.rows[i].Date());
        if (file.rows[i - 1].day == file.rows[i].day) {
          Draw a = file.rows[i - 1].numbers, b = file.rows[i].numbers;
          std::sort(a.begin(), a.end());
          std::sort(b.begin(), b.end());
          ASSERT_NE(a, b);
        }
      }
    }
  }
  // Some mutations keep the file good (a changed bonus, a copy of a row's end).
  EXPECT_GT(accepted, 0);
}

}  // namespace
}  // namespace lotto
