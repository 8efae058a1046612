// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "analysis/ticket_check.h"
#include "data/draw_calendar.h"
#include "data/two_year_window.h"
#include "report/analysis_tables.h"
#include "report/draw_names.h"

namespace lotto {
namespace {

// The row of a dialog that runs a long computation: its period's prompt and choice, Start and
// Stop, then the progress bar and the status line below it.
struct RunControls {
  QPushButton* start = nullptr;
  QPushButton* stop = nullptr;
  QProgressBar* progress = nullptr;
  QLabel* status = nullptr;
};

RunControls AddRunControls(QDialog& dialog, QVBoxLayout& layout, const QString& promptText,
                           QComboBox& period) {
  auto* controls = new QHBoxLayout;
  auto* prompt = new QLabel(promptText, &dialog);
  prompt->setBuddy(&period);
  controls->addWidget(prompt);
  controls->addWidget(&period);
  RunControls made;
  made.start = new QPushButton(QStringLiteral("&Start"), &dialog);
  made.stop = new QPushButton(QStringLiteral("S&top"), &dialog);
  controls->addWidget(made.start);
  controls->addWidget(made.stop);
  controls->addStretch();
  layout.addLayout(controls);
  made.progress = new QProgressBar(&dialog);
  layout.addWidget(made.progress);
  made.status = new QLabel(&dialog);
  layout.addWidget(made.status);
  return made;
}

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

namespace {

// Each test as the table writes it out for the reader, in the order of kRandomnessTests.
constexpr std::array<const char*, kTestCount> kTestTitles{"The 49 numbers' counts",
                                                          "Pairs drawn together",
                                                          "Gaps: hot and cold numbers",
                                                          "Numbers shared with the draw before",
                                                          "The sum of the six numbers",
                                                          "Neighbouring numbers in a draw",
                                                          "The same counts in every decade",
                                                          "The same counts on every weekday",
                                                          "The same counts in each draw of a day"};

// How often the dialog looks at the simulations' progress.
constexpr int kPollMilliseconds = 30;

}  // namespace

FairnessDialog::FairnessDialog(const DrawHistory& history, QWidget* parent,
                               const SimulationSettings& settings)
    : QDialog(parent), history_(history), settings_(settings) {
  setWindowTitle(QString::fromLatin1(kFairnessTitle));
  auto* layout = new QVBoxLayout(this);
  period_ = PeriodChoice(kWholeHistoryPeriod, history.TotalDraws(), this);
  period_->setCurrentIndex(kWholeHistoryPeriod - 1);
  const RunControls controls =
      AddRunControls(*this, *layout, QStringLiteral("&Draws tested:"), *period_);
  start_ = controls.start;
  stop_ = controls.stop;
  progress_ = controls.progress;
  status_ = controls.status;
  results_ = ResultTable(this);
  layout->addWidget(results_, 1);
  layout->addWidget(Explanation(
      QStringLiteral("Each test holds the draws against %1 simulated fair histories of the same "
                     "length and dates: its p-value is the share of them at least as far from "
                     "fair. ")
              .arg(settings_.simulations) +
          QString::fromLatin1(kFamilyWiseSentence) +
          QStringLiteral(" Here the family is every test at every period of 52 draws or more; "
                         "shorter periods are rough and get no reading. Evidence against fair "
                         "draws is not proof, and no evidence does not prove them fair."),
      this));
  layout->addWidget(CloseAndCopy(this, [this] { return CopyText(); }));
  poll_ = new QTimer(this);
  poll_->setInterval(kPollMilliseconds);
  connect(poll_, &QTimer::timeout, this, [this] { Poll(); });
  connect(start_, &QPushButton::clicked, this, [this] { Start(); });
  connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
  connect(period_, &QComboBox::currentIndexChanged, this, [this] { ShowPeriod(); });
  resize(900, 420);
  Start();
}

FairnessDialog::~FairnessDialog() {
  control_.stop = true;
  EndWorker();
}

bool FairnessDialog::Running() const { return poll_->isActive(); }

void FairnessDialog::EndWorker() {
  if (worker_.joinable()) worker_.join();
}

void FairnessDialog::Start() {
  if (Running()) return;
  EndWorker();
  report_.reset();
  FillTable(*results_, {}, {});
  control_.done = 0;
  control_.stop = false;
  finished_ = false;
  progress_->setRange(0, std::max(settings_.simulations, 1));
  progress_->setValue(0);
  status_->setText(QStringLiteral("Simulating %1 fair histories of %2 draws...")
                       .arg(settings_.simulations)
                       .arg(history_.TotalDraws()));
  start_->setEnabled(false);
  stop_->setEnabled(true);
  stop_->setFocus();
  worker_ = std::thread([this] {
    report_ = TestRandomness(history_, settings_, &control_);
    finished_ = true;
  });
  poll_->start();
}

void FairnessDialog::Stop() {
  if (!Running()) return;
  poll_->stop();
  control_.stop = true;
  EndWorker();
  report_.reset();
  status_->setText(QStringLiteral("Stopped; press Start to test the draws again."));
  start_->setEnabled(true);
  stop_->setEnabled(false);
  start_->setFocus();
}

void FairnessDialog::Poll() {
  progress_->setValue(control_.done.load());
  if (!finished_) return;
  poll_->stop();
  EndWorker();
  progress_->setValue(progress_->maximum());
  status_->setText(QStringLiteral("Tested against %1 simulated fair histories (seed %2).")
                       .arg(report_->simulations)
                       .arg(report_->seed));
  start_->setEnabled(true);
  stop_->setEnabled(false);
  ShowPeriod();
}

// The rows of the period chosen, from the figures of every period.
void FairnessDialog::ShowPeriod() {
  if (!report_ || Running()) return;
  CsvTable rows = RandomnessTable(FiguresForPeriod(*report_, period_->currentIndex() + 1));
  for (std::size_t i = 0; i < rows.rows.size() && i < kTestTitles.size(); ++i) {
    rows.rows[i][0] = kTestTitles[i];
  }
  FillTable(*results_,
            {"Test", "Period", "Statistic", "p-Value", "Family-wise p", "Reading",
             "Degrees of Freedom", "Chi-square p"},
            rows);
  FitWidthTo(*this, *results_);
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
  period_ = PeriodChoice(kLastWindowPeriod, history.TotalDraws(), this);
  const RunControls controls = AddRunControls(
      *this, *layout, QStringLiteral("&Period of the frequency and regression hints:"), *period_);
  start_ = controls.start;
  stop_ = controls.stop;
  progress_ = controls.progress;
  status_ = controls.status;
  results_ = ResultTable(this);
  layout->addWidget(results_, 1);
  layout->addWidget(Explanation(
      QStringLiteral("Before each draw from the 209th on, each hint picks the six numbers it "
                     "ranks highest from the earlier draws only (ties go to the lower number), "
                     "and the draw is checked against them. However the six were picked, a fair "
                     "draw shares with them what it shares with any six numbers: the p-value is "
                     "the chance that fair draws share at least the total the hint matched. ") +
          QString::fromLatin1(kFamilyWiseSentence) +
          QStringLiteral(" Here the family is all 13 hints and periods (Holm's adjustment)."),
      this));
  layout->addWidget(CloseAndCopy(this, [this] { return CopyText(); }));
  slices_ = new QTimer(this);
  slices_->setInterval(0);
  connect(slices_, &QTimer::timeout, this, [this] { WorkSlice(); });
  connect(start_, &QPushButton::clicked, this, [this] { Start(); });
  connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
  connect(period_, &QComboBox::currentIndexChanged, this, [this] { ShowPeriod(); });
  resize(1000, 380);
  Start();
}

HintsDialog::~HintsDialog() = default;

bool HintsDialog::Running() const { return slices_->isActive(); }

void HintsDialog::Start() {
  runs_.clear();
  family_.clear();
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
  for (const BacktestMember& member : BacktestFamily()) {
    runs_.push_back(std::make_unique<Backtest>(
        history_.Archive(), member.hint, std::max(member.period, kFirstPeriod), kFirstTestedIndex));
    total += runs_.back()->Total();
  }
  progress_->setRange(0, total);
  progress_->setValue(0);
  status_->setText(QStringLiteral("Testing the five hints at every period on %1 draws...")
                       .arg(runs_.front()->Total()));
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
  family_.clear();
  for (const auto& run : runs_) family_.push_back(run->Result());
  AdjustOverFamily(family_);
  ShowPeriod();
  status_->setText(FromText(
      "Tested on " + DrawSpanText(history_, kFirstTestedIndex, history_.TotalDraws() - 1) + "."));
  start_->setEnabled(true);
  stop_->setEnabled(false);
}

// The rows of the period chosen, from the family already tested.
void HintsDialog::ShowPeriod() {
  if (family_.empty()) return;
  FillTable(*results_,
            {"Hint", "Period", "Draws", "Shared", "Fair Draws Give", "3 Shared", "Fair: 3",
             "4 Shared", "Fair: 4", "5 Shared", "Fair: 5", "6 Shared", "Fair: 6", "p-Value",
             "Family-wise p", "Reading"},
            BacktestTable(family_, period_->currentIndex() + 1));
  FitWidthTo(*this, *results_);
}

QString HintsDialog::CopyText() const {
  return InputLine(QStringLiteral("Period of the frequency and regression hints"),
                   period_->currentText()) +
         status_->text() + "\n\n" + TableText(*results_);
}

}  // namespace lotto
