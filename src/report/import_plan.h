// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The draws of a file held against a stored history, for `import` without --new, in one plain
// step that touches no file. A row dated on or before the latest stored draw must be a stored
// draw: the one at the row's place among the draws of its date, with the same six numbers (in
// any order, as the entry screen takes them) and the same bonus number where both have one; it
// is checked and never written again. The rows after the latest stored draw are added, each with
// its own date, and so are the rows of the latest date past the draws stored on it: the next
// file a lottery publishes adds exactly its new draws. The first fault stops the plan with the
// file's line.

#include <cstddef>
#include <variant>

#include "data/draw_file_reader.h"
#include "data/draw_history.h"

namespace lotto {

struct ImportPlan {
  int storedRows = 0;  // rows that are stored draws already: the file's first draws
  // The file's draws from this one on are later than the latest stored draw, to be added; the
  // file's draws, not a copy, since a file may hold a million.
  std::size_t firstAdded = 0;
};

std::variant<ImportPlan, DrawFileError> PlanImport(const DrawHistory& history,
                                                   const DrawFile& file);

// The same six numbers, whatever their order.
bool SameDraw(const Draw& a, const Draw& b);

}  // namespace lotto
