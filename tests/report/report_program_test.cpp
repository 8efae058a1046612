// SPDX-License-Identifier: GPL-3.0-or-later
// The built lotto-report started as a user starts it: its exit codes, its standard output and
// error, the files it writes, and the program's data folder it finds on its own.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <filesystem>
#include <variant>

#include "data/builtin_history.h"
#include "report/screen_renderer.h"
#include "report_run.h"
#include "support/built_program.h"
#include "support/test_environment.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

class ReportProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (BuildDir().empty()) GTEST_SKIP() << "run under CTest to know where the program is";
    ASSERT_TRUE(data_.isValid());
    // A data folder of the test's own, and no platform chosen: the program picks offscreen.
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert("XDG_DATA_HOME", data_.path());
    environment_.remove("QT_QPA_PLATFORM");
  }

  ReportRun Run(const QStringList& args) {
    return RunBuiltProgram("lotto-report", args, environment_, 120000);
  }

  fs::path Data() const { return data_.path().toStdString(); }

  QTemporaryDir data_;
  QProcessEnvironment environment_;
};

TEST_F(ReportProgram, PrintsTheFiguresOfTheBuiltInDrawsWhenNoneAreSaved) {
  const ReportRun run = Run({"frequency", "--period", "2"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, RunInProcess({"frequency", "--period", "2", "--builtin"}).out);
  EXPECT_EQ(run.out.rfind("number,count,expected,z\n1,", 0), 0u);
}

TEST_F(ReportProgram, ExitCodesAndOneLineOnStandardError) {
  const ReportRun bad = Run({"regression", "--number", "50"});
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, "lotto-report: --number: 50 is out of range; the allowed range is 1 to 49\n");

  const ReportRun missing = Run({"export", "--history", (Data() / "none.sqlite").c_str()});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err.find('\n'), missing.err.size() - 1);

  EXPECT_EQ(Run({"--help"}).exitCode, 0);
}

TEST_F(ReportProgram, WritesTheNamedFileAndNothingElse) {
  const fs::path file = Data() / "overdue.csv";
  const ReportRun run = Run({"overdue", "-o", file.c_str()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadBytes(file), RunInProcess({"overdue", "--builtin"}).out);

  const ReportRun nowhere = Run({"overdue", "-o", (Data() / "no" / "folder.csv").c_str()});
  EXPECT_EQ(nowhere.exitCode, 1);
  EXPECT_NE(nowhere.err.find("could not be written"), std::string::npos) << nowhere.err;
}

TEST_F(ReportProgram, ImportsIntoTheProgramsDataFolder) {
  const fs::path input = Data() / "new.csv";
  WriteBytes(input, "1017,\"Saturday March  1, 1997\",3,11,19,27,35,43\n");
  const ReportRun run = Run({"import", input.c_str()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Where the program's start-up looks for its saved draws.
  EXPECT_TRUE(fs::exists(Data() / "lotto-analyzer" / "history.sqlite")) << run.out;
  const auto lines = Lines(Run({"changes"}).out);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(lines[1].find(',')), ",1017,,3 11 19 27 35 43");
  const ReportRun again = Run({"import", input.c_str(), "--history",
                               (Data() / "lotto-analyzer" / "history.sqlite").c_str()});
  EXPECT_EQ(again.exitCode, 0);  // the same draw again: nothing new
  EXPECT_NE(again.out.find("No new draws"), std::string::npos);
}

TEST_F(ReportProgram, RendersOnTheOffscreenPlatformByItself) {
  const fs::path file = Data() / "regression.png";
  const ReportRun run = Run({"render", "regression", "--number", "17", "-o", file.c_str()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  QImage written(QString::fromStdString(file.string()));
  ASSERT_EQ(written.size(), QSize(638, 440));
  auto inProcess = RenderScreenImage(BuiltinHistory(), {ss_Regression, 17, {}, {}});
  ASSERT_TRUE(std::holds_alternative<QImage>(inProcess));
  EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
            std::get<QImage>(inProcess).convertToFormat(QImage::Format_RGB32));
}

// The font is inside the program: on a machine with no font at all (a font configuration that
// names no font folder) every screen with text is drawn exactly as here.
TEST_F(ReportProgram, ScreensLookTheSameWithNoFontInstalled) {
  const fs::path config = Data() / "fonts.conf";
  WriteBytes(config, "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" +
                         (Data() / "font-cache").string() + "</cachedir></fontconfig>\n");
  environment_.insert("FONTCONFIG_FILE", QString::fromStdString(config.string()));
  struct Case {
    const char* name;
    ScreenStateId screen;
  };
  const Case cases[] = {{"main", ss_Main}, {"regression", ss_Regression}, {"entry", ss_DataEntry}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = Data() / (std::string(c.name) + ".png");
    const ReportRun run = Run({"render", c.name, "-o", file.c_str()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto inProcess = RenderScreenImage(BuiltinHistory(), {c.screen, {}, {}, {}});
    ASSERT_TRUE(std::holds_alternative<QImage>(inProcess));
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32),
              std::get<QImage>(inProcess).convertToFormat(QImage::Format_RGB32));
  }
}

}  // namespace
}  // namespace lotto::test
