// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/check_numbers_dialog.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

#include "analysis/prize_check.h"
#include "desktop/dialog_parts.h"
#include "report/analysis_tables.h"
#include "report/draw_names.h"
#include "report/prize_tables.h"

namespace lotto {
namespace {

constexpr int kHighestDigit = 9;
constexpr int kRowPadding = 8;

// The game whose classes the history's draws are checked in; nullptr for the plain game, and
// for a name the table of games does not hold.
const Game* GameOf(const DrawHistory& history) {
  if (history.Game().empty() || history.Game() == kPlainGame) return nullptr;
  return FindGame(history.Game());
}

bool MatchesExtraDigit(const Game* game) {
  if (game == nullptr) return false;
  return std::any_of(game->ruleSets.begin(), game->ruleSets.end(),
                     [](const GameRuleSet& rules) { return rules.matchesExtra; });
}

bool DrawsBonus(const Game& game) {
  return std::any_of(game.ruleSets.begin(), game.ruleSets.end(),
                     [](const GameRuleSet& rules) { return rules.drawsBonus; });
}

// The columns of the winning draws' table in the prize classes.
enum PrizeDrawColumn { kBonusColumn = 5, kExtraDigitColumn = 6, kPayoutColumn = 8 };

QString NumbersText(Ticket ticket) {
  std::sort(ticket.begin(), ticket.end());
  QStringList numbers;
  for (const int number : ticket) numbers << QString::number(number);
  return numbers.join(' ');
}

QString Name(const DrawHistory& history, int index) {
  return FromText(DrawNameText(history, index));
}

}  // namespace

CheckNumbersDialog::CheckNumbersDialog(const DrawHistory& history, QWidget* parent)
    : QDialog(parent), history_(history), game_(GameOf(history)) {
  setWindowTitle(QString::fromLatin1(kCheckNumbersTitle));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(TicketFields());
  status_ = new QLabel(this);
  status_->setWordWrap(true);
  layout->addWidget(status_);
  summary_ = ResultTable(this);
  draws_ = ResultTable(this);
  // Rows a line of text high, so that a game's dozen classes leave room for the draws.
  for (QTableWidget* table : {summary_, draws_}) {
    table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
  }
  const bool plain = game_ == nullptr;
  layout->addWidget(Titled(plain ? QStringLiteral("How often the draws shared 3 to 6 of them")
                                 : QStringLiteral("How often the draws gave each prize class"),
                           summary_, this));
  layout->addWidget(Titled(plain ? QStringLiteral("The draws that shared three or more")
                                 : QStringLiteral("The draws that won a prize class"),
                           draws_, this),
                    1);
  layout->addWidget(Explanation(
      plain
          ? QStringLiteral("\"Chance gives\" is what fair draws give on average in as many draws.")
          : QStringLiteral("\"Chance gives\" is what fair draws give on average in as many draws "
                           "(the bonus number drawn from the 43 balls left, the extra digit one "
                           "of ten). A payout is what one winning ticket was paid, as the game's "
                           "file gave it."),
      this));
  layout->addWidget(CloseAndCopy(this, [this] { return CopyText(); }));
  resize(560, game_ == nullptr ? 520 : 640);
  Recheck();
  summary_->setFixedHeight(HeightForRows(*summary_));
  FitWidthTo(*this, *draws_);
}

QHBoxLayout* CheckNumbersDialog::TicketFields() {
  QWidget* parent = this;
  auto* numbers = new QHBoxLayout;
  auto* prompt = new QLabel(QStringLiteral("Your &numbers:"), parent);
  numbers->addWidget(prompt);
  for (std::size_t i = 0; i < fields_.size(); ++i) {
    auto* field = new QSpinBox(parent);
    field->setRange(1, kHighestNumber);
    field->setValue(static_cast<int>(i) + 1);
    field->setAccessibleName(QStringLiteral("Number %1").arg(i + 1));
    numbers->addWidget(field);
    connect(field, &QSpinBox::valueChanged, this, [this] { Recheck(); });
    fields_[i] = field;
  }
  prompt->setBuddy(fields_.front());
  if (MatchesExtraDigit(game_)) {
    auto* digitPrompt = new QLabel(QStringLiteral("Your extra &digit:"), parent);
    digit_ = new QSpinBox(parent);
    digit_->setRange(0, kHighestDigit);
    digit_->setAccessibleName(QStringLiteral("Extra digit, 0 to 9"));
    digitPrompt->setBuddy(digit_);
    numbers->addSpacing(12);
    numbers->addWidget(digitPrompt);
    numbers->addWidget(digit_);
    connect(digit_, &QSpinBox::valueChanged, this, [this] { Recheck(); });
  }
  numbers->addStretch();
  return numbers;
}

void CheckNumbersDialog::Recheck() {
  Ticket ticket{};
  for (std::size_t i = 0; i < fields_.size(); ++i) ticket[i] = fields_[i]->value();
  const std::string problem = TicketProblem(ticket);
  if (!problem.empty() || history_.TotalDraws() == 0) {
    status_->setText(problem.empty() ? QStringLiteral("There are no draws to check.")
                                     : QStringLiteral("Choose six different numbers: ") +
                                           FromText(problem) + '.');
    FillTable(*summary_, {}, {});
    FillTable(*draws_, {}, {});
    return;
  }
  if (game_ == nullptr) {
    CheckShared(ticket);
  } else {
    CheckInClasses(ticket);
  }
}

QString CheckNumbersDialog::SpanText() const {
  return Name(history_, 0) + " to " + Name(history_, history_.TotalDraws() - 1);
}

void CheckNumbersDialog::CheckShared(const Ticket& ticket) {
  const int last = history_.TotalDraws() - 1;
  const TicketCheck check = CheckTicket(history_.Archive(), ticket, 0, last);
  QString status =
      QStringLiteral("Checked against all %1 draws, %2.").arg(check.draws).arg(SpanText());
  if (!history_.Game().empty() && history_.Game() != kPlainGame) {
    status += QStringLiteral(
                  " The draws' game \"%1\" is not one the program knows, so only "
                  "the numbers shared are counted.")
                  .arg(FromText(history_.Game()));
  }
  status_->setText(status);
  CsvTable summary = CheckSummaryTable(check);
  for (std::size_t i = 0; i < summary.rows.size(); ++i) {
    summary.rows[i][2] = DecimalField(check.summary[i].expected, kShownExpectedPlaces);
  }
  FillTable(*summary_, {"Shared", "Draws", "Chance Gives"}, summary);
  CsvTable draws = CheckTable(history_, check);
  for (std::size_t i = 0; i < draws.rows.size(); ++i) {
    draws.rows[i][1] = DrawNameText(history_, check.matches[i].index);
  }
  FillTable(*draws_, {"Draw Index", "Date", "Shared", "Numbers Shared"}, draws);
}

void CheckNumbersDialog::CheckInClasses(const Ticket& ticket) {
  const PrizeTicket prizeTicket{ticket, digit_ != nullptr ? digit_->value() : kNoTicketDigit};
  const int total = history_.TotalDraws();
  const PrizeCheck check = CheckTicketInClasses(history_, *game_, prizeTicket, 0, total - 1);
  const QString game = FromText(std::string(game_->title));
  if (check.draws == 0) {
    status_->setText(QStringLiteral("None of the %1 draws, %2, falls under prize classes known "
                                    "here for %3.")
                         .arg(total)
                         .arg(SpanText(), game));
  } else if (check.drawsWithoutRules == 0) {
    status_->setText(QStringLiteral("Checked against all %1 draws, %2, in the prize classes of %3.")
                         .arg(total)
                         .arg(SpanText(), game));
  } else {
    status_->setText(QStringLiteral("Checked against %1 of the %2 draws, %3, in the prize "
                                    "classes of %4; the prize classes of the other %5 are not "
                                    "known here.")
                         .arg(check.draws)
                         .arg(total)
                         .arg(SpanText(), game)
                         .arg(check.drawsWithoutRules));
  }
  FillTable(*summary_, {"Class", "Draws", "Chance Gives"},
            PrizeSummaryTable(check, kShownExpectedPlaces));
  CsvTable draws = PrizeCheckTable(history_, check);
  for (std::size_t i = 0; i < draws.rows.size(); ++i) {
    draws.rows[i][1] = DrawNameText(history_, check.wins[i].index);
  }
  FillTable(*draws_,
            {"Draw Index", "Date", "Shared", "Numbers Shared", "Draw Number", "Bonus",
             "Extra Digit", "Class", "Payout"},
            draws);
  // A field that neither the game nor the draws have would be a column left empty.
  draws_->setColumnHidden(kBonusColumn, !DrawsBonus(*game_) && !history_.KeepsBonus());
  draws_->setColumnHidden(kExtraDigitColumn,
                          !MatchesExtraDigit(game_) && !history_.KeepsExtraDigit());
  draws_->setColumnHidden(kPayoutColumn, history_.Payouts().empty());
}

QString CheckNumbersDialog::InputsText() const {
  Ticket ticket{};
  for (std::size_t i = 0; i < fields_.size(); ++i) ticket[i] = fields_[i]->value();
  QString text = InputLine(QStringLiteral("Your numbers"), NumbersText(ticket));
  if (digit_ != nullptr) {
    text += InputLine(QStringLiteral("Your extra digit"), QString::number(digit_->value()));
  }
  return text;
}

QString CheckNumbersDialog::CopyText() const {
  return InputsText() + status_->text() + "\n\n" + TableText(*summary_) + '\n' + TableText(*draws_);
}

}  // namespace lotto
