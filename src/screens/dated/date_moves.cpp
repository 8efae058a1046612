// SPDX-License-Identifier: GPL-3.0-or-later
#include "screens/dated/date_moves.h"

#include "app/command_ids.h"

namespace lotto {
namespace {

constexpr int kCalendarLeft = 20;
constexpr int kCalendarRight = 300;
constexpr int kFirstDayRowTop = 86;
constexpr int kCalendarBottom = 302;
constexpr int kCellWidth = 40;
constexpr int kCellHeight = 36;
constexpr int kDaysInWeek = 7;

struct DayOfDraw {
  const DrawHistory& history;
  std::int64_t operator()(int index) const { return DayNumber(history.DateOf(index)); }
};

}  // namespace

std::optional<int> CalendarDayAt(int x, int y, int firstWeekday, int days) {
  if (x < kCalendarLeft || x >= kCalendarRight || y < kFirstDayRowTop || y >= kCalendarBottom) {
    return std::nullopt;
  }
  const int column = (x - kCalendarLeft) / kCellWidth + 1;
  const int row = (y - kFirstDayRowTop) / kCellHeight + 1;
  const int day = kDaysInWeek * row + column - firstWeekday - 6;
  if (day < 1 || day > days) return std::nullopt;
  return day;
}

DateSelection SelectionForDay(DateVariant variant, const DrawHistory& history,
                              const CivilDate& day) {
  const int total = history.TotalDraws();
  const IndexRange range = DrawRangeOf(variant, total);
  return SelectionOfDraw(variant, DrawForDay(DayOfDraw{history}, range, DayNumber(day)), total);
}

int DateCommandOfKey(Key key) {
  switch (key) {
    case Key::Left:
      return id_OneDrawBack;
    case Key::Right:
      return id_OneDrawAhead;
    case Key::End:
      return id_LastDraw;
    case Key::Return:
      return id_DateAction;
    case Key::Up:
    case Key::Down:
    case Key::PageUp:
    case Key::PageDown:
    case Key::Home:
    case Key::Space:
    case Key::Digit:
      return 0;
  }
  return 0;
}

std::optional<DateSelection> SelectionAfterKey(DateVariant variant, Key key, DateSelection current,
                                               const DrawHistory& history) {
  const int total = history.TotalDraws();
  const IndexRange range = DrawRangeOf(variant, total);
  const DateSelection from = SelectionOfDraw(variant, current.drawIndex, total);
  const CivilDate date = history.DateOf(from.drawIndex);
  std::int64_t target = 0;
  switch (key) {
    case Key::Home:
      return SelectionOfDraw(variant, range.first, total);
    case Key::Up:
      target = DayNumber(date) - kDaysInWeek;
      break;
    case Key::Down:
      target = DayNumber(date) + kDaysInWeek;
      break;
    case Key::PageUp:
      target = DayNumber(MonthsAway(date, -1));
      break;
    case Key::PageDown:
      target = DayNumber(MonthsAway(date, 1));
      break;
    case Key::Left:
    case Key::Right:
    case Key::End:
    case Key::Return:
    case Key::Space:
    case Key::Digit:
      return std::nullopt;
  }
  const int reached = DrawForMove(DayOfDraw{history}, range, from.drawIndex, target);
  return SelectionOfDraw(variant, reached, total);
}

}  // namespace lotto
