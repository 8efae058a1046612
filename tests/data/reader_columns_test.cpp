// SPDX-License-Identifier: GPL-3.0-or-later
// The draw file reader's columns on their own: what each header name says (in any case and
// spacing, with or without accents), and the winners and payouts of a prize class as files
// write them.
#include <gtest/gtest.h>

#include "data/reader/amounts.h"
#include "data/reader/header.h"

namespace lotto::reader {
namespace {

TEST(ReaderColumns, HeaderNamesSayWhatTheirColumnHolds) {
  struct Case {
    const char* header;
    DrawField field;
    int number = 0;
    int draw = 0;
    int prizeClass = 0;
    bool date = false;
  };
  const Case cases[] = {
      {"Bonus", DrawField::Bonus},
      {"BONUS NUMBER", DrawField::Bonus},
      {"Bonus Ball", DrawField::Bonus},
      {"bonus_ball", DrawField::Bonus},
      {"Zusatzzahl", DrawField::Bonus},
      {"ZZ", DrawField::Bonus},
      {"dodatkové číslo", DrawField::Bonus},
      {"Dodatkove Cislo", DrawField::Bonus},
      {"Additional", DrawField::Bonus},
      {"bonus", DrawField::Bonus},
      {"Superzahl", DrawField::Extra},
      {"SZ", DrawField::Extra},
      {"extra", DrawField::Extra},
      {"Draw Number", DrawField::DrawNumber},
      {"DrawNumber", DrawField::DrawNumber},
      {"Draw Nr.", DrawField::DrawNumber},
      {"Nr", DrawField::DrawNumber},
      {"Ziehung", DrawField::DrawNumber},
      {"draw_number", DrawField::DrawNumber},
      {"SEQUENCE NUMBER", DrawField::Sequence},
      {"Sequence", DrawField::Sequence},
      {"Number Drawn 4", DrawField::None, 4},
      {"Ball 6", DrawField::None, 6},
      {"Zahl 2", DrawField::None, 2},
      {"3. číslo 1. tah", DrawField::None, 3, 1},
      {"3. číslo 2. tah", DrawField::None, 3, 2},
      {"dodatkové číslo 2. tah", DrawField::Bonus, 0, 2},
      {"N5 Draw 2", DrawField::None, 5, 2},
      {"N5 2nd draw", DrawField::None, 5, 2},
      {"Gewinner Kl. 3", DrawField::Winners, 0, 0, 3},
      {"Quote Kl. 3", DrawField::Payout, 0, 0, 3},
      {"Anzahl Klasse 12", DrawField::Winners, 0, 0, 12},
      {"Class 2 Payout", DrawField::Payout, 0, 0, 2},
      {"Gewinnklasse 9 Quote", DrawField::Payout, 0, 0, 9},
      {"Draw Date", DrawField::None, 0, 0, 0, true},
      {"datum", DrawField::None, 0, 0, 0, true},
      // Left out.
      {"Jackpot", DrawField::None},
      {"Jackpot Kl. 1", DrawField::None},
      {"Ball Set", DrawField::None},
      {"Spiel 77", DrawField::None},
      {"Number Drawn 7", DrawField::None},
      {"Draw 2", DrawField::None},
      {"Jackpot 2. tah", DrawField::None},
      {"rok", DrawField::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    const ColumnName name = ReadColumnName(c.header);
    EXPECT_EQ(name.field, c.field);
    EXPECT_EQ(name.number, c.number);
    if (c.number > 0 || c.field == DrawField::Bonus) {
      EXPECT_EQ(name.draw, c.draw);
    }
    EXPECT_EQ(name.prizeClass, c.prizeClass);
    EXPECT_EQ(name.date, c.date);
  }
}

TEST(ReaderColumns, WinnersAndPayoutsAsFilesWriteThem) {
  using Kind = Amount::Kind;
  struct Case {
    const char* text;
    Kind winnersKind;
    std::int64_t winners;
    Kind payoutKind;
    std::int64_t cents;
  };
  const Case cases[] = {
      {"", Kind::None, 0, Kind::None, 0},
      {" - ", Kind::None, 0, Kind::None, 0},
      {"unbesetzt", Kind::None, 0, Kind::None, 0},
      {"0", Kind::Value, 0, Kind::Value, 0},
      {"12", Kind::Value, 12, Kind::Value, 1200},
      {"1234567", Kind::Value, 1'234'567, Kind::Value, 123'456'700},
      {"1.234.567", Kind::Value, 1'234'567, Kind::Value, 123'456'700},
      {"1,234", Kind::Value, 1234, Kind::Value, 123'400},
      {"1 234", Kind::Value, 1234, Kind::Value, 123'400},
      {"1.234,56 \xE2\x82\xAC", Kind::Fault, 0, Kind::Value, 123'456},
      {"$1,234.56", Kind::Fault, 0, Kind::Value, 123'456},
      {"EUR 5,00", Kind::Fault, 0, Kind::Value, 500},
      {"5,-", Kind::Value, 5, Kind::Value, 500},
      {"0,5", Kind::Fault, 0, Kind::Value, 50},
      {"12.34", Kind::Fault, 0, Kind::Value, 1234},
      {"1.2", Kind::Fault, 0, Kind::Value, 120},
      {"1.2.3", Kind::Fault, 0, Kind::Fault, 0},
      {"12,34,56", Kind::Fault, 0, Kind::Fault, 0},
      {"1234.567", Kind::Fault, 0, Kind::Fault, 0},
      {"1,234.567", Kind::Fault, 0, Kind::Fault, 0},
      {"-5", Kind::Fault, 0, Kind::Fault, 0},
      {"5 x", Kind::Fault, 0, Kind::Fault, 0},
      {"99999999999999999999", Kind::Fault, 0, Kind::Fault, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Amount winners = ReadWinners(c.text);
    EXPECT_EQ(winners.kind, c.winnersKind);
    if (c.winnersKind == Kind::Value) {
      EXPECT_EQ(winners.value, c.winners);
    }
    const Amount payout = ReadPayout(c.text);
    EXPECT_EQ(payout.kind, c.payoutKind);
    if (c.payoutKind == Kind::Value) {
      EXPECT_EQ(payout.value, c.cents);
    }
  }
}

}  // namespace
}  // namespace lotto::reader
