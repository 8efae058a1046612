// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The dialogs of the main window's "Tickets" pop-up, ordinary Qt widgets over the wheels of
// analysis/wheel: "Make a Wheel..." (the numbers chosen on a 7 x 7 grid, the guarantee, then the
// search on a worker thread with a progress bar and Stop, the tickets in a table to copy or save
// as lotto-report wheel writes them) and "Check a Wheel..." (a file of tickets, the pool and the
// guarantee; the M-sets the wheel misses). The sentences under the tables are the command's own.
// Neither dialog reads or changes the history.

#include <QDialog>
#include <QString>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/ticket_check.h"
#include "analysis/wheel/wheel_guarantee.h"
#include "analysis/wheel/wheel_search.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QTableWidget;
class QThread;
class QTimer;

namespace lotto {

inline constexpr const char* kMakeWheelTitle = "Make a Wheel";
inline constexpr const char* kCheckWheelTitle = "Check a Wheel";
inline constexpr const char* kWheelNotSavedCaption = "Wheel Not Saved";

// How the dialogs ask for a file: an empty path is a cancelled dialog. Tests give their own in
// place of the file dialogs.
struct WheelFileChoosers {
  std::function<std::filesystem::path(QWidget* parent)> ticketFileToOpen;
  std::function<std::filesystem::path(QWidget* parent)> wheelFileToSave;
};

// The desktop's file dialogs, starting in the user's home folder.
WheelFileChoosers SystemWheelFileChoosers();

// The 49 numbers as check buttons in seven rows of seven, as the entry screen lays them out. The
// grid is one stop of Tab; the arrow keys move between the numbers and Space checks one.
class NumberGrid : public QWidget {
 public:
  explicit NumberGrid(QWidget* parent = nullptr);

  std::vector<int> Chosen() const;  // ascending
  void SetChosen(const std::vector<int>& numbers);
  QAbstractButton* Button(int number) const;  // 1 to 49
  // Called after each change of the numbers chosen.
  void OnChange(std::function<void()> changed) { changed_ = std::move(changed); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void TakeTabStop(int number) const;

  std::array<QAbstractButton*, kHighestNumber> buttons_{};
  std::function<void()> changed_;
};

class MakeWheelDialog : public QDialog {
 public:
  explicit MakeWheelDialog(WheelFileChoosers choosers, QWidget* parent = nullptr);
  ~MakeWheelDialog() override;

  NumberGrid* Grid() const { return grid_; }
  QComboBox* GuaranteeChoice() const { return guarantee_; }  // the guarantees, 2 if 2 first
  QPushButton* MakeButton() const { return make_; }
  QPushButton* StopButton() const { return stop_; }
  QPushButton* CopyButton() const { return copy_; }
  QPushButton* SaveButton() const { return save_; }
  QProgressBar* Progress() const { return progress_; }
  QTableView* Tickets() const { return table_; }
  QLabel* Status() const { return status_; }
  bool Running() const;
  QString CopyText() const;

 private:
  void Refresh();
  void Start();
  void Stop();
  void ShowProgress();
  void Finish();
  void SaveAs();
  void EndSearch();

  class TicketModel;

  WheelFileChoosers choosers_;
  NumberGrid* grid_ = nullptr;
  QComboBox* guarantee_ = nullptr;
  QPushButton* make_ = nullptr;
  QPushButton* stop_ = nullptr;
  QPushButton* copy_ = nullptr;
  QPushButton* save_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QTableView* table_ = nullptr;
  TicketModel* model_ = nullptr;
  QLabel* status_ = nullptr;
  QTimer* poll_ = nullptr;
  QThread* thread_ = nullptr;
  std::unique_ptr<wheel::WheelSearchMonitor> monitor_;
  // Written by the worker thread, read once it has ended.
  wheel::WheelSearchResult result_;
  std::vector<int> searchedPool_;
  wheel::Guarantee searchedGuarantee_;
  bool stopped_ = false;
};

class CheckWheelDialog : public QDialog {
 public:
  explicit CheckWheelDialog(WheelFileChoosers choosers, QWidget* parent = nullptr);

  QLineEdit* File() const { return file_; }
  QPushButton* BrowseButton() const { return browse_; }
  QPushButton* FileNumbersButton() const { return fileNumbers_; }
  NumberGrid* Grid() const { return grid_; }
  QComboBox* GuaranteeChoice() const { return guarantee_; }
  QPushButton* CheckButton() const { return check_; }
  QTableWidget* Missed() const { return missed_; }
  QLabel* Status() const { return status_; }
  QString CopyText() const;

 private:
  void Browse();
  void TakeFileNumbers();
  void Check();

  WheelFileChoosers choosers_;
  QLineEdit* file_ = nullptr;
  QPushButton* browse_ = nullptr;
  QPushButton* fileNumbers_ = nullptr;
  NumberGrid* grid_ = nullptr;
  QComboBox* guarantee_ = nullptr;
  QPushButton* check_ = nullptr;
  QTableWidget* missed_ = nullptr;
  QLabel* status_ = nullptr;
};

}  // namespace lotto
