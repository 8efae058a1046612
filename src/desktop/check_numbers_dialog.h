// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Check My Numbers...": a ticket against every draw of the history, in the prize classes of the
// history's game. With the plain game, the draws that shared three or more of its numbers and
// how often 3 to 6 were shared; with a game from the table of games, the draws that gave the
// ticket a class under the rules of their date (with the shared numbers, draw number, bonus,
// extra digit, class and payout) and how often each class came. Where a rule set of the game
// matches an extra digit, the ticket's digit (0 to 9) is asked for beside its six numbers; the
// numbers may be given in any order. Every draw is named by its date, and by its place where
// its date holds several; the expected counts have two decimals. The rows are those of
// report/prize_tables.h and report/analysis_tables.h. The dialog reads the history it is given
// and changes nothing.

#include <QDialog>
#include <QString>
#include <array>

#include "analysis/ticket_check.h"
#include "data/draw_history.h"
#include "data/games.h"

class QHBoxLayout;
class QLabel;
class QSpinBox;
class QTableWidget;

namespace lotto {

inline constexpr const char* kCheckNumbersTitle = "Check My Numbers";

class CheckNumbersDialog : public QDialog {
 public:
  CheckNumbersDialog(const DrawHistory& history, QWidget* parent = nullptr);

  std::array<QSpinBox*, kNumbersPerDraw> Fields() const { return fields_; }
  // The ticket's extra digit; nullptr where the game matches none.
  QSpinBox* Digit() const { return digit_; }
  QTableWidget* Summary() const { return summary_; }
  QTableWidget* Draws() const { return draws_; }
  QLabel* Status() const { return status_; }
  // The inputs (numbers, digit), the status line, then both tables.
  QString CopyText() const;

 private:
  QHBoxLayout* TicketFields();
  void Recheck();
  void CheckShared(const Ticket& ticket);
  void CheckInClasses(const Ticket& ticket);
  QString InputsText() const;
  QString SpanText() const;

  const DrawHistory& history_;
  const Game* game_ = nullptr;  // nullptr for the plain game
  std::array<QSpinBox*, kNumbersPerDraw> fields_{};
  QSpinBox* digit_ = nullptr;
  QTableWidget* summary_ = nullptr;
  QTableWidget* draws_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace lotto
