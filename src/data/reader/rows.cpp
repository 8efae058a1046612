// A row's date and numbers from their fields, and its place after the rows before it.
#include "data/reader/rows.h"

#include <string>

#include "data/reader/date_forms.h"
#include "data/reader/text.h"

namespace lotto::reader {
namespace {

DrawFileError Fault(int line, std::string message, bool needsDateOrder = false) {
  return DrawFileError{line, std::move(message), needsDateOrder};
}

std::optional<DrawFileError> ReadNumbers(const Fields& fields, const ColumnLayout& layout, int line,
                                         Draw& numbers) {
  for (std::size_t j = 0; j < kNumbersPerDraw; ++j) {
    const std::string_view text = fields[layout.numberColumns[j]];
    auto which = [j] { return "number " + std::to_string(j + 1); };
    const std::optional<int> number = WholeNumber(text);
    if (!number) return Fault(line, which() + " " + Quoted(text) + " is not a whole number");
    if (*number < 1 || *number > kHighestNumber) {
      return Fault(line, which() + " is " + std::to_string(*number) + "; the numbers are 1 to 49");
    }
    for (std::size_t k = 0; k < j; ++k) {
      if (numbers[k] == *number) {
        return Fault(line, "the number " + std::to_string(*number) + " appears twice");
      }
    }
    numbers[j] = static_cast<std::uint8_t>(*number);
  }
  return std::nullopt;
}

// A date after the last row's, in the direction of the file's first rows.
std::optional<DrawFileError> CheckOrder(const CivilDate& date, int line, DrawFile& file) {
  const DrawFileRows& rows = file.rows;
  if (rows.empty()) return std::nullopt;
  const DrawFileRow last = rows.back();
  const CivilDate previous = last.Date();
  if (date == previous) {
    return Fault(line, "the date " + PlainDateText(date) + " is the date of line " +
                           std::to_string(last.line) + " too; a day has one draw");
  }
  if (rows.size() == 1) file.newestFirst = date < previous;
  if ((date < previous) != file.newestFirst) {
    return Fault(line, "the date " + PlainDateText(date) + " is " +
                           (file.newestFirst ? "after" : "before") + " " + PlainDateText(previous) +
                           " of line " + std::to_string(last.line) + "; the rows must run " +
                           (file.newestFirst ? "newest" : "oldest") +
                           " first, as the file's first rows do");
  }
  return std::nullopt;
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

std::optional<DrawFileError> RowReader::Read(const Fields& fields, const ColumnLayout& layout,
                                             char separator, int line, DrawFile& file) {
  if (fields.size() < layout.fieldsNeeded) {
    return Fault(line, "the line has " + std::to_string(fields.size()) +
                           (fields.size() == 1 ? " field" : " fields") + " separated by " +
                           SeparatorName(separator) + "s; the draw needs " +
                           std::to_string(layout.fieldsNeeded));
  }
  DatedDraw draw;
  if (auto fault = ReadDateField(fields[layout.dateColumn], line, draw.date)) return fault;
  if (auto fault = ReadNumbers(fields, layout, line, draw.numbers)) return fault;
  if (auto fault = CheckOrder(draw.date, line, file)) return fault;
  if (file.rows.size() == static_cast<std::size_t>(kMaxDrawFileDraws)) {
    return Fault(line, "the file holds more than " + std::to_string(kMaxDrawFileDraws) +
                           " draws; no game has drawn that many");
  }
  file.rows.push_back(
      DrawFileRow{static_cast<std::int32_t>(DayNumber(draw.date)), line, draw.numbers});
  return std::nullopt;
}

}  // namespace lotto::reader
