// SPDX-License-Identifier: GPL-3.0-or-later
// Import when the system's lock calls start failing at some point of the run: whatever it says
// agrees with what the file holds afterwards. Imported means the file holds the draws, "nothing
// was imported" means it does not, and an outcome the program could not read back is told as
// not known, never as nothing imported.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "data/builtin_history.h"
#include "data/history_store.h"
#include "report/csv.h"
#include "report/report_tables.h"
#include "report_run.h"
#include "support/fault_vfs.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

constexpr Draw kAdded[] = {{3, 11, 19, 27, 35, 43}, {2, 8, 14, 30, 41, 49}, {5, 6, 7, 18, 29, 40}};

// The number of draws the saved history holds, read with nothing failing.
int StoredDraws(const fs::path& file) {
  HistoryStore store(file);
  auto loaded = store.Load();
  return loaded && loaded.Value() ? loaded.Value()->TotalDraws() : -1;
}

TEST(ImportOutcome, WhatImportSaysIsWhatTheFileHolds) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const fs::path base = fs::path(folder.path().toStdString());
  const fs::path file = base / "history.sqlite";
  const fs::path saved = base / "saved.sqlite";
  {
    HistoryStore store(saved);
    ASSERT_TRUE(store.Load());
    ASSERT_TRUE(store.StartNewHistory(BuiltinHistory()));
  }
  DrawHistory longer = BuiltinHistory();
  for (const Draw& draw : kAdded) longer.AppendDraw(draw);
  const fs::path input = base / "longer.csv";
  WriteBytes(input, CsvText(ExportTable(longer)));
  const std::vector<std::string> args{"import", input.string(), "--history", file.string()};

  FaultVfs vfs;
  fs::copy_file(saved, file, fs::copy_options::overwrite_existing);
  vfs.Arm(FaultCall::Unlock, 0);
  ASSERT_EQ(RunInProcess(args).exitCode, 0);
  const int unlocks = vfs.Count(FaultCall::Unlock);
  ASSERT_GT(unlocks, 2);

  int notKnownButHeld = 0;
  for (int nth = 1; nth <= unlocks; ++nth) {
    SCOPED_TRACE("locks fail from unlock " + std::to_string(nth) + " of " +
                 std::to_string(unlocks));
    fs::copy_file(saved, file, fs::copy_options::overwrite_existing);
    vfs.ArmLocksFailingFrom(FaultCall::Unlock, nth);
    const ReportRun run = RunInProcess(args);
    vfs.Arm(FaultCall::Unlock, 0);
    const int held = StoredDraws(file);
    ASSERT_TRUE(held == kBuiltinTotalDraws || held == kBuiltinTotalDraws + 3) << held;
    const bool inFile = held == kBuiltinTotalDraws + 3;
    const bool notKnown = run.err.find(": not known whether the 3 draws were imported into " +
                                       file.string() + ": ") != std::string::npos;
    if (run.exitCode == 0) {
      EXPECT_TRUE(inFile) << run.out;
      EXPECT_NE(run.out.find("Imported 3 draws"), std::string::npos) << run.out;
    } else if (notKnown) {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.err.find("nothing was imported"), std::string::npos) << run.err;
      EXPECT_NE(run.err.find("The file may hold them; run the same import again to see"),
                std::string::npos)
          << run.err;
      if (inFile) ++notKnownButHeld;
    } else {
      // Refused at the start, or told that nothing was imported.
      EXPECT_FALSE(inFile) << run.err;
    }
  }
  // The lock given back after the commit is among them: the file holds the draws, and the
  // reading back that would show it fails too.
  EXPECT_GT(notKnownButHeld, 0);
}

}  // namespace
}  // namespace lotto::test
