#pragma once
// The reader of draw files as lotteries publish them and spreadsheets save them: text in, dated
// draws out, or the line and what is wrong with it. It finds on its own what a file leaves
// open: the separator (comma, semicolon or tab), whether the first line names the columns, which
// columns hold the date and the six numbers, and whether the rows run oldest or newest first.
// Dates are read in the forms 1997-03-01, 01.03.1997, "March 1, 1997" and "1 March 1997", each
// with or without a weekday in front (checked when given), and d/m/y or m/d/y with slashes when
// the order is given or only one reading is a real day.
//
// The file is read as a stream, a line at a time, so that its memory stays bounded by the draws
// it holds: a line longer than kMaxDrawLineBytes or with more than kMaxDrawFields fields is
// refused at that line before it is split. It is all or nothing: the first fault stops the
// reading, and no draw of a file with a fault is handed on. The reader knows nothing of a
// stored history; matching the draws against one is its caller's work.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/civil_date.h"
#include "data/draw.h"
#include "data/draw_history.h"

namespace lotto {

// A file of draws larger than this is refused: a million draws take some 30 MB.
inline constexpr std::size_t kMaxDrawFileBytes = 64u * 1024u * 1024u;
inline constexpr std::size_t kMaxDrawLineBytes = 4096;
inline constexpr int kMaxDrawFields = 32;
// Nearly ten thousand years of twice-weekly draws; beyond it the file is not a game's history.
inline constexpr int kMaxDrawFileDraws = 1'000'000;

// How a date written with slashes is read.
enum class DateOrder {
  Unknown,     // only when a single reading of the date is a real day
  DayFirst,    // 01/03/1997 is March 1
  MonthFirst,  // 03/01/1997 is March 1
};

struct DrawFileError {
  int line = 0;  // 0: the file as a whole
  std::string message;
  // A date with slashes that reads as a day both ways, or files whose dates disagree on the
  // order: the caller says how the user gives the order.
  bool needsDateOrder = false;
};

// A draw as the file gives it: what DrawFileRows hands out, one row at a time.
struct DrawFileRow {
  std::int32_t day = 0;   // the date as its DayNumber
  std::int32_t line = 0;  // its line in the file, 1 = the first line
  Draw numbers{};

  CivilDate Date() const { return DateFromDayNumber(day); }
  DatedDraw Dated() const { return DatedDraw{Date(), numbers}; }
  friend bool operator==(const DrawFileRow&, const DrawFileRow&) = default;
};

// The rows of a file as two columns, the numbers (six bytes a draw, the size of the history's
// archive, which takes them over whole) and the days (four bytes), so that a million of them
// stay near the size of the history made from them. A row's line is not kept with it: it is the
// row's place in the reading plus an offset that changes only after lines that are not rows (a
// header, blank lines), and only the places where it changes are kept.
class DrawFileRows {
 public:
  std::size_t size() const { return numbers_.size(); }
  bool empty() const { return numbers_.empty(); }
  DrawFileRow operator[](std::size_t index) const;
  DrawFileRow front() const { return (*this)[0]; }
  DrawFileRow back() const { return (*this)[size() - 1]; }

  // The next row in the file's order; its line is after the line of the row before.
  void push_back(const DrawFileRow& row);
  // The rows in the other order, the lines going with them.
  void Reverse();

  struct Columns {
    std::vector<Draw> numbers;
    std::vector<std::int32_t> days;
  };
  // Both columns, moved out in the order of the rows: the rows are empty afterwards.
  Columns TakeColumns();

  friend bool operator==(const DrawFileRows& a, const DrawFileRows& b);

 private:
  // From the row at this place in the file's order on, line = place + offset.
  struct LineShift {
    std::int32_t firstPlace = 0;
    std::int32_t offset = 0;
  };
  std::int32_t LineAt(std::size_t place) const;

  std::vector<Draw> numbers_;
  std::vector<std::int32_t> days_;
  std::vector<LineShift> lineShifts_;  // places rising
  bool reversed_ = false;              // index i is place size() - 1 - i
};

struct DrawFile {
  DrawFileRows rows;         // oldest first, whatever the file's order
  bool newestFirst = false;  // the file listed its rows newest first
  bool hasHeader = false;
  char separator = ',';
  // The columns that are not the date or one of the six numbers, as the header names them
  // ("Bonus") or by their place when there is no header ("column 9").
  std::vector<std::string> leftOutColumns;
};

struct DrawFileOptions {
  DateOrder dateOrder = DateOrder::Unknown;
};

using DrawFileResult = std::variant<DrawFile, DrawFileError>;

// Takes the file's bytes in pieces of any size, so that a file is never held whole.
class DrawFileReader {
 public:
  explicit DrawFileReader(DrawFileOptions options = {});
  ~DrawFileReader();
  DrawFileReader(DrawFileReader&&) noexcept;
  DrawFileReader& operator=(DrawFileReader&&) noexcept;

  // The next bytes of the file. False once a fault is found; later bytes are then ignored.
  bool Feed(std::string_view bytes);
  // The end of the file: the draws, or the first fault.
  DrawFileResult Finish();

 private:
  // The reading's parts (src/data/reader): bytes to lines, the dialect, the header, the rows.
  struct State;
  std::unique_ptr<State> state_;
};

// The whole text at once.
DrawFileResult ReadDrawText(std::string_view text, DrawFileOptions options = {});
// From a stream, in pieces; a failure to read is an error without a line.
DrawFileResult ReadDrawStream(std::istream& in, DrawFileOptions options = {});

// The history of the file's draws. It takes over the rows' numbers column as its archive, and the
// days are let go once its own dates are made, so that the two are not held whole together.
DrawHistory TakeHistory(DrawFile& file);

// A new history needs the draws of two years: the latest 208 are the window every recent
// period is counted in.
std::optional<DrawFileError> CheckNewHistorySize(const DrawFile& file);

// "line 12: ..." or, for the file as a whole, the message alone.
std::string DrawFileErrorText(const DrawFileError& error);

// A date as the reader's messages write it: "March 1, 1997".
std::string PlainDateText(const CivilDate& date);

}  // namespace lotto
