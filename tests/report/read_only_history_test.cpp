// SPDX-License-Identifier: GPL-3.0-or-later
// A saved history this user may read but not write, for the report: the subcommands that only
// read its draws work on them, and an import is refused with the real cause, the file left as it
// was.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>

#include "data/builtin_history.h"
#include "data/history_store.h"
#include "report/csv.h"
#include "report/report_tables.h"
#include "report_run.h"
#include "support/child_stopped_by_permissions.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

TEST(ReadOnlyHistory, ItsDrawsAreReadAndAnImportIsRefusedWithTheCause) {
  QTemporaryDir temporary;
  ASSERT_TRUE(temporary.isValid());
  const fs::path base = temporary.path().toStdString();
  fs::permissions(base, fs::perms::all);
  const fs::path data = base / "data";
  const fs::path file = data / kHistoryFileName;
  const std::string said = AsUserStoppedByPermissions([&] {
    fs::create_directory(data);
    {
      HistoryStore store(file);
      if (!store.StartNewHistory(BuiltinHistory())) return std::string("not saved");
    }
    DrawHistory longer = BuiltinHistory();
    longer.AppendDraw(Draw{3, 11, 19, 27, 35, 43});
    const fs::path input = data / "longer.csv";
    WriteBytes(input, CsvText(ExportTable(longer)));
    fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    const ReportRun exported = RunInProcess({"export", "--history", file.string()});
    const ReportRun imported = RunInProcess({"import", input.string(), "--history", file.string()});
    const bool same = exported.out == CsvText(ExportTable(BuiltinHistory()));
    return std::to_string(exported.exitCode) + std::to_string(same) +
           std::to_string(imported.exitCode) + imported.err;
  });
  fs::permissions(data, fs::perms::owner_all);
  ASSERT_GE(said.size(), 3u) << said;
  EXPECT_EQ(said.substr(0, 3), "011") << said;
  EXPECT_EQ(said.substr(3), "lotto-report: the saved draws in " + file.string() +
                                " could not be used: the file may not be written: this user may "
                                "not write in its folder " +
                                data.string() +
                                ", where every save writes its journal (Permission denied); the "
                                "file is left as it is\n");
}

}  // namespace
}  // namespace lotto::test
