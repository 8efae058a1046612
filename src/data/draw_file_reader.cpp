// SPDX-License-Identifier: GPL-3.0-or-later
// The reader as a whole: each line through the parts under data/reader (bytes to lines, the
// dialect, the header, the rows) in turn, the end of the file, and what callers do with a file
// read.
#include "data/draw_file_reader.h"

#include <algorithm>
#include <istream>

#include "data/input_file.h"
#include "data/reader/dialect.h"
#include "data/reader/header.h"
#include "data/reader/rows.h"
#include "data/reader/text.h"
#include "data/reader/text_lines.h"

namespace lotto {
namespace {

constexpr std::size_t kReadChunk = 1u << 16;

}  // namespace

struct DrawFileReader::State final : reader::LineSink {
  explicit State(DrawFileOptions options) : rows(options.dateOrder) {}

  bool TakeLine(std::string_view line, int number) override;
  void Fail(int line, std::string message) override {
    // After a number above 49 the fault that stops the reading is that one.
    error = rows.Scanning() ? rows.HeldFault() : DrawFileError{line, std::move(message)};
  }
  bool Failed(DrawFileError fault) {
    error = std::move(fault);
    return false;
  }
  bool TakeLayout(reader::LayoutResult found, bool fromHeader, int number);

  reader::TextLines lines;
  reader::Fields fields;
  reader::RowReader rows;
  std::optional<reader::ColumnLayout> layout;
  DrawFile file;
  std::optional<DrawFileError> error;
  bool separatorKnown = false;
};

bool DrawFileReader::State::TakeLine(std::string_view line, int number) {
  if (!separatorKnown) {
    const std::optional<char> separator = reader::SeparatorOf(line);
    if (!separator) {
      if (reader::Trimmed(line).empty()) return true;
      return Failed({number, "no comma, semicolon or tab separates the fields of this line"});
    }
    file.separator = *separator;
    separatorKnown = true;
  }
  if (auto fault = fields.Split(line, file.separator)) {
    return rows.Scanning() || Failed({number, std::move(*fault)});
  }
  if (fields.AllEmpty()) return true;  // a blank row, as a spreadsheet leaves below its data
  if (!layout) {
    if (reader::IsHeader(fields)) return TakeLayout(reader::LayoutFromHeader(fields), true, number);
    if (!TakeLayout(reader::LayoutFromFirstRow(fields), false, number)) return false;
  }
  if (auto fault = rows.Read(fields, *layout, file.separator, number, file)) {
    return Failed(std::move(*fault));
  }
  return true;
}

bool DrawFileReader::State::TakeLayout(reader::LayoutResult found, bool fromHeader, int number) {
  if (auto* fault = std::get_if<std::string>(&found)) return Failed({number, std::move(*fault)});
  layout = std::get<reader::ColumnLayout>(std::move(found));
  file.otherColumns = std::move(layout->others);
  for (const DrawFileColumn& column : file.otherColumns) {
    if (column.field == DrawField::None) file.leftOutColumns.push_back(column.name);
  }
  file.drawsARow = layout->drawsARow;
  file.hasHeader = fromHeader;
  return true;
}

DrawFileReader::DrawFileReader(DrawFileOptions options)
    : state_(std::make_unique<State>(options)) {}
DrawFileReader::~DrawFileReader() = default;
DrawFileReader::DrawFileReader(DrawFileReader&&) noexcept = default;
DrawFileReader& DrawFileReader::operator=(DrawFileReader&&) noexcept = default;

bool DrawFileReader::Feed(std::string_view bytes) {
  if (state_->error) return false;
  return state_->lines.Feed(bytes, *state_);
}

DrawFileResult DrawFileReader::Finish() {
  State& state = *state_;
  if (!state.error) state.lines.Finish(state);
  if (!state.error) state.error = state.rows.Finish(state.file);
  if (state.error) return *state.error;
  state.file.encoding = state.lines.Encoding();
  if (state.file.rows.empty()) {
    return DrawFileError{
        state.layout ? state.lines.LinesRead() + 1 : 1,
        state.layout ? "the file holds no draws after its header" : "the file holds no draws"};
  }
  if (state.file.newestFirst) state.file.rows.Reverse();
  return std::move(state.file);
}

DrawFileResult ReadDrawText(std::string_view text, DrawFileOptions options) {
  DrawFileReader reader(options);
  reader.Feed(text);
  return reader.Finish();
}

DrawFileResult ReadDrawStream(std::istream& in, DrawFileOptions options) {
  DrawFileReader reader(options);
  std::string chunk(kReadChunk, '\0');
  while (in) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > 0 && !reader.Feed(std::string_view(chunk).substr(0, got))) break;
  }
  if (in.bad()) return DrawFileError{0, "the file could not be read"};
  return reader.Finish();
}

DrawFileResult ReadDrawFileAt(const std::filesystem::path& file, DrawFileOptions options) {
  InputOpening opening = OpenInputFile(file);
  if (opening.source == nullptr) return DrawFileError{0, "it " + opening.problem};
  DrawFileReader reader(options);
  const std::string problem =
      ReadPieces(*opening.source, [&reader](std::string_view bytes) { return reader.Feed(bytes); });
  if (!problem.empty()) return DrawFileError{0, "it " + problem};
  return reader.Finish();
}

DrawHistory TakeHistory(DrawFile& file) {
  // The extras and payouts first, while the rows hold them; a file of dates and numbers alone
  // makes neither, so that a long history is not held twice.
  std::vector<DrawExtras> extras;
  if (file.Gives(DrawField::Bonus) || file.Gives(DrawField::Extra) ||
      file.Gives(DrawField::DrawNumber)) {
    extras.reserve(file.rows.size());
    for (std::size_t i = 0; i < file.rows.size(); ++i) extras.push_back(file.rows[i].Extras());
  }
  std::vector<std::pair<int, std::vector<ClassPayout>>> payouts;
  if (file.Gives(DrawField::Winners) || file.Gives(DrawField::Payout)) {
    for (std::size_t i = 0; i < file.rows.size(); ++i) {
      std::vector<ClassPayout> classes;
      for (const DrawFilePrize& prize : file.rows[i].prizes) {
        // A class the row's fields leave empty is none.
        if (prize.winners < 0 && prize.payoutCents < 0) continue;
        classes.push_back({prize.prizeClass, prize.winners, prize.payoutCents});
      }
      if (!classes.empty()) payouts.emplace_back(static_cast<int>(i), std::move(classes));
    }
  }
  DrawFileRows::Columns columns = file.rows.TakeColumns();
  DrawHistory history =
      DrawHistory::FromDatedArchive(std::move(columns.numbers), columns.days, std::move(extras));
  for (auto& [index, classes] : payouts) history.SetPayouts(index, std::move(classes));
  return history;
}

std::optional<DrawFileError> CheckNewHistorySize(const DrawFile& file) {
  const auto count = static_cast<int>(file.rows.size());
  if (count >= kRingSize) return std::nullopt;
  return DrawFileError{0, "the file holds " + std::to_string(count) +
                              (count == 1 ? " draw" : " draws") +
                              "; a new history needs at least " + std::to_string(kRingSize) +
                              ", the two years of draws that the recent periods are counted in"};
}

bool DrawFile::Gives(DrawField field) const {
  return std::any_of(otherColumns.begin(), otherColumns.end(),
                     [field](const DrawFileColumn& column) { return column.field == field; });
}

std::vector<std::string> ColumnsNotKept(const DrawFile& file, std::span<const DrawField> kept) {
  std::vector<std::string> names;
  for (const DrawFileColumn& column : file.otherColumns) {
    if (std::find(kept.begin(), kept.end(), column.field) == kept.end() ||
        column.field == DrawField::None) {
      names.push_back(column.name);
    }
  }
  return names;
}

std::string EncodingNote(const DrawFile& file) {
  if (file.encoding == TextEncoding::Utf8) return {};
  return "read as " + std::string(EncodingName(file.encoding)) + " text" +
         (file.encoding == TextEncoding::Windows1252 ? ", since it is not UTF-8" : "");
}

std::string DrawFileErrorText(const DrawFileError& error) {
  if (error.line == 0) return error.message;
  return "line " + std::to_string(error.line) + ": " + error.message;
}

}  // namespace lotto
