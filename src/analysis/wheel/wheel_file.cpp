// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/wheel/wheel_file.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace lotto::wheel {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kTicketWithNumber = kNumbersPerDraw + 1;

bool IsSeparator(char c) { return c == ',' || c == ';' || c == '\t' || c == ' ' || c == '\r'; }

// The line's fields, quotes taken off; runs of separators count as one.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (start < line.size()) {
    while (start < line.size() && IsSeparator(line[start])) ++start;
    std::size_t end = start;
    while (end < line.size() && !IsSeparator(line[end])) ++end;
    if (end > start) {
      std::string_view field = line.substr(start, end - start);
      if (field.size() >= 2 && field.front() == '"' && field.back() == '"') {
        field = field.substr(1, field.size() - 2);
      }
      fields.push_back(field);
    }
    start = end;
  }
  return fields;
}

std::optional<int> WholeNumber(std::string_view field) {
  int value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc{} || end != field.data() + field.size() || field.front() == '-') {
    return {};
  }
  return value;
}

// The ticket of a line of whole numbers, or what is wrong with it.
std::variant<Ticket, std::string> TicketOf(const std::vector<int>& numbers) {
  if (numbers.size() != kNumbersPerDraw && numbers.size() != kTicketWithNumber) {
    return std::to_string(numbers.size()) +
           " numbers; a ticket is six numbers, with or without its ticket number before them";
  }
  Ticket ticket{};
  const std::size_t first = numbers.size() - kNumbersPerDraw;
  for (std::size_t i = 0; i < ticket.size(); ++i) ticket[i] = numbers[first + i];
  if (std::string problem = TicketProblem(ticket); !problem.empty()) return problem;
  return ticket;
}

}  // namespace

std::variant<std::vector<Ticket>, TicketFileError> ReadTicketText(std::string_view text) {
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
    text.remove_prefix(kByteOrderMark.size());
  }
  std::vector<Ticket> tickets;
  bool seenLine = false;
  int lineNumber = 0;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::vector<std::string_view> fields = Fields(text.substr(start, end - start));
    start = end + 1;
    ++lineNumber;
    if (fields.empty()) continue;
    std::vector<int> numbers;
    for (const std::string_view field : fields) {
      const std::optional<int> number = WholeNumber(field);
      if (!number) break;
      numbers.push_back(*number);
    }
    const bool header = !seenLine && numbers.empty();
    seenLine = true;
    if (header) continue;
    if (numbers.size() < fields.size()) {
      return TicketFileError{
          lineNumber, "\"" + std::string(fields[numbers.size()]) + "\" is not a whole number"};
    }
    auto ticket = TicketOf(numbers);
    if (auto* problem = std::get_if<std::string>(&ticket)) {
      return TicketFileError{lineNumber, *problem};
    }
    tickets.push_back(std::get<Ticket>(ticket));
  }
  if (tickets.empty()) return TicketFileError{0, "holds no tickets"};
  return tickets;
}

std::string TicketFileErrorText(const TicketFileError& error) {
  if (error.line == 0) return error.reason;
  return "line " + std::to_string(error.line) + ": " + error.reason;
}

}  // namespace lotto::wheel
