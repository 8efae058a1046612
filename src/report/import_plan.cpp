// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/import_plan.h"

#include <algorithm>
#include <string>
#include <utility>

#include "data/draw_calendar.h"
#include "report/report_tables.h"

namespace lotto {

bool SameDraw(const Draw& a, const Draw& b) {
  Draw x = a, y = b;
  std::sort(x.begin(), x.end());
  std::sort(y.begin(), y.end());
  return x == y;
}

namespace {

// The stored draw a row of the file stands for: the draw at the row's place among its date's
// draws, or -1 when the history holds fewer draws on that date (none at all for a date it
// never drew on).
int StoredIndexAt(const DrawHistory& history, const CivilDate& date, int place) {
  const int index = history.FirstDrawOnOrAfter(date) + place;
  if (index >= history.TotalDraws() || history.DateOf(index) != date) return -1;
  return index;
}

// Why a row that must be a stored draw is not the one stored, or empty when it is: the same
// numbers in any order, and the same bonus where both have one.
std::string Mismatch(const DrawHistory& history, int index, const DatedDraw& row) {
  const Draw& stored = history.ArchiveDraw(index);
  const std::string which =
      "the draw of " + DrawDateText(row.date) + " (index " + std::to_string(index) + ")";
  if (!SameDraw(stored, row.numbers)) {
    return which + " is stored as " + NumberList(stored) + ", the file has " +
           NumberList(row.numbers);
  }
  const DrawExtras extras = history.ExtrasOf(index);
  if (extras.HasBonus() && row.extras.HasBonus() && extras.bonus != row.extras.bonus) {
    return which + " is stored with the bonus number " + std::to_string(extras.bonus) +
           ", the file has " + std::to_string(row.extras.bonus);
  }
  return {};
}

DrawFileError NotStored(const DrawHistory& history, const DatedDraw& row, int line) {
  const CivilDate latest = history.DateOf(history.TotalDraws() - 1);
  if (history.FirstDrawOnOrAfter(row.date) < history.TotalDraws() &&
      history.DateOf(history.FirstDrawOnOrAfter(row.date)) == row.date) {
    return DrawFileError{line, "the history holds fewer draws on " + DrawDateText(row.date) +
                                   " than the file, and a row dated before its latest draw (" +
                                   DrawDateText(latest) +
                                   ") must be one of its draws; import --new starts a new "
                                   "history from the file"};
  }
  return DrawFileError{
      line, "the history has no draw on " + DrawDateText(row.date) +
                ", and a row dated before its latest draw (" + DrawDateText(latest) +
                ") must be one of its draws; import --new starts a new history from the file"};
}

}  // namespace

std::variant<ImportPlan, DrawFileError> PlanImport(const DrawHistory& history,
                                                   const DrawFile& file) {
  ImportPlan plan;
  const int total = history.TotalDraws();
  plan.firstAdded = file.rows.size();
  int place = 0;
  for (std::size_t i = 0; i < file.rows.size(); ++i) {
    const DatedDraw row = file.rows[i].Dated();
    const int line = file.rows[i].line;
    place = i > 0 && file.rows[i - 1].day == file.rows[i].day ? place + 1 : 0;
    // The rows rise: once one is after the latest stored draw, all after it are too. On the
    // latest date itself the rows past the draws stored there are new draws of that date.
    const int index = total == 0 ? -1 : StoredIndexAt(history, row.date, place);
    const bool onOrBeforeLatest = total > 0 && !(history.DateOf(total - 1) < row.date);
    if (!onOrBeforeLatest || (index < 0 && row.date == history.DateOf(total - 1))) {
      plan.firstAdded = i;
      break;
    }
    if (index < 0) return NotStored(history, row, line);
    if (std::string mismatch = Mismatch(history, index, row); !mismatch.empty()) {
      return DrawFileError{line, std::move(mismatch)};
    }
    ++plan.storedRows;
  }
  return plan;
}

}  // namespace lotto
