// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of a draw file as columns: a row's line worked out from its place, the columns of the
// other fields made when a row first needs them, the rows turned oldest first, the columns
// handed over to the history made from them.
#include "data/reader/file_rows.h"

#include <algorithm>
#include <iterator>

namespace lotto {
namespace {

// The value at a place of a column that may not exist yet.
template <typename T>
T ValueAt(const std::vector<T>& column, std::size_t place, T none) {
  return column.empty() ? none : column[place];
}

// The value of the row at place (the column's size) added; the column is made, with the value
// of none for the rows before, when the first row has another value.
template <typename T>
void Add(std::vector<T>& column, std::size_t place, T value, T none) {
  if (column.empty() && value == none) return;
  if (column.empty()) column.assign(place, none);
  column.push_back(value);
}

}  // namespace

bool operator==(const DrawFileRow& a, const DrawFileRow& b) {
  return a.day == b.day && a.line == b.line && a.numbers == b.numbers && a.bonus == b.bonus &&
         a.extra == b.extra && a.drawOfDay == b.drawOfDay && a.drawNumber == b.drawNumber &&
         std::equal(a.prizes.begin(), a.prizes.end(), b.prizes.begin(), b.prizes.end());
}

DrawFileRow DrawFileRows::operator[](std::size_t index) const {
  const std::size_t place = reversed_ ? size() - 1 - index : index;
  DrawFileRow row{days_[index], LineAt(place), numbers_[index]};
  row.bonus = ValueAt(bonuses_, place, kNoBonus);
  row.extra = ValueAt(extras_, place, kNoExtra);
  row.drawOfDay = ValueAt(drawsOfDay_, place, std::uint8_t{0});
  row.drawNumber = ValueAt(drawNumbers_, place, kNoDrawNumber);
  row.prizes = PrizesAt(place);
  return row;
}

std::int32_t DrawFileRows::LineAt(std::size_t place) const {
  const auto at = static_cast<std::int32_t>(place);
  // The last shift at or before the place; the first row's place, 0, always has one.
  const auto after = std::upper_bound(
      lineShifts_.begin(), lineShifts_.end(), at,
      [](std::int32_t wanted, const LineShift& shift) { return wanted < shift.firstPlace; });
  return at + std::prev(after)->offset;
}

std::span<const DrawFilePrize> DrawFileRows::PrizesAt(std::size_t place) const {
  if (prizeEnds_.empty()) return {};
  const std::uint32_t begin = place == 0 ? 0 : prizeEnds_[place - 1];
  return std::span<const DrawFilePrize>(prizes_).subspan(begin, prizeEnds_[place] - begin);
}

void DrawFileRows::push_back(const DrawFileRow& row) {
  const std::size_t place = size();
  const std::int32_t offset = row.line - static_cast<std::int32_t>(place);
  if (lineShifts_.empty() || lineShifts_.back().offset != offset) {
    lineShifts_.push_back(LineShift{static_cast<std::int32_t>(place), offset});
  }
  Add(bonuses_, place, row.bonus, kNoBonus);
  Add(extras_, place, row.extra, kNoExtra);
  Add(drawsOfDay_, place, row.drawOfDay, std::uint8_t{0});
  Add(drawNumbers_, place, row.drawNumber, kNoDrawNumber);
  if (!row.prizes.empty() || !prizeEnds_.empty()) {
    prizes_.insert(prizes_.end(), row.prizes.begin(), row.prizes.end());
    Add(prizeEnds_, place, static_cast<std::uint32_t>(prizes_.size()), std::uint32_t{0});
  }
  numbers_.push_back(row.numbers);
  days_.push_back(row.day);
}

void DrawFileRows::Reverse() {
  std::reverse(numbers_.begin(), numbers_.end());
  std::reverse(days_.begin(), days_.end());
  reversed_ = !reversed_;
}

DrawFileRows::Columns DrawFileRows::TakeColumns() {
  Columns columns{std::move(numbers_), std::move(days_)};
  *this = DrawFileRows();
  return columns;
}

bool operator==(const DrawFileRows& a, const DrawFileRows& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

}  // namespace lotto
