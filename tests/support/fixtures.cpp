// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fixtures.h"

#include <algorithm>

#include "screens/screen_factory.h"

namespace lotto::test {

DrawHistory HistoryOf(std::vector<Draw> draws) {
  return DrawHistory::FromArchive(std::move(draws));
}

DrawHistory RepeatedHistory(const Draw& draw, int count) {
  return HistoryOf(std::vector<Draw>(static_cast<std::size_t>(count), draw));
}

DrawHistory EvenHistory(int count, const std::vector<Draw>& latest) {
  std::vector<Draw> draws;
  int next = 0;
  for (int i = 0; i < count; ++i) {
    Draw draw{};
    for (auto& number : draw) {
      number = static_cast<std::uint8_t>(next % 49 + 1);
      ++next;
    }
    draws.push_back(draw);
  }
  for (std::size_t i = 0; i < latest.size() && i < draws.size(); ++i) {
    draws[draws.size() - latest.size() + i] = latest[i];
  }
  return HistoryOf(std::move(draws));
}

std::vector<CivilDate> DrawDays(CivilDate first, int count, std::vector<int> weekdays) {
  std::vector<CivilDate> days;
  if (weekdays.empty()) return days;
  for (CivilDate day = first; static_cast<int>(days.size()) < count; day = AddDays(day, 1)) {
    if (std::find(weekdays.begin(), weekdays.end(), WeekdayOf(day)) != weekdays.end()) {
      days.push_back(day);
    }
  }
  return days;
}

DrawHistory DatedHistory(const std::vector<CivilDate>& dates) {
  const DrawHistory numbers = EvenHistory(static_cast<int>(dates.size()));
  std::vector<DatedDraw> rows;
  for (std::size_t i = 0; i < dates.size(); ++i) rows.push_back({dates[i], numbers.Archive()[i]});
  return DrawHistory::FromDatedDraws(rows);
}

HeadlessApp::HeadlessApp(DrawHistory history)
    : app(std::make_unique<TAnalyzerApp>(host, std::move(history), MakeScreen)) {
  app->Start();
}

WholeHistory WholeOf(const DrawHistory& history) {
  WholeHistory whole{{}, history.Payouts(), history.Game(), history.SourceName()};
  for (int i = 0; i < history.TotalDraws(); ++i) {
    whole.draws.push_back({history.DateOf(i), history.ArchiveDraw(i), history.ExtrasOf(i)});
  }
  return whole;
}

}  // namespace lotto::test
