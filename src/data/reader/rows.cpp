// SPDX-License-Identifier: GPL-3.0-or-later
// A row's date and draws, the direction of the dates, a date's draws in their order, and where a
// file's game changed to more numbers.
#include "data/reader/rows.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "data/reader/date_forms.h"
#include "data/reader/text.h"

namespace lotto::reader {
namespace {

DrawFileError Fault(int line, std::string message, bool needsDateOrder = false) {
  return DrawFileError{line, std::move(message), needsDateOrder};
}

std::string DayText(std::int32_t day) { return PlainDateText(DateFromDayNumber(day)); }

std::string NumbersText(const Draw& numbers) {
  std::string text;
  for (const auto number : numbers) text += (text.empty() ? "" : " ") + std::to_string(number);
  return text;
}

Draw Ascending(Draw numbers) {
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

}  // namespace

std::optional<DrawFileError> RowReader::ReadDateField(std::string_view text, int line,
                                                      CivilDate& date) {
  const DateReading reading = ReadDate(text, order_);
  switch (reading.kind) {
    case DateReading::Kind::NotADate:
      return Fault(line, "the date " + Quoted(text) + " is not a date; " + kDateForms);
    case DateReading::Kind::Fault:
      return Fault(line, reading.fault, reading.ambiguous);
    case DateReading::Kind::Date:
      break;
  }
  // Without a given order, a date with slashes is read in its only possible reading, and all of
  // them must agree: a file does not change its order half way.
  if (reading.slashOrder != DateOrder::Unknown && order_ == DateOrder::Unknown) {
    if (slashOrder_ == DateOrder::Unknown) {
      slashOrder_ = reading.slashOrder;
      slashOrderLine_ = line;
    } else if (reading.slashOrder != slashOrder_) {
      return Fault(line,
                   Quoted(text) + " is a day only as " +
                       std::string(OrderName(reading.slashOrder)) + ", while line " +
                       std::to_string(slashOrderLine_) + " is one only as " +
                       std::string(OrderName(slashOrder_)),
                   true);
    }
  }
  date = reading.date;
  return std::nullopt;
}

// A date the same as the last row's, or after it in the direction of the file's first dates.
std::optional<DrawFileError> RowReader::CheckOrder(std::int32_t day, int line, DrawFile& file) {
  if (draws_ == 0 || day == lastDay_) return std::nullopt;
  if (!directionKnown_) {
    file.newestFirst = day < lastDay_;
    directionKnown_ = true;
  }
  if ((day < lastDay_) != file.newestFirst) {
    return Fault(line, "the date " + DayText(day) + " is " +
                           (file.newestFirst ? "after" : "before") + " " + DayText(lastDay_) +
                           " of line " + std::to_string(lastLine_) + "; the rows must run " +
                           (file.newestFirst ? "newest" : "oldest") +
                           " first, as the file's first rows do");
  }
  AddDay(file);
  return std::nullopt;
}

std::optional<DrawFileError> RowReader::Read(const Fields& fields, const ColumnLayout& layout,
                                             char separator, int line, DrawFile& file) {
  if (change_) {
    ReadOn(fields, layout, line);
    return std::nullopt;
  }
  if (fields.size() < layout.fieldsNeeded) {
    return Fault(line, "the line has " + std::to_string(fields.size()) +
                           (fields.size() == 1 ? " field" : " fields") + " separated by " +
                           SeparatorName(separator) + "s; the draw needs " +
                           std::to_string(layout.fieldsNeeded));
  }
  CivilDate date;
  if (auto fault = ReadDateField(fields[layout.dateColumn], line, date)) return fault;
  const auto day = static_cast<std::int32_t>(DayNumber(date));
  values_.Clear();
  if (auto fault = ReadRowValues(fields, layout, values_)) {
    if (fault->moreNumbers) return MoreNumbers(Fault(line, std::move(fault->message)), day, file);
    return Fault(line, std::move(fault->message));
  }
  if (auto fault = CheckOrder(day, line, file)) return fault;
  if (draws_ + static_cast<std::size_t>(values_.drawCount) >
      static_cast<std::size_t>(kMaxDrawFileDraws)) {
    return Fault(line, "the file holds more than " + std::to_string(kMaxDrawFileDraws) +
                           " draws; no game has drawn that many");
  }
  return AddDraws(day, line, layout);
}

std::optional<DrawFileError> RowReader::AddDraws(std::int32_t day, int line,
                                                 const ColumnLayout& layout) {
  if (draws_ == 0 || day != lastDay_) rowsOfDay_ = 0;
  for (int d = 0; d < values_.drawCount; ++d) {
    DayDraw draw;
    draw.row = DrawFileRow{day, line, values_.draws[d].numbers};
    draw.row.bonus = values_.draws[d].bonus;
    draw.row.drawNumber = values_.drawNumber;
    draw.sequence = values_.sequence;
    draw.rowPlace = rowsOfDay_;
    draw.drawOfRow = d;
    // Only a date with more draws than one compares them: its first draw's numbers are put in
    // order when the second comes (0: not yet).
    if (!day_.empty()) {
      if (day_.front().ascending[0] == 0)
        day_.front().ascending = Ascending(day_.front().row.numbers);
      draw.ascending = Ascending(draw.row.numbers);
    }
    // The row's extra digit and prize classes go with its first draw.
    if (d == 0) {
      draw.row.extra = values_.extra;
      draw.firstPrize = static_cast<std::uint32_t>(dayPrizes_.size());
      draw.prizeCount = static_cast<std::uint32_t>(values_.prizeCount);
    }
    if (auto fault = CheckAgainstDay(draw, layout)) return fault;
    if (d == 0) {
      dayPrizes_.insert(dayPrizes_.end(), values_.prizes.begin(),
                        values_.prizes.begin() + values_.prizeCount);
    }
    day_.push_back(draw);
    ++draws_;
  }
  ++rowsOfDay_;
  lastDay_ = day;
  lastLine_ = line;
  return std::nullopt;
}

// A date's draws differ, and so do their sequence numbers.
std::optional<DrawFileError> RowReader::CheckAgainstDay(const DayDraw& draw,
                                                        const ColumnLayout& layout) {
  const DrawFileRow& row = draw.row;
  if (day_.size() == static_cast<std::size_t>(kMaxDrawsADay)) {
    return Fault(row.line, "the date " + DayText(row.day) + " has more than " +
                               std::to_string(kMaxDrawsADay) +
                               " draws; no game draws that many on a day");
  }
  for (const DayDraw& earlier : day_) {
    if (earlier.ascending == draw.ascending) {
      if (earlier.row.line == row.line) {
        return Fault(row.line, "the row's two draws are the same, " + NumbersText(row.numbers));
      }
      return Fault(row.line, "the draw of " + DayText(row.day) + " is the one of line " +
                                 std::to_string(earlier.row.line) + " again, " +
                                 NumbersText(row.numbers) +
                                 "; most likely a row given twice (a date's draws differ)");
    }
    if (layout.sequence && earlier.sequence == draw.sequence &&
        earlier.drawOfRow == draw.drawOfRow) {
      return Fault(row.line, "the sequence number " + std::to_string(draw.sequence) + " of " +
                                 DayText(row.day) + " is the one of line " +
                                 std::to_string(earlier.row.line) + " too");
    }
  }
  return std::nullopt;
}

// The latest date's draws into the file's rows, in their order: by sequence number, then in the
// file's order of the rows (turned in a file listed newest first), then first and second draw of
// a row. The file's rows are turned at the end when it is listed newest first, so they go in
// turned here.
void RowReader::AddDay(DrawFile& file) {
  if (day_.empty()) return;
  const bool newestFirst = file.newestFirst;
  if (day_.size() > 1) {
    // The row's place and its draw in it tell every draw of the date apart.
    auto key = [newestFirst](const DayDraw& draw) {
      return std::tuple(draw.sequence, newestFirst ? -draw.rowPlace : draw.rowPlace,
                        draw.drawOfRow);
    };
    std::sort(day_.begin(), day_.end(),
              [&](const DayDraw& a, const DayDraw& b) { return key(a) < key(b); });
    for (std::size_t i = 0; i < day_.size(); ++i) {
      day_[i].row.drawOfDay = static_cast<std::uint8_t>(i);
    }
    if (newestFirst) std::reverse(day_.begin(), day_.end());
  }
  for (DayDraw& draw : day_) {
    draw.row.prizes =
        std::span<const DrawFilePrize>(dayPrizes_).subspan(draw.firstPrize, draw.prizeCount);
    file.rows.push_back(draw.row);
  }
  file.mostDrawsADay = std::max(file.mostDrawsADay, static_cast<int>(day_.size()));
  day_.clear();
  dayPrizes_.clear();
}

// A number above 49. Where earlier rows run oldest first the game changed at this row; else the
// rest of the file is read on to tell where the rows without such numbers begin.
std::optional<DrawFileError> RowReader::MoreNumbers(DrawFileError fault, std::int32_t day,
                                                    const DrawFile& file) {
  std::optional<bool> newestFirst;
  if (directionKnown_) {
    newestFirst = file.newestFirst;
  } else if (draws_ > 0 && day != lastDay_) {
    newestFirst = day < lastDay_;
  }
  if (draws_ > 0 && newestFirst == false) {
    fault.message +=
        "; the file's game changed to one of more numbers by this line: no row before it holds "
        "a number above 49, and those rows can be imported on their own";
    return fault;
  }
  change_ = GameChange{std::move(fault), newestFirst, day, 0};
  return std::nullopt;
}

// A row after the first with a number above 49: only its date and whether it has one too.
void RowReader::ReadOn(const Fields& fields, const ColumnLayout& layout, int line) {
  GameChange& change = *change_;
  if (fields.size() < layout.fieldsNeeded) return;
  const DateReading reading = ReadDate(fields[layout.dateColumn], order_);
  if (reading.kind == DateReading::Kind::Date) {
    const auto day = static_cast<std::int32_t>(DayNumber(reading.date));
    if (!change.newestFirst && day != change.lastDay) change.newestFirst = day < change.lastDay;
    change.lastDay = day;
  }
  values_.Clear();
  const std::optional<ValueFault> fault = ReadRowValues(fields, layout, values_);
  if (fault && fault->moreNumbers) {
    change.firstLowLine = 0;
  } else if (!fault && change.firstLowLine == 0) {
    change.firstLowLine = line;
  }
}

DrawFileError RowReader::HeldFault() const {
  DrawFileError fault = change_->fault;
  if (change_->newestFirst == true && change_->firstLowLine > 0) {
    fault.message += "; the file's game changed to one of more numbers: no row from line " +
                     std::to_string(change_->firstLowLine) +
                     " on holds a number above 49, and those rows can be imported on their own";
  } else {
    fault.message += "; the file's game draws from more than 49 numbers";
  }
  return fault;
}

std::optional<DrawFileError> RowReader::Finish(DrawFile& file) {
  if (change_) return HeldFault();
  AddDay(file);
  return std::nullopt;
}

}  // namespace lotto::reader
