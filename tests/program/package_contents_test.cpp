// SPDX-License-Identifier: GPL-3.0-or-later
// What the package ships names no invented address: scripts/find-placeholders.sh finds every
// name that stands for no real place and nothing else, and the build's install, every file of
// it, holds none.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <string>

#include "support/test_environment.h"

namespace lotto::test {
namespace {

const QString kScanner = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../scripts/find-placeholders.sh");

struct ScriptRun {
  int exitCode = -1;
  std::string out, err;
};

ScriptRun Start(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  if (!process.waitForFinished(120000)) process.kill();
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

TEST(PackageContents, TheScannerFindsEveryNameThatStandsForNoRealPlace) {
  struct Case {
    const char* name;
    const char* text;
    const char* found;  // what the scanner prints after "FILE:1: ", or nullptr for nothing
  };
  const Case cases[] = {
      {"an address under example.org", "Maintainer: A B <ab@lotto-analyzer.example.org>\n",
       "lotto-analyzer.example.org"},
      {"example.com in a web address", "see https://example.com/draws\n", "example.com"},
      {"example.net in capitals", "HOST=WWW.EXAMPLE.NET\n", "WWW.EXAMPLE.NET"},
      {"a name under .example", "<url>https://lotto.example/</url>\n", "lotto.example"},
      {"a name under .invalid", "ci@build.invalid\n", "build.invalid"},
      {"a name under .test at a sentence's end", "Mail us at news.test.\n", "news.test"},
      {"a name under .localhost", "http://app.localhost:8080/\n", "app.localhost"},
      {"an address at localhost", " -- Builder <root@localhost>  Thu\n", "root@localhost"},
      {"a real name that starts like one", "example.org.uk and examples.org\n", nullptr},
      {"words with test and localhost", "unit.tests, localhost:631, a.testing\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath("shipped.txt");
    Write(file, c.text);
    const ScriptRun run = Start(kScanner, {folder.path()});
    EXPECT_EQ(run.exitCode, c.found == nullptr ? 0 : 1) << run.err;
    EXPECT_EQ(run.out, c.found == nullptr ? "" : file.toStdString() + ":1: " + c.found + "\n");
  }
}

TEST(PackageContents, TheScannerReadsCompressedFilesAndTheProgramsBytes) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString page = folder.filePath("page.1");
  Write(page, ".TH PAGE 1\nwrite to x@lists.example.com\n");
  ASSERT_EQ(Start("gzip", {"-9n", page}).exitCode, 0);
  Write(folder.filePath("program"), QByteArray("\x7f"
                                               "ELF\0\0https://a.test/\0\x01",
                                               22));
  const ScriptRun run = Start(kScanner, {folder.path()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.out, folder.filePath("page.1.gz").toStdString() + ":2: lists.example.com\n" +
                         folder.filePath("program").toStdString() + ":1: a.test\n");
}

// Every file the build installs, as the package ships it: the programs stripped, the manual
// pages and change log compressed.
TEST(PackageContents, NothingInstalledNamesAnInventedAddress) {
  if (BuildDir().empty()) GTEST_SKIP() << "run under CTest to know where the build is";
  QTemporaryDir staging;
  ASSERT_TRUE(staging.isValid());
  const QString prefix = staging.filePath("usr");
  const ScriptRun install =
      Start(QStringLiteral(LOTTO_CMAKE_COMMAND),
            {"--install", QString::fromStdString(BuildDir()), "--prefix", prefix, "--strip"});
  ASSERT_EQ(install.exitCode, 0) << install.err;
  for (const char* shipped :
       {"bin/lotto-analyzer", "bin/lotto-report",
        "share/applications/org.lottoanalyzer.analyzer.desktop",
        "share/metainfo/org.lottoanalyzer.analyzer.metainfo.xml",
        "share/doc/lotto-analyzer/copyright", "share/man/man1/lotto-analyzer.1.gz"}) {
    EXPECT_TRUE(QFile::exists(prefix + "/" + shipped)) << shipped;
  }
  const ScriptRun scan = Start(kScanner, {prefix});
  EXPECT_EQ(scan.exitCode, 0) << scan.err;
  EXPECT_EQ(scan.out, "");
}

}  // namespace
}  // namespace lotto::test
