#include "report/import_plan.h"

#include <algorithm>

#include "data/draw_calendar.h"
#include "report/report_tables.h"

namespace lotto {
namespace {

// The index of the stored draw held on a day, or -1. The history's dates rise.
int StoredIndexOn(const DrawHistory& history, const CivilDate& date) {
  int low = 0, high = history.TotalDraws() - 1;
  while (low <= high) {
    const int middle = low + (high - low) / 2;
    const CivilDate stored = history.DateOf(middle);
    if (stored == date) return middle;
    if (stored < date) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return -1;
}

}  // namespace

bool SameDraw(const Draw& a, const Draw& b) {
  Draw x = a, y = b;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}

std::variant<ImportPlan, DrawFileError> PlanImport(const DrawHistory& history,
                                                   const DrawFile& file) {
  ImportPlan plan;
  const int total = history.TotalDraws();
  plan.firstAdded = file.rows.size();
  for (std::size_t i = 0; i < file.rows.size(); ++i) {
    const DatedDraw row = file.rows[i].Dated();
    const int line = file.rows[i].line;
    // The rows rise: once one is after the latest stored draw, all after it are too.
    if (total == 0 || history.DateOf(total - 1) < row.date) {
      plan.firstAdded = i;
      break;
    }
    const int index = StoredIndexOn(history, row.date);
    if (index < 0) {
      return DrawFileError{
          line, "the history has no draw on " + DrawDateText(row.date) +
                    ", and a row dated before its latest draw (" +
                    DrawDateText(history.DateOf(total - 1)) +
                    ") must be one of its draws; import --new starts a new history from the file"};
    }
    const Draw& stored = history.ArchiveDraw(index);
    if (!SameDraw(stored, row.numbers)) {
      return DrawFileError{line, "the draw of " + DrawDateText(row.date) + " (index " +
                                     std::to_string(index) + ") is stored as " +
                                     NumberList(stored) + ", the file has " +
                                     NumberList(row.numbers)};
    }
    ++plan.storedRows;
  }
  return plan;
}

}  // namespace lotto
