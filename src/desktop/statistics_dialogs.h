#pragma once
// The dialogs of the main window's "Statistics" pop-up, ordinary Qt widgets over the analyses:
// "Check My Numbers..." (a ticket against every draw), "Fairness of the Draws..." (the four
// chi-square tests for a chosen period) and "Do the Hints Beat Chance?..." (the backtest of the
// five hints, worked a slice at a time on the event loop with a progress bar, so the window
// answers and the work can be stopped). Each table holds the same rows as the matching
// lotto-report subcommand, and Copy puts every table on the clipboard as tab-separated text.
// The dialogs read the history they are given and change nothing.

#include <QDialog>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "analysis/backtest.h"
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

class FairnessDialog : public QDialog {
 public:
  FairnessDialog(const DrawHistory& history, QWidget* parent = nullptr);

  QComboBox* Period() const { return period_; }  // item i is period i + 1
  QTableWidget* Results() const { return results_; }
  QString CopyText() const;

 private:
  void Retest();

  const DrawHistory& history_;
  QComboBox* period_ = nullptr;
  QTableWidget* results_ = nullptr;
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

  const DrawHistory& history_;
  QComboBox* period_ = nullptr;
  QPushButton* start_ = nullptr;
  QPushButton* stop_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableWidget* results_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer* slices_ = nullptr;
  std::vector<std::unique_ptr<Backtest>> runs_;
};

}  // namespace lotto
