// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs of the main window's "Statistics" pop-up, ordinary Qt widgets over the analyses:
// "Check My Numbers..." (a ticket against every draw), "Fairness of the Draws..." (the fairness
// tests for a chosen period, their p-values from simulated fair histories run on other threads)
// and "Do the Hints Beat Chance?..." (the backtest of the five hints at every period, worked a
// slice at a time on the event loop). Both long runs show a progress bar and can be stopped
// while the window keeps answering. Each table holds the same rows as the matching
// lotto-report subcommand, and Copy puts every table on the clipboard as tab-separated text.
// The dialogs read the history they are given and change nothing.

#include <QDialog>
#include <QString>
#include <array>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "analysis/backtest.h"
#include "analysis/randomness.h"
#include "data/draw_history.h"
#include "desktop/check_numbers_dialog.h"
#include "desktop/dialog_parts.h"
#include "report/csv.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace lotto {

inline constexpr const char* kFairnessTitle = "Fairness of the Draws";
inline constexpr const char* kHintsTitle = "Do the Hints Beat Chance?";
// What a family-wise p-value means, as both fairness dialogs say it.
inline constexpr const char* kFamilyWiseSentence =
    "A family-wise p-value allows for every figure of the family being looked at: fair draws "
    "give one below 0.05 anywhere in the family only one time in twenty.";

class FairnessDialog : public QDialog {
 public:
  FairnessDialog(const DrawHistory& history, QWidget* parent = nullptr,
                 const SimulationSettings& settings = {});
  ~FairnessDialog() override;

  QComboBox* Period() const { return period_; }  // item i is period i + 1
  QPushButton* StartButton() const { return start_; }
  QPushButton* StopButton() const { return stop_; }
  QProgressBar* Progress() const { return progress_; }
  QTableWidget* Results() const { return results_; }
  QLabel* Status() const { return status_; }
  bool Running() const;
  QString CopyText() const;

 private:
  void Start();
  void Stop();
  void Poll();
  void ShowPeriod();
  void EndWorker();

  const DrawHistory& history_;
  SimulationSettings settings_;
  QComboBox* period_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableWidget* results_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer* poll_ = nullptr;
  // The simulations run on a thread of their own (and it on every core), watched through
  // control_; report_ is written by that thread before finished_ is set, and read after.
  SimulationControl control_;
  std::atomic<bool> finished_{false};
  std::thread worker_;
  std::optional<RandomnessReport> report_;
};

class HintsDialog : public QDialog {
 public:
  HintsDialog(const DrawHistory& history, QWidget* parent = nullptr);
  ~HintsDialog() override;

  QComboBox* Period() const { return period_; }  // item i is period i + 1
  QPushButton* StartButton() const { return start_; }
  QPushButton* StopButton() const { return stop_; }
  QProgressBar* Progress() const { return progress_; }
  QTableWidget* Results() const { return results_; }
  QLabel* Status() const { return status_; }
  bool Running() const;
  QString CopyText() const;

 private:
  void Start();
  void Stop();
  void WorkSlice();
  void Finish();
  void ShowPeriod();

  const DrawHistory& history_;
  QComboBox* period_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableWidget* results_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer* slices_ = nullptr;
  std::vector<std::unique_ptr<Backtest>> runs_;  // one per member of BacktestFamily()
  std::vector<BacktestResult> family_;           // their results once finished
};

}  // namespace lotto
