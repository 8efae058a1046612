// SPDX-License-Identifier: GPL-3.0-or-later
// A row's numbers, bonus numbers, extra digit, draw and sequence numbers and prize classes.
#include "data/reader/row_values.h"

#include <limits>

#include "data/reader/amounts.h"
#include "data/reader/text.h"

namespace lotto::reader {
namespace {

// The games of more numbers than 49 that a file of ours may meet draw up to 99.
constexpr int kHighestOtherGameNumber = 99;

std::string_view FieldAt(const Fields& fields, std::size_t column) {
  return column < fields.size() ? fields[column] : std::string_view();
}
std::string_view FieldAt(const Fields& fields, const std::optional<std::size_t>& column) {
  return column ? FieldAt(fields, *column) : std::string_view();
}

std::string OfDraw(int draw) { return draw == 1 ? "" : " of the second draw"; }

std::optional<ValueFault> ReadNumbers(const Fields& fields, const DrawColumns& columns, int draw,
                                      Draw& numbers) {
  for (std::size_t j = 0; j < kNumbersPerDraw; ++j) {
    const std::string_view text = FieldAt(fields, columns.numbers[j]);
    auto which = [&] { return "number " + std::to_string(j + 1) + OfDraw(draw); };
    const std::optional<int> number = WholeNumber(text);
    if (!number) return ValueFault{which() + " " + Quoted(text) + " is not a whole number"};
    if (*number < 1 || *number > kHighestNumber) {
      return ValueFault{which() + " is " + std::to_string(*number) + "; the numbers are 1 to 49",
                        *number > kHighestNumber && *number <= kHighestOtherGameNumber};
    }
    for (std::size_t k = 0; k < j; ++k) {
      if (numbers[k] == *number) {
        return ValueFault{"the number " + std::to_string(*number) + " appears twice" +
                          (draw == 1 ? "" : " in the second draw")};
      }
    }
    numbers[j] = static_cast<std::uint8_t>(*number);
  }
  return std::nullopt;
}

std::optional<ValueFault> ReadBonus(std::string_view text, int draw, DrawValues& values) {
  if (Trimmed(text).empty()) return std::nullopt;
  const std::string which = "the bonus number" + OfDraw(draw);
  const std::optional<int> bonus = WholeNumber(text);
  if (!bonus) return ValueFault{which + " " + Quoted(text) + " is not a whole number"};
  if (*bonus < 1 || *bonus > kHighestNumber) {
    return ValueFault{which + " is " + std::to_string(*bonus) + "; it is 1 to 49",
                      *bonus > kHighestNumber && *bonus <= kHighestOtherGameNumber};
  }
  if (DrawContains(values.numbers, *bonus)) {
    return ValueFault{which + " " + std::to_string(*bonus) + " is one of the six numbers"};
  }
  values.bonus = static_cast<std::uint8_t>(*bonus);
  return std::nullopt;
}

// A whole number that may be left empty; none when it is.
std::optional<ValueFault> ReadCount(std::string_view text, std::string_view what,
                                    std::int32_t& value) {
  if (Trimmed(text).empty()) return std::nullopt;
  const std::optional<int> number = WholeNumber(text);
  if (!number) return ValueFault{std::string(what) + " " + Quoted(text) + " is not a whole number"};
  value = *number;
  return std::nullopt;
}

std::optional<ValueFault> ReadExtra(std::string_view text, std::int8_t& extra) {
  std::int32_t digit = -1;  // none
  if (auto fault = ReadCount(text, "the extra digit", digit)) return fault;
  if (digit > 9) {
    return ValueFault{"the extra digit is " + std::to_string(digit) + "; it is one digit, 0 to 9"};
  }
  extra = static_cast<std::int8_t>(digit);
  return std::nullopt;
}

std::optional<ValueFault> ReadPrize(const Fields& fields, const PrizeColumns& columns,
                                    DrawFilePrize& prize) {
  const std::string which = "of class " + std::to_string(columns.prizeClass);
  prize = DrawFilePrize{columns.prizeClass, -1, -1};
  const std::string_view winnersText = FieldAt(fields, columns.winners);
  const Amount winners = ReadWinners(winnersText);
  if (winners.kind == Amount::Kind::Fault ||
      winners.value > std::numeric_limits<std::int32_t>::max()) {
    return ValueFault{"the winners " + which + " " + Quoted(winnersText) +
                      " are not a whole number"};
  }
  if (winners.kind == Amount::Kind::Value) prize.winners = static_cast<std::int32_t>(winners.value);
  const std::string_view payoutText = FieldAt(fields, columns.payout);
  const Amount payout = ReadPayout(payoutText);
  if (payout.kind == Amount::Kind::Fault) {
    return ValueFault{"the payout " + which + " " + Quoted(payoutText) + " is not an amount"};
  }
  if (payout.kind == Amount::Kind::Value) prize.payoutCents = payout.value;
  return std::nullopt;
}

// The second draw of a row is there when any of its numbers is.
bool HasDraw(const Fields& fields, const DrawColumns& columns) {
  for (const std::size_t column : columns.numbers) {
    if (column < fields.size() && !fields[column].empty()) return true;
  }
  return false;
}

std::optional<ValueFault> ReadDraws(const Fields& fields, const ColumnLayout& layout,
                                    RowValues& values) {
  values.drawCount = layout.drawsARow == 2 && HasDraw(fields, layout.draws[1]) ? 2 : 1;
  for (int d = 0; d < values.drawCount; ++d) {
    DrawValues& draw = values.draws[d];
    if (auto fault = ReadNumbers(fields, layout.draws[d], d + 1, draw.numbers)) return fault;
    if (!layout.draws[d].bonus) continue;
    if (auto fault = ReadBonus(FieldAt(fields, *layout.draws[d].bonus), d + 1, draw)) return fault;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ValueFault> ReadRowValues(const Fields& fields, const ColumnLayout& layout,
                                        RowValues& values) {
  if (auto fault = ReadDraws(fields, layout, values)) return fault;
  // Most files give the date and the numbers alone.
  if (!layout.extra && !layout.drawNumber && !layout.sequence && layout.prizes.empty()) {
    return std::nullopt;
  }
  if (auto fault = ReadExtra(FieldAt(fields, layout.extra), values.extra)) return fault;
  if (auto fault =
          ReadCount(FieldAt(fields, layout.drawNumber), "the draw number", values.drawNumber)) {
    return fault;
  }
  if (auto fault =
          ReadCount(FieldAt(fields, layout.sequence), "the sequence number", values.sequence)) {
    return fault;
  }
  values.prizeCount = static_cast<int>(layout.prizes.size());
  for (int i = 0; i < values.prizeCount; ++i) {
    if (auto fault = ReadPrize(fields, layout.prizes[i], values.prizes[i])) return fault;
  }
  return std::nullopt;
}

}  // namespace lotto::reader
