// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rows of a draw file once its layout is known: each row's date and values read and checked
// (row_values.h), the dates held to one direction through the file, and the draws of each date
// gathered, checked against each other (the same draw twice on a date is most likely a row
// pasted twice) and added to the file's rows in their order: the sequence column's where there
// is one, else the file's, turned with the rest in a file listed newest first. Nothing of a row
// with a fault is added.
//
// A number above 49 where a 6-of-49 file had none says that the file's game changed to one of
// more numbers. In a file listed oldest first that is the fault's line; in one listed newest
// first the rows after it are read on, only to tell the line from which no row holds such a
// number, so that the user can keep those rows.

#include <cstdint>
#include <optional>
#include <vector>

#include "data/draw_file_reader.h"
#include "data/reader/dialect.h"
#include "data/reader/header.h"
#include "data/reader/row_values.h"

namespace lotto::reader {

// More draws than this on one date are no game's.
inline constexpr int kMaxDrawsADay = 255;

class RowReader {
 public:
  explicit RowReader(DateOrder order) : order_(order) {}

  // The row's draws read (added to file.rows once their date is complete), or the fault.
  std::optional<DrawFileError> Read(const Fields& fields, const ColumnLayout& layout,
                                    char separator, int line, DrawFile& file);
  // The end of the file: the last date's draws added, or the fault held until the end.
  std::optional<DrawFileError> Finish(DrawFile& file);

  // A number above 49 was met and the rest of the file is read only to say where the game
  // changed: every other fault from here on is the held one.
  bool Scanning() const { return change_.has_value(); }
  DrawFileError HeldFault() const;

 private:
  // A draw of the date being read.
  struct DayDraw {
    DrawFileRow row;
    std::int32_t sequence = 0;
    int rowPlace = 0;  // the row's place among the date's rows in the file
    int drawOfRow = 0;
    Draw ascending{};  // the numbers in rising order, to tell the same draw in another order
    std::uint32_t firstPrize = 0;  // in dayPrizes_
    std::uint32_t prizeCount = 0;
  };
  // Where the file's game changed, while the rest of it is read.
  struct GameChange {
    DrawFileError fault;  // at the first row with a number above 49
    std::optional<bool> newestFirst;
    std::int32_t lastDay = 0;
    int firstLowLine = 0;  // the first row after the last one with such a number, if any
  };

  std::optional<DrawFileError> ReadDateField(std::string_view text, int line, CivilDate& date);
  std::optional<DrawFileError> CheckOrder(std::int32_t day, int line, DrawFile& file);
  std::optional<DrawFileError> MoreNumbers(DrawFileError fault, std::int32_t day,
                                           const DrawFile& file);
  void ReadOn(const Fields& fields, const ColumnLayout& layout, int line);
  std::optional<DrawFileError> AddDraws(std::int32_t day, int line, const ColumnLayout& layout);
  std::optional<DrawFileError> CheckAgainstDay(const DayDraw& draw, const ColumnLayout& layout);
  void AddDay(DrawFile& file);

  DateOrder order_;
  DateOrder slashOrder_ = DateOrder::Unknown;  // of the first date with slashes read alone
  int slashOrderLine_ = 0;
  RowValues values_;
  std::vector<DayDraw> day_;  // the draws of the latest date read
  std::vector<DrawFilePrize> dayPrizes_;
  std::int32_t lastDay_ = 0;
  int lastLine_ = 0;
  int rowsOfDay_ = 0;
  std::size_t draws_ = 0;  // read so far, the latest date's too
  bool directionKnown_ = false;
  std::optional<GameChange> change_;
};

}  // namespace lotto::reader
