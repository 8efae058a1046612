// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small histories for tests, and an application started on a headless host.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/analyzer_app.h"
#include "data/draw_history.h"
#include "support/headless_host.h"

namespace lotto::test {

// A history of the given draws, oldest first; the ring and header follow from them.
DrawHistory HistoryOf(std::vector<Draw> draws);
// `count` draws, each the same six numbers.
DrawHistory RepeatedHistory(const Draw& draw, int count);
// A history of `count` draws cycling through 1..49 so every number appears evenly, with the
// latest draws replaced by `latest` (oldest first).
DrawHistory EvenHistory(int count, const std::vector<Draw>& latest = {});

// The first `count` days from `first` on, `first` included, that fall on one of the weekdays
// (0 = Sunday to 6 = Saturday).
std::vector<CivilDate> DrawDays(CivilDate first, int count, std::vector<int> weekdays);
// A history of EvenHistory's numbers held on the given dates.
DrawHistory DatedHistory(const std::vector<CivilDate>& dates);

// Everything a history holds beside its ring (the draws with their dates and extras, the
// payouts, the game and the file it came from), for comparing two histories whole.
struct WholeHistory {
  std::vector<DatedDraw> draws;
  std::map<int, std::vector<ClassPayout>> payouts;
  std::string game;
  std::string source;
  friend bool operator==(const WholeHistory&, const WholeHistory&) = default;
};
WholeHistory WholeOf(const DrawHistory& history);

// An application with every screen, started on a headless host.
struct HeadlessApp {
  explicit HeadlessApp(DrawHistory history);
  HeadlessHost host;
  std::unique_ptr<TAnalyzerApp> app;

  SelectionState& Selection() { return app->State().selection; }
  void Command(int id) { app->Command(id); }
};

}  // namespace lotto::test
