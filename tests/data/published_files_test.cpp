// SPDX-License-Identifier: GPL-3.0-or-later
// The reader on a file in each form that lotteries publish (rows written for these tests, under
// tests/data/fixtures/published), every field of every row; the encodings and line ends; the
// order of a date's draws; the names a header gives its columns; and what a caller that keeps
// the six numbers only is told.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "data/draw_file_reader.h"
#include "data/reader/header.h"

namespace lotto {
namespace {

namespace fs = std::filesystem;

DrawFileResult ReadFixture(const char* name) {
  std::ifstream in(fs::path(LOTTO_DATA_FIXTURES) / "published" / name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return ReadDrawStream(in);
}

DrawFile Read(const DrawFileResult& result) {
  if (const auto* error = std::get_if<DrawFileError>(&result)) {
    ADD_FAILURE() << DrawFileErrorText(*error);
    return {};
  }
  return std::get<DrawFile>(result);
}

struct Want {
  CivilDate date;
  int line;
  Draw numbers;
  int bonus = kNoBonus;
  int extra = kNoExtra;
  int drawOfDay = 0;
  int drawNumber = kNoDrawNumber;
  std::vector<DrawFilePrize> prizes = {};
};

void ExpectRows(const DrawFile& file, const std::vector<Want>& wanted) {
  ASSERT_EQ(file.rows.size(), wanted.size());
  for (std::size_t i = 0; i < wanted.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const Want& want = wanted[i];
    DrawFileRow row{static_cast<std::int32_t>(DayNumber(want.date)), want.line, want.numbers};
    row.bonus = static_cast<std::uint8_t>(want.bonus);
    row.extra = static_cast<std::int8_t>(want.extra);
    row.drawOfDay = static_cast<std::uint8_t>(want.drawOfDay);
    row.drawNumber = want.drawNumber;
    row.prizes = want.prizes;
    EXPECT_EQ(file.rows[i], row) << PlainDateText(file.rows[i].Date()) << " line "
                                 << file.rows[i].line;
  }
}

// Prize classes 1 to n: winners and payout in cents, -1 where the file gives none.
std::vector<DrawFilePrize> Classes(std::vector<std::pair<std::int32_t, std::int64_t>> given) {
  std::vector<DrawFilePrize> prizes;
  for (std::size_t i = 0; i < given.size(); ++i) {
    prizes.push_back({static_cast<std::uint8_t>(i + 1), given[i].first, given[i].second});
  }
  return prizes;
}

TEST(PublishedFiles, TheCanadianFileWithExtraDrawsByTheirSequenceNumbers) {
  const DrawFile file = Read(ReadFixture("canada-649.csv"));
  EXPECT_FALSE(file.newestFirst);
  EXPECT_EQ(file.encoding, TextEncoding::Utf8);
  EXPECT_EQ(file.mostDrawsADay, 3);
  EXPECT_EQ(file.leftOutColumns, std::vector<std::string>{"PRODUCT"});
  EXPECT_TRUE(file.Gives(DrawField::Sequence));
  ExpectRows(file, {
                       {{2014, 1, 1}, 2, {5, 18, 23, 31, 40, 46}, 12, kNoExtra, 0, 3100},
                       {{2014, 1, 4}, 3, {2, 9, 27, 34, 38, 44}, 20, kNoExtra, 0, 3101},
                       {{2014, 1, 4}, 4, {11, 16, 22, 29, 37, 48}, 3, kNoExtra, 1, 3101},
                       {{2014, 1, 4}, 5, {1, 6, 13, 25, 36, 41}, 30, kNoExtra, 2, 3101},
                       {{2014, 1, 8}, 6, {7, 14, 19, 26, 33, 45}, 39, kNoExtra, 0, 3102},
                   });
}

TEST(PublishedFiles, TheGermanFileInWindows1252WithItsPrizeClasses) {
  const DrawFile file = Read(ReadFixture("germany-6aus49.csv"));
  EXPECT_TRUE(file.newestFirst);
  EXPECT_EQ(file.separator, ';');
  EXPECT_EQ(file.encoding, TextEncoding::Windows1252);
  EXPECT_EQ(EncodingNote(file), "read as Windows-1252 text, since it is not UTF-8");
  EXPECT_EQ(file.leftOutColumns, (std::vector<std::string>{"Spiel 77", "Spieleinsätze"}));
  ExpectRows(file, {
                       {{2013, 5, 1},
                        4,
                        {3, 10, 21, 29, 35, 46},
                        17,
                        9,
                        0,
                        kNoDrawNumber,
                        Classes({{0, -1},
                                 {2, 120'533'080},
                                 {34, 6'011'820},
                                 {930, 221'150},
                                 {2004, 17'120},
                                 {49'770, 3'360},
                                 {39'118, 1'510},
                                 {801'552, 840},
                                 {-1, -1}})},
                       {{2013, 5, 4},
                        3,
                        {8, 12, 19, 27, 33, 48},
                        kNoBonus,
                        2,
                        0,
                        kNoDrawNumber,
                        Classes({{1, 981'503'160},
                                 {4, 70'221'400},
                                 {55, 973'010},
                                 {498, 391'100},
                                 {4122, 18'840},
                                 {58'331, 3'990},
                                 {80'921, 1'980},
                                 {1'310'447, 970},
                                 {1'002'815, 500}})},
                       {{2013, 5, 8},
                        2,
                        {4, 15, 22, 30, 37, 41},
                        kNoBonus,
                        7,
                        0,
                        kNoDrawNumber,
                        Classes({{0, -1},
                                 {3, 41'022'310},
                                 {41, 1'103'240},
                                 {612, 348'090},
                                 {3507, 20'130},
                                 {64'812, 4'270},
                                 {71'004, 2'110},
                                 {1'201'338, 1'020},
                                 {995'014, 500}})},
                   });
}

TEST(PublishedFiles, TheCzechFileWithTwoDrawsARow) {
  const DrawFile file = Read(ReadFixture("czech-sportka.csv"));
  EXPECT_TRUE(file.newestFirst);
  EXPECT_EQ(file.drawsARow, 2);
  EXPECT_EQ(file.mostDrawsADay, 2);
  EXPECT_EQ(file.leftOutColumns, (std::vector<std::string>{"rok", "tyden", "den"}));
  ExpectRows(file, {
                       {{2025, 3, 2}, 4, {5, 8, 21, 29, 34, 47}, 16, kNoExtra, 0},
                       {{2025, 3, 2}, 4, {10, 13, 24, 31, 40, 49}, 6, kNoExtra, 1},
                       {{2025, 3, 5}, 3, {2, 14, 25, 30, 39, 46}, 7, kNoExtra, 0},
                       {{2025, 3, 5}, 3, {1, 11, 18, 26, 37, 45}, 22, kNoExtra, 1},
                       {{2025, 3, 7}, 2, {6, 17, 23, 35, 41, 48}, 12, kNoExtra, 0},
                       {{2025, 3, 7}, 2, {3, 9, 20, 28, 33, 44}, 19, kNoExtra, 1},
                   });
}

TEST(PublishedFiles, TheBritishFileAndTheChangeOfItsGame) {
  const DrawFile file = Read(ReadFixture("uk-lotto.csv"));
  EXPECT_TRUE(file.newestFirst);
  EXPECT_EQ(file.leftOutColumns, (std::vector<std::string>{"Ball Set", "Machine", "Raffles"}));
  ExpectRows(file, {
                       {{2013, 6, 8}, 4, {1, 9, 22, 27, 33, 40}, 14, kNoExtra, 0, 1827},
                       {{2013, 6, 12}, 3, {3, 11, 17, 28, 36, 42}, 49, kNoExtra, 0, 1828},
                       {{2013, 6, 15}, 2, {6, 19, 24, 31, 38, 45}, 2, kNoExtra, 0, 1829},
                   });
  // Its game drew six of 59 from October 10, 2015: the rows from then are refused, with the
  // line from which the file's rows are six of 49 again.
  const DrawFileResult changed = ReadFixture("uk-lotto-59.csv");
  ASSERT_TRUE(std::holds_alternative<DrawFileError>(changed));
  EXPECT_EQ(DrawFileErrorText(std::get<DrawFileError>(changed)),
            "line 3: number 5 is 52; the numbers are 1 to 49; the file's game changed to one of "
            "more numbers: no row from line 4 on holds a number above 49, and those rows can be "
            "imported on their own");
}

// The program's own export with the draw's other fields, empty where a draw has none, and two
// draws of one date in their order.
TEST(PublishedFiles, TheExportsOwnColumns) {
  const DrawFile file =
      Read(ReadDrawText("index,date,n1,n2,n3,n4,n5,n6,bonus,extra,draw_number\n"
                        "0,\"Saturday March  1, 1997\",3,11,19,27,35,43,7,,1234\n"
                        "1,\"Wednesday March  5, 1997\",49,2,30,8,14,41,,5,1235\n"
                        "2,\"Wednesday March  5, 1997\",1,2,3,4,5,6,9,0,\n"));
  EXPECT_EQ(file.leftOutColumns, std::vector<std::string>{"index"});
  ExpectRows(file, {
                       {{1997, 3, 1}, 2, {3, 11, 19, 27, 35, 43}, 7, kNoExtra, 0, 1234},
                       {{1997, 3, 5}, 3, {49, 2, 30, 8, 14, 41}, kNoBonus, 5, 0, 1235},
                       {{1997, 3, 5}, 4, {1, 2, 3, 4, 5, 6}, 9, 0, 1},
                   });
}

// A date's draws come out in the order of the sequence column where there is one, else of the
// file, turned with the rest in a file listed newest first; the first and second draw of a row
// keep their order either way.
TEST(PublishedFiles, TheDrawsOfADateInTheirOrder) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::pair<int, int>> lineAndFirstNumber;  // oldest first
  };
  const std::string sequence = "Date,Sequence,N1,N2,N3,N4,N5,N6\n";
  const std::string plain = "Date,N1,N2,N3,N4,N5,N6\n";
  const std::string twoDraws =
      "Date;N1;N2;N3;N4;N5;N6;N1 Draw 2;N2 Draw 2;N3 Draw 2;N4 Draw 2;N5 Draw 2;N6 Draw 2\n";
  const Case cases[] = {
      {"by sequence, oldest first",
       sequence + "1997-03-01,0,1,12,13,14,15,16\n1997-03-05,2,3,12,13,14,15,16\n"
                  "1997-03-05,0,4,12,13,14,15,16\n1997-03-05,1,5,12,13,14,15,16\n",
       {{2, 1}, {4, 4}, {5, 5}, {3, 3}}},
      {"by sequence, newest first",
       sequence + "1997-03-05,0,4,12,13,14,15,16\n1997-03-05,2,3,12,13,14,15,16\n"
                  "1997-03-05,1,5,12,13,14,15,16\n1997-03-01,0,1,12,13,14,15,16\n",
       {{5, 1}, {2, 4}, {4, 5}, {3, 3}}},
      {"the file's order, oldest first",
       plain + "1997-03-01,1,12,13,14,15,16\n1997-03-05,3,12,13,14,15,16\n"
               "1997-03-05,4,12,13,14,15,16\n",
       {{2, 1}, {3, 3}, {4, 4}}},
      {"the file's order turned, newest first",
       plain + "1997-03-05,3,12,13,14,15,16\n1997-03-05,4,12,13,14,15,16\n"
               "1997-03-01,1,12,13,14,15,16\n",
       {{4, 1}, {3, 4}, {2, 3}}},
      {"two draws a row, newest first",
       twoDraws + "1997-03-05;3;12;13;14;15;16;4;12;13;14;15;16\n"
                  "1997-03-01;1;12;13;14;15;16;2;12;13;14;15;16\n",
       {{3, 1}, {3, 2}, {2, 3}, {2, 4}}},
      {"two draws a row, the second left empty",
       twoDraws +
           "1997-03-01;1;12;13;14;15;16;;;;;;\n1997-03-05;3;12;13;14;15;16;4;12;13;14;15;16\n",
       {{2, 1}, {3, 3}, {3, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DrawFile file = Read(ReadDrawText(c.text));
    ASSERT_EQ(file.rows.size(), c.lineAndFirstNumber.size());
    for (std::size_t i = 0; i < file.rows.size(); ++i) {
      const DrawFileRow row = file.rows[i];
      EXPECT_EQ(std::pair(static_cast<int>(row.line), static_cast<int>(row.numbers[0])),
                c.lineAndFirstNumber[i])
          << i;
      EXPECT_EQ(row.drawOfDay,
                i > 0 && file.rows[i - 1].day == row.day ? file.rows[i - 1].drawOfDay + 1 : 0)
          << i;
    }
  }
}

// A caller that keeps the date and the six numbers only names every other column as left out.
TEST(PublishedFiles, WhatACallerThatKeepsTheSixNumbersIsTold) {
  const DrawFile canada = Read(ReadFixture("canada-649.csv"));
  EXPECT_EQ(
      ColumnsNotKept(canada, {}),
      (std::vector<std::string>{"PRODUCT", "DRAW NUMBER", "SEQUENCE NUMBER", "BONUS NUMBER"}));
  const DrawField kept[] = {DrawField::Bonus, DrawField::DrawNumber};
  EXPECT_EQ(ColumnsNotKept(canada, kept), (std::vector<std::string>{"PRODUCT", "SEQUENCE NUMBER"}));
  EXPECT_EQ(EncodingNote(Read(ReadFixture("uk-lotto.csv"))), "");
}

}  // namespace
}  // namespace lotto
