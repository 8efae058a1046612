// SPDX-License-Identifier: GPL-3.0-or-later
// The Time Period pop-up on the program's menu bar, on a history with dates of its own.
#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/drawing.h"
#include "app/screen_states.h"
#include "data/builtin_history.h"
#include "support/fixtures.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

constexpr int kSunday = 0;

// The Skipping Habit Table's item in the Time Period pop-up, on the program's menu bar, names
// the first draw's date.
TEST(DatedHistoryScreens, TimePeriodMenuSinceTheFirstDraw) {
  struct Row {
    const char* name;
    DrawHistory history;
    const char* text;
  };
  const Row rows[] = {
      {"weekly from 1955", DatedHistory(DrawDays({1955, 1, 9}, 300, {kSunday})),
       "Since January 9, 1955"},
      {"built-in", BuiltinHistory(), "Since November 5, 1983"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QtApp program(row.history);
    ASSERT_TRUE(program.Press(id_SkippingHabit));
    const QAction* item = program.Host().MenuAction(cm_PeriodLast);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), row.text);
  }
}

}  // namespace
}  // namespace lotto::test
