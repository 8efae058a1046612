#include "report/import_parser.h"

#include <charconv>
#include <cstdint>
#include <optional>

#include "report/report_tables.h"

namespace lotto {
namespace {

constexpr std::size_t kFieldsPerRow = 2 + kNumbersPerDraw;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Quoted file text is shortened to this in messages, so that a message stays one line.
constexpr std::size_t kShownChars = 24;
// A million draws is some ten thousand years of twice-weekly draws; beyond it an index is a typo.
constexpr int kLargestIndex = 1'000'000;

using Fields = std::vector<std::string>;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Runs of blanks as one space, none at the ends: a date whose day lost its padding space in a
// spreadsheet is still the same date.
std::string Collapsed(std::string_view text) {
  std::string result;
  for (char c : Trimmed(text)) {
    if (IsBlank(c) && !result.empty() && result.back() == ' ') continue;
    result += IsBlank(c) ? ' ' : c;
  }
  return result;
}

// File text quoted in a message: printable, short.
std::string Shown(std::string_view text) {
  std::string shown = "\"";
  for (std::size_t i = 0; i < text.size() && i < kShownChars; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    shown += (c >= 0x20 && c < 0x7f) ? static_cast<char>(c) : '?';
  }
  if (text.size() > kShownChars) shown += "...";
  return shown + "\"";
}

// The fields of one line; quoted fields may hold commas and doubled quotes.
std::variant<Fields, std::string> SplitFields(std::string_view line) {
  Fields fields;
  std::size_t at = 0;
  while (true) {
    std::string field;
    if (at < line.size() && line[at] == '"') {
      ++at;
      while (true) {
        if (at >= line.size()) return std::string("a quoted field is not closed");
        if (line[at] == '"') {
          if (at + 1 < line.size() && line[at + 1] == '"') {
            field += '"';
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        field += line[at++];
      }
      if (at < line.size() && line[at] != ',') return std::string("text follows a closing quote");
    } else {
      const std::size_t comma = line.find(',', at);
      const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
      field = std::string(line.substr(at, end - at));
      at = end;
    }
    fields.push_back(std::move(field));
    if (at >= line.size()) return fields;
    ++at;  // the comma
  }
}

std::optional<int> WholeNumber(std::string_view text) {
  text = Trimmed(text);
  int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool IsExportHeader(const Fields& fields) {
  const CsvRow header = ExportHeader();
  if (fields.size() != header.size()) return false;
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (Trimmed(fields[i]) != header[i]) return false;
  }
  return true;
}

std::variant<ImportRow, std::string> ReadRow(const Fields& fields, int line) {
  if (fields.size() != kFieldsPerRow) {
    return "8 fields are expected (index,date,n1,n2,n3,n4,n5,n6), the line has " +
           std::to_string(fields.size());
  }
  ImportRow row;
  row.line = line;
  const std::optional<int> index = WholeNumber(fields[0]);
  if (!index) return "the index " + Shown(fields[0]) + " is not a whole number";
  if (*index < 0) return "the index " + std::to_string(*index) + " is not a draw (0 is the first)";
  if (*index > kLargestIndex) return "the index " + std::to_string(*index) + " is too large";
  row.index = *index;
  for (int j = 0; j < kNumbersPerDraw; ++j) {
    const std::string name = "n" + std::to_string(j + 1);
    const std::string& field = fields[static_cast<std::size_t>(j) + 2];
    const std::optional<int> number = WholeNumber(field);
    if (!number) return name + " " + Shown(field) + " is not a whole number";
    if (*number < 1 || *number > kHighestNumber) {
      return name + " is " + std::to_string(*number) + "; the numbers are 1 to 49";
    }
    for (int k = 0; k < j; ++k) {
      if (row.numbers[k] == *number) {
        return "the number " + std::to_string(*number) + " appears twice";
      }
    }
    row.numbers[j] = static_cast<std::uint8_t>(*number);
  }
  const std::string date = DrawDateField(row.index);
  if (Collapsed(fields[1]) != Collapsed(date)) {
    return "the draw of index " + std::to_string(row.index) + " was drawn on " + date + ", not " +
           Shown(fields[1]);
  }
  return row;
}

}  // namespace

std::variant<std::vector<ImportRow>, ImportError> ParseImport(std::string_view text) {
  if (text.size() > kMaxImportBytes) {
    return ImportError{1, "the file is larger than " + std::to_string(kMaxImportBytes >> 20) +
                              " MB; no export of draws is that large"};
  }
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  // Blank lines at the end are no rows; a final line break leaves one.
  while (!lines.empty() && Trimmed(lines.back()).empty()) lines.pop_back();
  if (lines.empty()) return ImportError{1, "the file holds no draws"};

  std::vector<ImportRow> rows;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int line = static_cast<int>(i) + 1;
    if (Trimmed(lines[i]).empty()) return ImportError{line, "an empty line among the draws"};
    auto split = SplitFields(lines[i]);
    if (auto* problem = std::get_if<std::string>(&split)) return ImportError{line, *problem};
    const Fields& fields = std::get<Fields>(split);
    if (i == 0 && IsExportHeader(fields)) continue;
    auto read = ReadRow(fields, line);
    if (auto* problem = std::get_if<std::string>(&read)) return ImportError{line, *problem};
    const ImportRow& row = std::get<ImportRow>(read);
    if (!rows.empty() && row.index != rows.back().index + 1) {
      return ImportError{line, "the index " + std::to_string(row.index) + " does not follow " +
                                   std::to_string(rows.back().index) +
                                   "; rows must be in index order without gaps"};
    }
    rows.push_back(row);
  }
  if (rows.empty()) {
    return ImportError{static_cast<int>(lines.size()) + 1,
                       "the file holds no draws after its header"};
  }
  return rows;
}

std::variant<ImportPlan, ImportError> PlanImport(const DrawHistory& history,
                                                 const std::vector<ImportRow>& rows) {
  if (rows.empty()) return ImportError{1, "the file holds no draws"};
  const int total = history.TotalDraws();
  ImportPlan plan;
  plan.firstNewIndex = total;
  if (rows.front().index > total) {
    return ImportError{rows.front().line,
                       "the index " + std::to_string(rows.front().index) +
                           " leaves a gap: the latest draw of the history has index " +
                           std::to_string(total - 1) + ", so the next is " + std::to_string(total)};
  }
  for (const ImportRow& row : rows) {
    if (row.index < total) {
      const Draw& stored = history.ArchiveDraw(row.index);
      if (stored != row.numbers) {
        return ImportError{row.line, "the draw of index " + std::to_string(row.index) +
                                         " is stored as " + NumberList(stored) + ", the file has " +
                                         NumberList(row.numbers)};
      }
      ++plan.storedRows;
    } else {
      plan.added.push_back(row.numbers);
    }
  }
  return plan;
}

std::string ImportErrorText(const ImportError& error) {
  return "line " + std::to_string(error.line) + ": " + error.message;
}

}  // namespace lotto
