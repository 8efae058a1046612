// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A draw as a file gives it, and the rows of a file as columns. Beside its date and six numbers
// in the drawn order a row may carry a bonus number, an extra digit, the game's own draw number,
// its place among the draws of its date, and each prize class's winners and payout; a file
// gives most of these for some games only, so each is kept in a column of its own that exists
// only once a row has a value for it, and a file of dates and numbers alone stays as small as
// its history.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "data/civil_date.h"
#include "data/draw.h"
#include "data/draw_history.h"

namespace lotto {

inline constexpr std::uint8_t kNoBonus = DrawExtras::kNoBonus;
inline constexpr std::int8_t kNoExtra = DrawExtras::kNoExtra;
inline constexpr std::int32_t kNoDrawNumber = DrawExtras::kNoDrawNumber;

// One prize class of a draw as the file gives it.
struct DrawFilePrize {
  std::uint8_t prizeClass = 0;    // 1: the top class, as the file numbers them
  std::int32_t winners = -1;      // -1: not given
  std::int64_t payoutCents = -1;  // what each winner was paid, in cents; -1: not given
  friend bool operator==(const DrawFilePrize&, const DrawFilePrize&) = default;
};

// A draw as the file gives it: what DrawFileRows hands out, one row at a time.
struct DrawFileRow {
  std::int32_t day = 0;                     // the date as its DayNumber
  std::int32_t line = 0;                    // its line in the file, 1 = the first line
  Draw numbers{};                           // in the drawn order
  std::uint8_t bonus = kNoBonus;            // 1 to 49, not one of the six
  std::int8_t extra = kNoExtra;             // 0 to 9
  std::uint8_t drawOfDay = 0;               // 0: the first draw of its date, 1 the second...
  std::int32_t drawNumber = kNoDrawNumber;  // the game's own number of the draw
  // Rising by class; a view into the rows it came from.
  std::span<const DrawFilePrize> prizes{};

  CivilDate Date() const { return DateFromDayNumber(day); }
  DrawExtras Extras() const { return DrawExtras{bonus, extra, drawNumber}; }
  DatedDraw Dated() const { return DatedDraw{Date(), numbers, Extras()}; }
  friend bool operator==(const DrawFileRow& a, const DrawFileRow& b);
};

// The rows of a file as columns: the numbers (six bytes a draw, the size of the history's
// archive, which takes them over whole) and the days (four bytes), so that a million of them
// stay near the size of the history made from them; the other fields each in a column of its
// own, kept only once a row has a value for it. A row's line is not kept with it: it is the
// row's place in the reading plus an offset that changes only after lines that are not rows (a
// header, blank lines) or when a line gives more than one row, and only the places where it
// changes are kept.
class DrawFileRows {
 public:
  std::size_t size() const { return numbers_.size(); }
  bool empty() const { return numbers_.empty(); }
  DrawFileRow operator[](std::size_t index) const;
  DrawFileRow front() const { return (*this)[0]; }
  DrawFileRow back() const { return (*this)[size() - 1]; }

  // The next row in the file's order, its prizes copied.
  void push_back(const DrawFileRow& row);
  // The rows in the other order, the lines and the other fields going with them.
  void Reverse();

  struct Columns {
    std::vector<Draw> numbers;
    std::vector<std::int32_t> days;
  };
  // The numbers and days, moved out in the order of the rows: the rows are empty afterwards.
  Columns TakeColumns();

  friend bool operator==(const DrawFileRows& a, const DrawFileRows& b);

 private:
  // From the row at this place in the file's order on, line = place + offset.
  struct LineShift {
    std::int32_t firstPlace = 0;
    std::int32_t offset = 0;
  };
  std::int32_t LineAt(std::size_t place) const;
  std::span<const DrawFilePrize> PrizesAt(std::size_t place) const;

  std::vector<Draw> numbers_;
  std::vector<std::int32_t> days_;
  std::vector<LineShift> lineShifts_;  // places rising
  // By place in the file's order, each empty until a row has a value for it.
  std::vector<std::uint8_t> bonuses_;
  std::vector<std::int8_t> extras_;
  std::vector<std::uint8_t> drawsOfDay_;
  std::vector<std::int32_t> drawNumbers_;
  std::vector<std::uint32_t> prizeEnds_;  // the place's prizes end here in prizes_
  std::vector<DrawFilePrize> prizes_;
  bool reversed_ = false;  // index i is place size() - 1 - i
};

}  // namespace lotto
