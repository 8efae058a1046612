// The rows of a draw file as columns: a row's line worked out from its place, the rows turned
// oldest first, the columns handed over to the history made from them.
#include <algorithm>
#include <iterator>

#include "data/draw_file_reader.h"

namespace lotto {

DrawFileRow DrawFileRows::operator[](std::size_t index) const {
  const std::size_t place = reversed_ ? size() - 1 - index : index;
  return DrawFileRow{days_[index], LineAt(place), numbers_[index]};
}

std::int32_t DrawFileRows::LineAt(std::size_t place) const {
  const auto at = static_cast<std::int32_t>(place);
  // The last shift at or before the place; the first row's place, 0, always has one.
  const auto after = std::upper_bound(
      lineShifts_.begin(), lineShifts_.end(), at,
      [](std::int32_t wanted, const LineShift& shift) { return wanted < shift.firstPlace; });
  return at + std::prev(after)->offset;
}

void DrawFileRows::push_back(const DrawFileRow& row) {
  const auto place = static_cast<std::int32_t>(size());
  const std::int32_t offset = row.line - place;
  if (lineShifts_.empty() || lineShifts_.back().offset != offset) {
    lineShifts_.push_back(LineShift{place, offset});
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
