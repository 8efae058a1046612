#pragma once
// Reading draws for import, in two plain steps that touch no file. ParseImport reads the text
// of a file in the export format (index,date,n1,...,n6; a header row may come first) into rows
// and checks all that needs no history: eight fields, a whole-number index, six different
// numbers 1 to 49, the date of that index by the draw calendar, and indices that follow each
// other without a gap. PlanImport then holds the rows against a history: rows already stored
// must hold exactly the stored draw, and the rest become the draws to add, which must start
// right after the latest. The first fault stops either step with the file's line number.

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "data/draw.h"
#include "data/draw_history.h"

namespace lotto {

// Larger files are refused before anything is read into rows.
inline constexpr std::size_t kMaxImportBytes = 64u * 1024u * 1024u;

struct ImportRow {
  int line = 0;  // 1 = the first line of the file
  int index = 0;
  Draw numbers{};
};

struct ImportError {
  int line = 0;
  std::string message;
};

std::variant<std::vector<ImportRow>, ImportError> ParseImport(std::string_view text);

struct ImportPlan {
  int firstNewIndex = 0;    // the history's TotalDraws
  int storedRows = 0;       // rows that matched a stored draw
  std::vector<Draw> added;  // in index order, from firstNewIndex
};

std::variant<ImportPlan, ImportError> PlanImport(const DrawHistory& history,
                                                 const std::vector<ImportRow>& rows);

// "line 12: ..." as the user reads it.
std::string ImportErrorText(const ImportError& error);

}  // namespace lotto
