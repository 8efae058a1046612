// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/wheel_dialogs.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <set>
#include <string>

#include "analysis/wheel/wheel_verifier.h"
#include "desktop/statistics_dialogs.h"
#include "report/csv.h"
#include "report/report_output.h"
#include "report/wheel_command.h"
#include "report/wheel_tables.h"

namespace lotto {
namespace {

constexpr int kPollMilliseconds = 100;
constexpr int kProgressSteps = 1000;
constexpr int kGridColumns = 7;
constexpr QSize kNumberButtonSize{34, 26};

QString Text(const std::string& text) { return QString::fromStdString(text); }

std::filesystem::path PathOf(const QString& file) {
  return file.isEmpty() ? std::filesystem::path() : std::filesystem::path(file.toStdString());
}

// Every guarantee a wheel can give, "2 if 2" to "6 if 6"; the item's data is 10 T + M.
QComboBox* GuaranteeCombo(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  for (int hold = wheel::kLowestHold; hold <= kNumbersPerDraw; ++hold) {
    for (int drawn = hold; drawn <= kNumbersPerDraw; ++drawn) {
      combo->addItem(Text(wheel::GuaranteeText({hold, drawn})), 10 * hold + drawn);
    }
  }
  combo->setCurrentIndex(combo->findData(33));
  combo->setAccessibleName(QStringLiteral("Guarantee"));
  return combo;
}

wheel::Guarantee GuaranteeOf(const QComboBox& combo) {
  const int value = combo.currentData().toInt();
  return {value / 10, value % 10};
}

bool PoolSize(std::size_t count) {
  return count >= static_cast<std::size_t>(wheel::kFewestPoolNumbers) &&
         count <= static_cast<std::size_t>(wheel::kMostPoolNumbers);
}

QString ChosenText(std::size_t count) {
  return QStringLiteral("%1 %2 chosen; a wheel takes %3 to %4.")
      .arg(count)
      .arg(count == 1 ? QStringLiteral("number") : QStringLiteral("numbers"))
      .arg(wheel::kFewestPoolNumbers)
      .arg(wheel::kMostPoolNumbers);
}

// The column titles and the rows of a table's model, cells separated by tabs.
QString ModelText(const QAbstractItemModel& model) {
  QStringList titles;
  for (int column = 0; column < model.columnCount(); ++column) {
    titles << model.headerData(column, Qt::Horizontal).toString();
  }
  QString text = titles.join('\t') + '\n';
  for (int row = 0; row < model.rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < model.columnCount(); ++column) {
      cells << model.data(model.index(row, column)).toString();
    }
    text += cells.join('\t') + '\n';
  }
  return text;
}

// Ctrl+C (or the desktop's own copy key) on a table copies what the Copy button does, instead of
// the one cell the view would copy.
class CopyKey : public QObject {
 public:
  CopyKey(QWidget* view, std::function<QString()> text)
      : QObject(view), view_(view), text_(std::move(text)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == view_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
      QApplication::clipboard()->setText(text_());
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QWidget* view_;
  std::function<QString()> text_;
};

void ReadOnlyRows(QTableView& view) {
  view.setEditTriggers(QAbstractItemView::NoEditTriggers);
  view.setSelectionBehavior(QAbstractItemView::SelectRows);
  view.verticalHeader()->setVisible(false);
  view.setWordWrap(false);
}

QLabel* Wrapped(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  return label;
}

QPushButton* ActionButton(QDialogButtonBox* box, const QString& text) {
  QPushButton* button = box->addButton(text, QDialogButtonBox::ActionRole);
  button->setAutoDefault(false);
  return button;
}

QGroupBox* NumbersBox(const QString& title, NumberGrid* grid, QWidget* parent) {
  auto* box = new QGroupBox(title, parent);
  auto* layout = new QVBoxLayout(box);
  layout->addWidget(grid);
  return box;
}

}  // namespace

WheelFileChoosers SystemWheelFileChoosers() {
  return {
      [](QWidget* parent) {
        return PathOf(QFileDialog::getOpenFileName(
            parent, QString::fromLatin1(kCheckWheelTitle), QDir::homePath(),
            QStringLiteral("Ticket files (*.csv *.txt);;All files (*)")));
      },
      [](QWidget* parent) {
        return PathOf(QFileDialog::getSaveFileName(
            parent, QStringLiteral("Save the Wheel"), QDir::home().filePath("wheel.csv"),
            QStringLiteral("CSV files (*.csv);;All files (*)")));
      },
  };
}

// ---- The grid of numbers

NumberGrid::NumberGrid(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("Your numbers"));
  auto* layout = new QGridLayout(this);
  layout->setSpacing(2);
  layout->setContentsMargins(0, 0, 0, 0);
  // A chosen number stands out in the highlight colour, and the focus in a thick frame.
  setStyleSheet(QStringLiteral(
      "QToolButton { border: 1px solid palette(mid); border-radius: 3px; padding: 2px; }"
      "QToolButton:checked { background-color: palette(highlight); "
      "color: palette(highlighted-text); }"
      "QToolButton:focus { border: 2px solid palette(text); }"));
  for (int number = 1; number <= kHighestNumber; ++number) {
    auto* button = new QToolButton(this);
    button->setText(QString::number(number));
    button->setCheckable(true);
    button->setMinimumSize(kNumberButtonSize);
    button->setAccessibleName(QStringLiteral("Number %1").arg(number));
    button->installEventFilter(this);
    layout->addWidget(button, (number - 1) / kGridColumns, (number - 1) % kGridColumns);
    connect(button, &QToolButton::toggled, this, [this] {
      if (changed_) changed_();
    });
    buttons_[static_cast<std::size_t>(number - 1)] = button;
  }
  TakeTabStop(1);
}

// The grid is one stop of Tab, at the button last focused; the arrows move within it.
void NumberGrid::TakeTabStop(int number) const {
  for (int other = 1; other <= kHighestNumber; ++other) {
    Button(other)->setFocusPolicy(other == number ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

bool NumberGrid::eventFilter(QObject* watched, QEvent* event) {
  const auto found = std::find(buttons_.begin(), buttons_.end(), watched);
  if (found == buttons_.end()) return QWidget::eventFilter(watched, event);
  const int number = static_cast<int>(found - buttons_.begin()) + 1;
  if (event->type() == QEvent::FocusIn) TakeTabStop(number);
  if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
  int next = number;
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
      next = number - 1;
      break;
    case Qt::Key_Right:
      next = number + 1;
      break;
    case Qt::Key_Up:
      next = number - kGridColumns;
      break;
    case Qt::Key_Down:
      next = number + kGridColumns;
      break;
    default:
      return QWidget::eventFilter(watched, event);
  }
  if (next >= 1 && next <= kHighestNumber) Button(next)->setFocus(Qt::OtherFocusReason);
  return true;
}

std::vector<int> NumberGrid::Chosen() const {
  std::vector<int> numbers;
  for (int number = 1; number <= kHighestNumber; ++number) {
    if (Button(number)->isChecked()) numbers.push_back(number);
  }
  return numbers;
}

// It changes the buttons the grid holds, not their pointers.
// NOLINTNEXTLINE(readability-make-member-function-const)
void NumberGrid::SetChosen(const std::vector<int>& numbers) {
  for (int number = 1; number <= kHighestNumber; ++number) {
    Button(number)->setChecked(std::find(numbers.begin(), numbers.end(), number) != numbers.end());
  }
}

QAbstractButton* NumberGrid::Button(int number) const {
  return buttons_[static_cast<std::size_t>(number - 1)];
}

// ---- Make a Wheel

// The tickets as rows: the ticket's number, then its six numbers. A wheel may hold many
// thousands of tickets, so the rows are read from the tickets, not copied into items.
class MakeWheelDialog::TicketModel : public QAbstractTableModel {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  void SetTickets(std::vector<Ticket> tickets) {
    beginResetModel();
    tickets_ = std::move(tickets);
    endResetModel();
  }
  const std::vector<Ticket>& TicketsShown() const { return tickets_; }

  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : static_cast<int>(tickets_.size());
  }
  int columnCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : 1 + kNumbersPerDraw;
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    if (index.column() == 0) return index.row() + 1;
    return tickets_[static_cast<std::size_t>(index.row())]
                   [static_cast<std::size_t>(index.column() - 1)];
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
    return section == 0 ? QStringLiteral("Ticket") : QStringLiteral("N%1").arg(section);
  }

 private:
  std::vector<Ticket> tickets_;
};

MakeWheelDialog::MakeWheelDialog(WheelFileChoosers choosers, QWidget* parent)
    : QDialog(parent), choosers_(std::move(choosers)) {
  setWindowTitle(QString::fromLatin1(kMakeWheelTitle));
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  grid_ = new NumberGrid(this);
  top->addWidget(NumbersBox(QStringLiteral("Your &numbers"), grid_, this));
  auto* side = new QVBoxLayout;
  guarantee_ = GuaranteeCombo(this);
  auto* prompt = new QLabel(QStringLiteral("&Guarantee:"), this);
  prompt->setBuddy(guarantee_);
  side->addWidget(prompt);
  side->addWidget(guarantee_);
  side->addWidget(Wrapped(QStringLiteral("\"T if M\": whenever M of the six drawn numbers are "
                                         "among yours, one of the tickets holds T of them."),
                          this));
  auto* clear = new QPushButton(QStringLiteral("C&lear the Numbers"), this);
  make_ = new QPushButton(QStringLiteral("&Make the Wheel"), this);
  stop_ = new QPushButton(QStringLiteral("S&top"), this);
  for (QPushButton* button : {clear, make_, stop_}) {
    button->setAutoDefault(false);
    side->addWidget(button);
  }
  side->addStretch();
  top->addLayout(side, 1);
  layout->addLayout(top);
  progress_ = new QProgressBar(this);
  progress_->setAccessibleName(QStringLiteral("Search progress"));
  progress_->setRange(0, kProgressSteps);
  progress_->setValue(0);
  layout->addWidget(progress_);
  status_ = Wrapped(ChosenText(0), this);
  layout->addWidget(status_);
  model_ = new TicketModel(this);
  table_ = new QTableView(this);
  table_->setModel(model_);
  table_->setAccessibleName(QStringLiteral("Tickets"));
  ReadOnlyRows(*table_);
  table_->resizeColumnsToContents();
  table_->installEventFilter(new CopyKey(table_, [this] { return CopyText(); }));
  layout->addWidget(table_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  copy_ = ActionButton(buttons, QStringLiteral("&Copy"));
  save_ = ActionButton(buttons, QStringLiteral("Save &As..."));
  layout->addWidget(buttons);
  poll_ = new QTimer(this);
  connect(poll_, &QTimer::timeout, this, [this] { ShowProgress(); });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(clear, &QPushButton::clicked, this, [this] { grid_->SetChosen({}); });
  connect(make_, &QPushButton::clicked, this, [this] { Start(); });
  connect(stop_, &QPushButton::clicked, this, [this] { Stop(); });
  connect(copy_, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(CopyText()); });
  connect(save_, &QPushButton::clicked, this, [this] { SaveAs(); });
  grid_->OnChange([this] { Refresh(); });
  resize(640, 620);
  Refresh();
}

MakeWheelDialog::~MakeWheelDialog() { EndSearch(); }

bool MakeWheelDialog::Running() const { return thread_ != nullptr; }

QString MakeWheelDialog::CopyText() const { return status_->text() + "\n\n" + ModelText(*model_); }

void MakeWheelDialog::Refresh() {
  const bool running = Running();
  const std::size_t chosen = grid_->Chosen().size();
  grid_->setEnabled(!running);
  guarantee_->setEnabled(!running);
  make_->setEnabled(!running && PoolSize(chosen));
  stop_->setEnabled(running);
  const bool shown = !running && model_->rowCount({}) > 0;
  copy_->setEnabled(shown);
  save_->setEnabled(shown);
  if (!running && model_->rowCount({}) == 0) status_->setText(ChosenText(chosen));
}

void MakeWheelDialog::Start() {
  if (Running() || !PoolSize(grid_->Chosen().size())) return;
  searchedPool_ = grid_->Chosen();
  searchedGuarantee_ = GuaranteeOf(*guarantee_);
  model_->SetTickets({});
  monitor_ = std::make_unique<wheel::WheelSearchMonitor>();
  stopped_ = false;
  wheel::WheelSearchSettings settings;
  settings.monitor = monitor_.get();
  thread_ = QThread::create([this, settings] {
    result_ = wheel::SearchWheel(searchedPool_, searchedGuarantee_, settings);
  });
  connect(thread_, &QThread::finished, this, [this] { Finish(); });
  progress_->setRange(0, 0);  // busy until the search knows its budget
  status_->setText(QStringLiteral("Looking for the fewest tickets that guarantee %1 over your "
                                  "%2 numbers...")
                       .arg(Text(wheel::GuaranteeText(searchedGuarantee_)))
                       .arg(searchedPool_.size()));
  thread_->start();
  poll_->start(kPollMilliseconds);
  Refresh();
  stop_->setFocus();
}

void MakeWheelDialog::Stop() {
  if (!Running()) return;
  stopped_ = true;
  monitor_->stop = true;
  stop_->setEnabled(false);
}

void MakeWheelDialog::ShowProgress() {
  if (!Running()) return;
  const std::uint64_t budget = monitor_->budget.load();
  if (budget == 0) return;
  const std::uint64_t moves = std::min(monitor_->moves.load(), budget);
  progress_->setRange(0, kProgressSteps);
  progress_->setValue(static_cast<int>(moves * kProgressSteps / budget));
}

void MakeWheelDialog::Finish() {
  if (!Running()) return;
  thread_->wait();
  thread_->deleteLater();
  thread_ = nullptr;
  poll_->stop();
  progress_->setRange(0, kProgressSteps);
  progress_->setValue(stopped_ ? progress_->value() : kProgressSteps);
  model_->SetTickets(result_.tickets);
  table_->resizeColumnsToContents();
  if (result_.tickets.empty()) {
    status_->setText(QStringLiteral("No wheel passed its check; nothing is shown."));
  } else {
    const WheelRequest request{.numbers = searchedPool_, .guarantee = searchedGuarantee_};
    wheel::WheelSearchResult shown = result_;
    // A stop the user asked for is no time cap.
    if (stopped_) shown.cutShort = false;
    status_->setText(
        (stopped_ ? QStringLiteral("Stopped before the end of the search. ") : QString()) +
        Text(WheelSummary(request, shown)));
  }
  Refresh();
  make_->setFocus();
}

void MakeWheelDialog::EndSearch() {
  if (!Running()) return;
  disconnect(thread_, nullptr, this, nullptr);
  monitor_->stop = true;
  thread_->wait();
  delete thread_;
  thread_ = nullptr;
}

void MakeWheelDialog::SaveAs() {
  const std::filesystem::path file = choosers_.wheelFileToSave(this);
  if (file.empty()) return;
  const std::string text = CsvText(WheelTicketTable(model_->TicketsShown()));
  if (auto problem = WriteFileAtomically(file.string(), text)) {
    QMessageBox::warning(this, QString::fromLatin1(kWheelNotSavedCaption),
                         Text(file.string() + " could not be written: " + *problem));
    return;
  }
  status_->setText(status_->text() + QStringLiteral(" Saved as %1.").arg(Text(file.string())));
}

// ---- Check a Wheel

CheckWheelDialog::CheckWheelDialog(WheelFileChoosers choosers, QWidget* parent)
    : QDialog(parent), choosers_(std::move(choosers)) {
  setWindowTitle(QString::fromLatin1(kCheckWheelTitle));
  auto* layout = new QVBoxLayout(this);
  auto* fileRow = new QHBoxLayout;
  file_ = new QLineEdit(this);
  file_->setAccessibleName(QStringLiteral("Wheel file"));
  auto* prompt = new QLabel(QStringLiteral("&Wheel file:"), this);
  prompt->setBuddy(file_);
  browse_ = new QPushButton(QStringLiteral("&Browse..."), this);
  fileNumbers_ = new QPushButton(QStringLiteral("Numbers of the &File"), this);
  fileRow->addWidget(prompt);
  fileRow->addWidget(file_, 1);
  fileRow->addWidget(browse_);
  fileRow->addWidget(fileNumbers_);
  layout->addLayout(fileRow);
  auto* middle = new QHBoxLayout;
  grid_ = new NumberGrid(this);
  middle->addWidget(NumbersBox(QStringLiteral("Your &numbers"), grid_, this));
  auto* side = new QVBoxLayout;
  guarantee_ = GuaranteeCombo(this);
  auto* guaranteePrompt = new QLabel(QStringLiteral("&Guarantee:"), this);
  guaranteePrompt->setBuddy(guarantee_);
  check_ = new QPushButton(QStringLiteral("C&heck the Wheel"), this);
  side->addWidget(guaranteePrompt);
  side->addWidget(guarantee_);
  side->addWidget(check_);
  side->addStretch();
  middle->addLayout(side, 1);
  layout->addLayout(middle);
  status_ = Wrapped(QStringLiteral("Every set of M of your numbers is tried against the "
                                   "tickets; the first 20 that no ticket holds T of are listed."),
                    this);
  layout->addWidget(status_);
  missed_ = new QTableWidget(this);
  missed_->setAccessibleName(QStringLiteral("Missed sets"));
  ReadOnlyRows(*missed_);
  missed_->installEventFilter(new CopyKey(missed_, [this] { return CopyText(); }));
  layout->addWidget(missed_, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* copy = ActionButton(buttons, QStringLiteral("&Copy"));
  layout->addWidget(buttons);
  for (QPushButton* button : {browse_, fileNumbers_, check_}) button->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(copy, &QPushButton::clicked, this,
          [this] { QApplication::clipboard()->setText(CopyText()); });
  connect(browse_, &QPushButton::clicked, this, [this] { Browse(); });
  connect(fileNumbers_, &QPushButton::clicked, this, [this] { TakeFileNumbers(); });
  connect(check_, &QPushButton::clicked, this, [this] { Check(); });
  resize(640, 560);
}

QString CheckWheelDialog::CopyText() const {
  return status_->text() + "\n\n" + ModelText(*missed_->model());
}

void CheckWheelDialog::Browse() {
  const std::filesystem::path file = choosers_.ticketFileToOpen(this);
  if (!file.empty()) file_->setText(Text(file.string()));
}

void CheckWheelDialog::TakeFileNumbers() {
  auto read = ReadWheelFile(file_->text().toStdString());
  if (auto* problem = std::get_if<std::string>(&read)) {
    status_->setText(Text(*problem) + '.');
    return;
  }
  std::set<int> numbers;
  for (const Ticket& ticket : std::get<std::vector<Ticket>>(read)) {
    numbers.insert(ticket.begin(), ticket.end());
  }
  if (!PoolSize(numbers.size())) {
    status_->setText(QStringLiteral("The tickets hold %1 different numbers; a wheel's numbers "
                                    "are %2 to %3, so choose them on the grid.")
                         .arg(numbers.size())
                         .arg(wheel::kFewestPoolNumbers)
                         .arg(wheel::kMostPoolNumbers));
    return;
  }
  grid_->SetChosen({numbers.begin(), numbers.end()});
}

void CheckWheelDialog::Check() {
  FillTable(*missed_, {}, {});
  const std::vector<int> pool = grid_->Chosen();
  if (file_->text().isEmpty()) {
    status_->setText(QStringLiteral("Choose the file of tickets first."));
    return;
  }
  if (!PoolSize(pool.size())) {
    status_->setText(ChosenText(pool.size()));
    return;
  }
  auto read = ReadWheelFile(file_->text().toStdString());
  if (auto* problem = std::get_if<std::string>(&read)) {
    status_->setText(Text(*problem) + '.');
    return;
  }
  const auto& tickets = std::get<std::vector<Ticket>>(read);
  const wheel::Guarantee guarantee = GuaranteeOf(*guarantee_);
  const wheel::WheelCheck check = wheel::CheckWheel(pool, guarantee, tickets);
  QStringList titles{QStringLiteral("Missed")};
  for (int i = 1; i <= guarantee.drawn; ++i) titles << QStringLiteral("N%1").arg(i);
  FillTable(*missed_, titles, MissedSetsTable(guarantee, check));
  status_->setText(Text(
      WheelCheckSummary(WheelRequest{.numbers = pool, .guarantee = guarantee}, tickets, check)));
}

}  // namespace lotto
