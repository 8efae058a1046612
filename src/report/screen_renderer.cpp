// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/screen_renderer.h"

#include <QWidget>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/analyzer_app.h"
#include "app/command_ids.h"
#include "app/screen_registry.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/qt_user_input.h"
#include "resources/pictures.h"
#include "screens/dated/date_window.h"
#include "screens/screen_factory.h"

namespace lotto {
namespace {

// Where a click picks a number: over the number's bar on the Conjunction Analyzer (any y of
// 31 to 392 is taken), in the middle of the number's row band on Patterns.
constexpr int ConjunctionClickX(int number) { return 12 * number + 39; }
constexpr int kConjunctionClickY = 200;
constexpr int kPatternsClickX = 320;
constexpr int PatternsClickY(int number) { return 7 * number + 20; }

// The longest move of the date screen toward the draw that does not pass it: the menu's jumps
// (not on the entry date screen) and the buttons. 0 when none fits.
int LongestMoveToward(int distance, bool entryVariant) {
  const MoveKind kind = distance < 0 ? MoveKind::Back : MoveKind::Ahead;
  const DateMove* best = nullptr;
  for (const DateMove& move : DateScreenMoves()) {
    if (move.kind != kind || (entryVariant && !move.onEntryVariant)) continue;
    if (move.draws > std::abs(distance)) continue;
    if (best == nullptr || move.draws > best->draws) best = &move;
  }
  return best != nullptr ? best->command : 0;
}

struct ScreenRoute {
  int mainButton;           // 0: the main window itself
  ScreenStateId dateState;  // the date screen on the way, or ss_Main
  bool opensFromDate;       // the date screen's main button opens the screen
  ScreenStateId state;      // where the route ends
};

// The way a user takes to the screen, from its row in the registry.
ScreenRoute RouteOf(ScreenStateId screen) {
  const ScreenRow& row = ScreenOf(screen);
  if (row.openedFrom != ss_Main) {
    return {ScreenOf(row.openedFrom).mainButton, row.openedFrom, true, row.state};
  }
  const bool dateScreen = ScreenOpenedFrom(row.state) != nullptr;
  return {row.mainButton, dateScreen ? row.state : ss_Main, false, row.state};
}

ReportError Unreachable(const std::string& what) {
  return ReportError{kExitDataError, "the screen could not be drawn: " + what};
}

// The program on Qt widgets, and what a user does to it.
class ProgramSession {
 public:
  explicit ProgramSession(DrawHistory history)
      : host_(IconVH()), app_(host_, std::move(history), MakeScreen) {
    host_.SetEvents(&app_);
    app_.Start();
    ProcessQueuedEvents();
  }
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

  SelectionState& Selection() { return app_.State().selection; }
  int TotalDraws() { return app_.State().TotalDraws(); }
  QImage Image(bool wholeWindow) {
    QImage client = host_.ClientImage();
    if (!wholeWindow) return client;
    host_.ClientWidget()->repaint();
    return host_.FrameWidget()->grab().toImage();
  }

  // A push button of the top window, or else an item of its menu.
  std::optional<ReportError> Do(int command) {
    if (PressButton(host_, command) || ChooseMenuItem(host_, command)) return std::nullopt;
    return Unreachable("command " + std::to_string(command) + " is not on the screen");
  }
  void Click(int x, int y) { ClickClientArea(host_, x, y); }

  // Moves the date screen's selection to the draw, with the longest moves that do not pass it.
  std::optional<ReportError> MoveToDraw(int target, bool entryVariant) {
    const int total = TotalDraws();
    constexpr int kLongestMove = 1000;
    int guard = std::abs(target - Selection().SelectedDrawIndex) / kLongestMove + 64;
    while (Selection().SelectedDrawIndex != target && guard-- > 0) {
      const int distance = target - Selection().SelectedDrawIndex;
      int command = 0;
      if (target == total - 1) {
        command = id_LastDraw;
      } else if (target == 0 && !entryVariant) {
        command = id_FirstDraw;
      } else {
        command = LongestMoveToward(distance, entryVariant);
      }
      if (auto error = Do(command)) return error;
    }
    if (Selection().SelectedDrawIndex != target) {
      return Unreachable("draw " + std::to_string(target) + " could not be selected");
    }
    return std::nullopt;
  }

 private:
  QtHost host_;
  TAnalyzerApp app_;
};

std::optional<ReportError> Drive(ProgramSession& session, const RenderRequest& request,
                                 const ScreenRoute& route) {
  if (route.mainButton != 0) {
    if (auto error = session.Do(route.mainButton)) return error;
  }
  if (request.index) {
    const bool entry = route.dateState == ss_EntryDate;
    if (auto error = session.MoveToDraw(*request.index, entry)) return error;
  }
  if (route.opensFromDate) {
    if (auto error = session.Do(id_DateAction)) return error;
  }
  if (request.period) {
    // The Skipping Habit Table takes its periods from the "Time Period" menu, the others from
    // their period buttons.
    const int command = route.state == ss_Skipping ? cm_PeriodFirst + *request.period - 1
                                                   : id_Period2Years + *request.period - 1;
    if (auto error = session.Do(command)) return error;
  }
  if (request.number) {
    switch (route.state) {
      case ss_Conjunction:
        session.Click(ConjunctionClickX(*request.number), kConjunctionClickY);
        break;
      case ss_Patterns:
        session.Click(kPatternsClickX, PatternsClickY(*request.number));
        break;
      case ss_Main:
      case ss_Frequency:
      case ss_Regression:
      case ss_Overdue:
      case ss_ChartDate:
      case ss_EntryDate:
      case ss_GraphDate:
      case ss_Skipping:
      case ss_Random:
      case ss_FrequencyChart:
      case ss_TrendGraph:
      case ss_DataEntry:
        if (auto error = session.Do(cm_NumberFirst + *request.number - 1)) return error;
        break;
    }
  }
  return std::nullopt;
}

// What the user would see is what was asked for: the screen, its number, period and draw.
std::optional<ReportError> CheckReached(ProgramSession& session, const RenderRequest& request,
                                        const ScreenRoute& route) {
  const SelectionState& selection = session.Selection();
  if (selection.ScreenState != route.state) return Unreachable("the screen did not open");
  if (request.number && selection.TestedNumber != *request.number) {
    return Unreachable("the number " + std::to_string(*request.number) + " was not taken");
  }
  if (request.period && selection.SelectedPeriod != *request.period) {
    return Unreachable("the period " + std::to_string(*request.period) + " was not taken");
  }
  if (request.index && selection.SelectedDrawIndex != *request.index) {
    return Unreachable("draw " + std::to_string(*request.index) + " was not selected");
  }
  return std::nullopt;
}

}  // namespace

std::variant<QImage, ReportError> RenderScreenImage(const DrawHistory& history,
                                                    const RenderRequest& request) {
  std::variant<QImage, ReportError> result = ReportError{};
  {
    ProgramSession session(history);
    const ScreenRoute route = RouteOf(request.screen);
    if (auto error = Drive(session, request, route)) {
      result = *error;
    } else {
      // The picture first: a click on the chart becomes the tested number in the paint.
      QImage image = session.Image(request.wholeWindow);
      if (auto failed = CheckReached(session, request, route)) {
        result = *failed;
      } else {
        result = std::move(image);
      }
    }
  }
  // The closed windows' widgets go now, while the QApplication is still there.
  ProcessQueuedEvents();
  return result;
}

}  // namespace lotto
