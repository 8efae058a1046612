// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a player's wheel, as lotto-report wheel writes it (a header, then one row a
// ticket: its number and six numbers) or as a plain list of six numbers a line. Fields may be
// separated by commas, semicolons, tabs or spaces and stand in double quotes; blank lines are
// skipped, and a first line that does not start with a number is taken for a header. The first
// fault stops the reading with its line; no tickets of a faulty file are handed on.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/ticket_check.h"

namespace lotto::wheel {

// Larger files are refused before they are read: a million tickets take some 25 MB.
inline constexpr std::size_t kMaxTicketFileBytes = 32u * 1024u * 1024u;

struct TicketFileError {
  int line = 0;  // 0: the text as a whole
  std::string reason;
};

std::variant<std::vector<Ticket>, TicketFileError> ReadTicketText(std::string_view text);

// "line 4: ..." or the reason alone for the text as a whole.
std::string TicketFileErrorText(const TicketFileError& error);

}  // namespace lotto::wheel
