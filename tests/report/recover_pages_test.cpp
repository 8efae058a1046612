// SPDX-License-Identifier: GPL-3.0-or-later
// recover on saved files damaged in every way a disk damages them: every draw outside the damaged
// pages comes back, in order, through lotto-report, with what was left out told, and the
// damaged file (and its journal) left as they were.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "data/draw_file_reader.h"
#include "data/history_store.h"
#include "data/store/hot_journal.h"
#include "report_run.h"
#include "support/damaged_histories.h"
#include "support/fixtures.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

// Every draw with a bonus number, an extra digit and a draw number, which recovery keeps too.
DrawHistory WithExtras(DrawHistory history) {
  for (int i = 0; i < history.TotalDraws(); ++i) {
    const Draw draw = history.ArchiveDraw(i);
    int bonus = 1;
    while (DrawContains(draw, bonus)) ++bonus;
    history.ReplaceDraw(
        i, draw,
        DrawExtras{static_cast<std::uint8_t>(bonus), static_cast<std::int8_t>(i % 10), 1000 + i});
  }
  return history;
}

class DamagedSavedHistory : public ::testing::TestWithParam<DamageKind> {
 protected:
  static void SetUpTestSuite() {
    folder_ = new QTemporaryDir;
    history_ = new DrawHistory(WithExtras(SampleHistory(3000)));
    intact_ =
        new fs::path(WriteSavedHistory(fs::path(folder_->path().toStdString()), *history_, 1024));
  }
  static void TearDownTestSuite() {
    delete intact_;
    delete history_;
    delete folder_;
  }
  static QTemporaryDir* folder_;
  static DrawHistory* history_;
  static fs::path* intact_;
};
QTemporaryDir* DamagedSavedHistory::folder_ = nullptr;
DrawHistory* DamagedSavedHistory::history_ = nullptr;
fs::path* DamagedSavedHistory::intact_ = nullptr;

TEST_P(DamagedSavedHistory, RecoversEveryDrawOutsideTheDamage) {
  const DamagedFile damaged = Damaged(*intact_, GetParam().damage);
  QTemporaryDir scratch;
  const fs::path damagedFile = fs::path(scratch.path().toStdString()) / "damaged.sqlite";
  WriteFileBytes(damagedFile, damaged.bytes);
  if (damaged.journal) WriteFileBytes(JournalPathOf(damagedFile), *damaged.journal);
  std::vector<std::int64_t> expected =
      DrawsOutside(SqlitePageReader(FileBytes(*intact_)), damaged.changed);

  const fs::path out = fs::path(scratch.path().toStdString()) / "draws.csv";
  const ReportRun run = RunInProcess({"recover", damagedFile.string(), "-o", out.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(FileBytes(damagedFile), damaged.bytes);
  if (damaged.journal) {
    EXPECT_EQ(FileBytes(JournalPathOf(damagedFile)), *damaged.journal);
  }

  // Every draw outside the damage is written as saved (the sample's dates are all different,
  // so a date names its draw), in index order, and no draw the file never held.
  struct Saved {
    std::int64_t rowId;
    Draw numbers;
    DrawExtras extras;
  };
  std::map<std::int64_t, Saved> savedByDate;  // by yyyymmdd
  for (const TableRow& row : RowsAsSqliteReadsThem(*intact_, "draws")) {
    Saved saved{row.rowId, {}, {}};
    for (std::size_t j = 0; j < saved.numbers.size(); ++j) {
      saved.numbers[j] = static_cast<std::uint8_t>(row.values[1 + j].integer);
    }
    saved.extras = {static_cast<std::uint8_t>(row.values[8].integer),
                    static_cast<std::int8_t>(row.values[9].integer),
                    static_cast<std::int32_t>(row.values[10].integer)};
    savedByDate[row.values[7].integer] = saved;
  }
  const DrawFileResult read = ReadDrawText(ReadBytes(out));
  ASSERT_TRUE(std::holds_alternative<DrawFile>(read));
  const DrawFile& file = std::get<DrawFile>(read);
  std::vector<std::int64_t> recovered;
  for (std::size_t i = 0; i < file.rows.size(); ++i) {
    const CivilDate date = file.rows[i].Date();
    const auto saved = savedByDate.find(date.year * 10000 + date.month * 100 + date.day);
    ASSERT_NE(saved, savedByDate.end()) << i;
    EXPECT_EQ(file.rows[i].numbers, saved->second.numbers) << i;
    EXPECT_EQ(file.rows[i].Extras(), saved->second.extras) << i;
    recovered.push_back(saved->second.rowId);
  }
  EXPECT_TRUE(std::is_sorted(recovered.begin(), recovered.end()));
  EXPECT_TRUE(std::includes(recovered.begin(), recovered.end(), expected.begin(), expected.end()))
      << recovered.size() << " recovered, " << expected.size() << " outside the damage";
  if (GetParam().damage != Damage::HotJournal) {
    if (recovered.size() < static_cast<std::size_t>(history_->TotalDraws())) {
      EXPECT_NE(run.out.find("Left out:"), std::string::npos) << run.out;
    }
  } else {
    EXPECT_NE(run.out.find("The journal beside the file was played back"), std::string::npos)
        << run.out;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryDamage, DamagedSavedHistory, ::testing::ValuesIn(kDamageKinds),
                         [](const auto& test) {
                           std::string name = test.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace lotto::test
