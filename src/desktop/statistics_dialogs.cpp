#include "desktop/statistics_dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <string>

#include "analysis/randomness.h"
#include "analysis/ticket_check.h"
#include "data/draw_calendar.h"
#include "data/two_year_window.h"
#include "report/analysis_tables.h"
#include "report/draw_names.h"

namespace lotto {
namespace {

// A slice of the backtest takes about this long, so the window keeps answering between slices.
constexpr int kSliceMilliseconds = 15;
constexpr int kDrawsPerStep = 250;

QString PeriodCaption(int period, int totalDraws) {
  if (period == kWholeHistoryPeriod) return QStringLiteral("Every Draw (%1)").arg(totalDraws);
  return QStringLiteral("The Latest %1 Draws").arg(PeriodLength[static_cast<std::size_t>(period)]);
}

QComboBox* PeriodChoice(int lastPeriod, int totalDraws, QWidget* parent) {
  auto* choice = new QComboBox(parent);
  for (int period = kFirstPeriod; period <= lastPeriod; ++period) {
    choice->addItem(PeriodCaption(period, totalDraws));
  }
  return choice;
}

}  // namespace

// ---- Fairness of the Draws

FairnessDialog::FairnessDialog(const DrawHistory& history, QWidget* parent)
    : QDialog(parent), history_(history) {
  setWindowTitle(QString::fromLatin1(kFairnessTitle));
  auto* layout = new QVBoxLayout(this);
  auto* choice = new QHBoxLayout;
  period_ = PeriodChoice(kWholeHistoryPeriod, history.TotalDraws(), this);
  period_->setCurrentIndex(kWholeHistoryPeriod - 1);
  auto* prompt = new QLabel(QStringLiteral("&Draws tested:"), this);
  prompt->setBuddy(period_);
  choice->addWidget(prompt);
  choice->addWidget(period_);
  choice->addStretch();
  layout->addLayout(choice);
  results_ = ResultTable(this);
  layout->addWidget(results_, 1);
  layout->addWidget(Explanation(
      QStringLiteral("Each test compares the draws with what fair draws give. A p-value below "
                     "0.05 is evidence against fair draws, not proof: one fair test in twenty "
                     "reads so by chance alone. A p-value above it does not prove the draws "
                     "fair; it only finds nothing against them."),
      this));
  layout->addWidget(CloseAndCopy(this, [this] { return CopyText(); }));
  connect(period_, &QComboBox::currentIndexChanged, this, [this] { Retest(); });
  resize(640, 300);
  Retest();
  FitWidthTo(*this, *results_);
}

void FairnessDialog::Retest() {
  const auto results = TestRandomness(history_.Archive(), period_->currentIndex() + 1);
  CsvTable rows = RandomnessTable(results);
  const char* names[] = {"The 49 numbers' counts", "The 1176 pairs' counts",
                         "Gaps between drawings of a number", "Numbers shared by successive draws"};
  for (std::size_t i = 0; i < rows.rows.size() && i < std::size(names); ++i)
    rows.rows[i][0] = names[i];
  FillTable(*results_, {"Test", "Statistic", "Degrees of Freedom", "p-Value", "Reading"}, rows);
}

QString FairnessDialog::CopyText() const {
  return InputLine(QStringLiteral("Draws tested"), period_->currentText()) + '\n' +
         TableText(*results_);
}

// ---- Do the Hints Beat Chance?

HintsDialog::HintsDialog(const DrawHistory& history, QWidget* parent)
    : QDialog(parent), history_(history) {
  setWindowTitle(QString::fromLatin1(kHintsTitle));
  auto* layout = new QVBoxLayout(this);
  auto* controls = new QHBoxLayout;
  period_ = PeriodChoice(kLastWindowPeriod, history.TotalDraws(), this);
  auto* prompt = new QLabel(QStringLiteral("&Period of the frequency and regression hints:"), this);
  prompt->setBuddy(period_);
  controls->addWidget(prompt);
  controls->addWidget(period_);
  start_ = new QPushButton(QStringLiteral("&Start"), this);
  stop_ = new QPushButton(QStringLiteral("S&top"), this);
  controls->addWidget(start_);
  controls->addWidget(stop_);
  controls->addStretch();
  layout->addLayout(controls);
  progress_ = new QProgressBar(this);
  layout->addWidget(progress_);
  status_ = new QLabel(this);
  layout->addWidget(status_);
  results_ = ResultTable(this);
  layout->addWidget(results_, 1);
  layout->addWidget(Explanation(
      QStringLiteral("Before each draw from the 209th on, each hint picks the six numbers it "
                     "ranks highest from the earlier draws only (ties go to the lower number), "
                     "and the draw is checked against them. Any six numbers share 0.7347 with a "
                     "fair draw on average; a hint whose 95 % interval holds that mean predicts "
                     "nothing."),
      this));
  layout->addWidget(CloseAndCopy(this, [this] { return CopyText(); }));
  slices_ = new QTimer(this);
  slices_->setInterval(0);
  connect(slices_, &QTimer::timeout, this, [this] { WorkSlice(); });
  connect(start_, &QPushButton::clicked, this, [this] { Start(); });
  connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
  connect(period_, &QComboBox::currentIndexChanged, this, [this] { Start(); });
  resize(1000, 380);
  Start();
}

HintsDialog::~HintsDialog() = default;

bool HintsDialog::Running() const { return slices_->isActive(); }

void HintsDialog::Start() {
  runs_.clear();
  FillTable(*results_, {}, {});
  if (history_.TotalDraws() <= kFirstTestedIndex) {
    slices_->stop();
    progress_->setRange(0, 1);
    progress_->setValue(0);
    start_->setEnabled(false);
    stop_->setEnabled(false);
    status_->setText(QStringLiteral("The hints need more than %1 draws to be tested; the "
                                    "history holds %2.")
                         .arg(kFirstTestedIndex)
                         .arg(history_.TotalDraws()));
    return;
  }
  int total = 0;
  for (Hint hint : kHints) {
    runs_.push_back(std::make_unique<Backtest>(history_.Archive(), hint,
                                               period_->currentIndex() + 1, kFirstTestedIndex));
    total += runs_.back()->Total();
  }
  progress_->setRange(0, total);
  progress_->setValue(0);
  status_->setText(QStringLiteral("Testing the five hints on %1 draws...").arg(total / 5));
  start_->setEnabled(false);
  stop_->setEnabled(true);
  stop_->setFocus();
  slices_->start();
}

void HintsDialog::Stop() {
  if (!Running()) return;
  slices_->stop();
  runs_.clear();
  status_->setText(QStringLiteral("Stopped; press Start to test the hints again."));
  start_->setEnabled(true);
  stop_->setEnabled(false);
  start_->setFocus();
}

void HintsDialog::WorkSlice() {
  QElapsedTimer clock;
  clock.start();
  int done = 0;
  bool finished = true;
  for (const auto& run : runs_) {
    while (!run->Finished() && clock.elapsed() < kSliceMilliseconds) run->Step(kDrawsPerStep);
    done += run->Done();
    finished = finished && run->Finished();
  }
  progress_->setValue(done);
  if (finished) Finish();
}

void HintsDialog::Finish() {
  slices_->stop();
  std::vector<BacktestResult> results;
  for (const auto& run : runs_) results.push_back(run->Result());
  FillTable(*results_,
            {"Hint", "Period", "Draws", "Mean Shared", "Low 95 %", "High 95 %", "3 Shared",
             "4 Shared", "5 Shared", "6 Shared", "Chance's Mean", "Reading"},
            BacktestTable(results));
  FitWidthTo(*this, *results_);
  status_->setText(FromText(
      "Tested on " + DrawSpanText(history_, kFirstTestedIndex, history_.TotalDraws() - 1) + "."));
  start_->setEnabled(true);
  stop_->setEnabled(false);
}

QString HintsDialog::CopyText() const {
  return InputLine(QStringLiteral("Period of the frequency and regression hints"),
                   period_->currentText()) +
         status_->text() + "\n\n" + TableText(*results_);
}

}  // namespace lotto
