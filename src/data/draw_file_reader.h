// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reader of draw files as lotteries publish them and spreadsheets save them: text in, dated
// draws out, or the line and what is wrong with it. It finds on its own what a file leaves
// open: the text's encoding (UTF-8, else Windows-1252; UTF-16 and UTF-32 by their byte order
// mark) and line ends, the separator (comma, semicolon or tab), whether the first line names the
// columns, which columns hold the date, the six numbers and the draw's other fields (a bonus
// number, an extra digit, the game's draw number, the order of a date's draws, each prize
// class's winners and payout; a second draw of the date in the same row), and whether the rows
// run oldest or newest first. Dates are read in the forms 1997-03-01, 01.03.1997,
// "March 1, 1997" and "1 March 1997", each with or without a weekday in front (checked when
// given), and d/m/y or m/d/y with slashes when the order is given or only one reading is a real
// day. A date may have several draws: they come out in the order of the file's sequence column,
// else of the file (turned with the rest in a file listed newest first).
//
// The file is read as a stream, a line at a time, so that its memory stays bounded by the draws
// it holds: a line longer than kMaxDrawLineBytes or with more than kMaxDrawFields fields is
// refused at that line before it is split. It is all or nothing: the first fault stops the
// reading, and no draw of a file with a fault is handed on. The reader knows nothing of a
// stored history; matching the draws against one is its caller's work. Its parts are under
// data/reader: bytes to lines, the dialect, the header, the date forms, the rows.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/civil_date.h"
#include "data/draw.h"
#include "data/draw_history.h"
#include "data/reader/file_rows.h"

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

// How the file's bytes were read as text.
enum class TextEncoding {
  Utf8,               // with or without a byte order mark
  Windows1252,        // a file that is not UTF-8
  Utf16LittleEndian,  // the next four with a byte order mark only
  Utf16BigEndian,
  Utf32LittleEndian,
  Utf32BigEndian,
};

// "UTF-8", "Windows-1252", "UTF-16 little-endian"...
std::string_view EncodingName(TextEncoding encoding);

// What a column that is not the date or a draw's numbers holds.
enum class DrawField {
  None,  // left out: the reader does not read it
  Bonus,
  Extra,  // the extra digit, 0 to 9
  DrawNumber,
  Sequence,  // the order of a date's draws
  Winners,   // of a prize class
  Payout,    // of a prize class
};

struct DrawFileColumn {
  std::string name;  // as the header names it ("Bonus"), or by its place ("column 9")
  DrawField field = DrawField::None;
};

struct DrawFile {
  DrawFileRows rows;         // oldest first, whatever the file's order; a date's draws in order
  bool newestFirst = false;  // the file listed its rows newest first
  bool hasHeader = false;
  char separator = ',';
  TextEncoding encoding = TextEncoding::Utf8;
  int drawsARow = 1;      // 2: each row holds the first and the second draw of its date
  int mostDrawsADay = 0;  // the most draws that one date has
  // Every column but the date and the draws' numbers, in the file's order.
  std::vector<DrawFileColumn> otherColumns;
  // The names of those the reader does not read (DrawField::None), in the file's order.
  std::vector<std::string> leftOutColumns;

  // A column holds the field.
  bool Gives(DrawField field) const;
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
// The file the user named, opened as OpenInputFile opens it (a pipe is read too, a FIFO that
// nothing is written to, a folder, a device or a socket refused) and read in pieces; a refusal
// or a failed read is an error without a line ("it is a folder, not a file").
DrawFileResult ReadDrawFileAt(const std::filesystem::path& file, DrawFileOptions options = {});

// The history of the file's draws. It takes over the rows' numbers column as its archive, and the
// days are let go once its own dates are made, so that the two are not held whole together. Each
// draw keeps its extras and its prize classes' winners and payouts, and several draws of a date
// their order; the history's game and source are the caller's to set.
DrawHistory TakeHistory(DrawFile& file);

// The fields a saved history keeps beside the date and the six numbers: what ColumnsNotKept is
// given for it.
inline constexpr DrawField kStoredDrawFields[] = {DrawField::Bonus,      DrawField::Extra,
                                                  DrawField::DrawNumber, DrawField::Sequence,
                                                  DrawField::Winners,    DrawField::Payout};

// The game (a name from the table of games) that the file's columns make plain: a Superzahl or
// Zusatzzahl column the German Lotto 6aus49's, PRODUCT and SEQUENCE NUMBER the Canadian Lotto
// 6/49's, two draws a row the Czech Sportka's, Ball Set and Machine the British Lotto's;
// kPlainGame when none does.
std::string_view GameOfFile(const DrawFile& file);

// A new history needs the draws of two years: the latest 208 are the window every recent
// period is counted in.
std::optional<DrawFileError> CheckNewHistorySize(const DrawFile& file);

// The names of the columns whose fields the caller does not keep (kept), with those the reader
// does not read, in the file's order: what a summary names as left out.
std::vector<std::string> ColumnsNotKept(const DrawFile& file, std::span<const DrawField> kept);

// How a summary says that the file was not read as UTF-8 ("read as Windows-1252 text, since it
// is not UTF-8"), or nothing for UTF-8.
std::string EncodingNote(const DrawFile& file);

// "line 12: ..." or, for the file as a whole, the message alone.
std::string DrawFileErrorText(const DrawFileError& error);

// A date as the reader's messages write it: "March 1, 1997".
std::string PlainDateText(const CivilDate& date);

}  // namespace lotto
