// The manual page and the bash completion of lotto-report know every subcommand and every
// option that the program's own help names, so neither falls behind when one is added.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <set>
#include <string>
#include <vector>

#include "support/test_environment.h"

namespace lotto::test {
namespace {

const QString kPackaging = QStringLiteral(QT_TESTCASE_SOURCEDIR "/../packaging/");

QString Run(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

QString Report(const QStringList& args) {
  return Run(QString::fromStdString(BuildDir() + "/src/lotto-report"), args);
}

// The subcommands `lotto-report --help` lists.
std::vector<QString> Subcommands() {
  std::vector<QString> names;
  const QString help = Report({"--help"});
  const qsizetype start = help.indexOf("Subcommands:\n");
  for (const QString& line : help.mid(start).split('\n').mid(1)) {
    if (!line.startsWith("  ")) break;
    names.push_back(line.trimmed().section(' ', 0, 0));
  }
  return names;
}

// The options of its own that a subcommand's usage line names.
std::set<QString> OwnOptions(const QString& subcommand) {
  const QString usage = Report({subcommand, "--help"}).section('\n', 0, 0);
  std::set<QString> options;
  const QRegularExpression option("--[a-z-]+");
  for (auto match = option.globalMatch(usage); match.hasNext();) {
    options.insert(match.next().captured());
  }
  return options;
}

// What bash completes after `lotto-report WORDS...`, the last word being the one completed.
QString Completions(const QStringList& words) {
  QString array;
  for (const QString& word : words) array += " '" + word + "'";
  const QString script = "source '" + kPackaging + "lotto-report.bash-completion'; COMP_WORDS=(" +
                         array + "); COMP_CWORD=" + QString::number(words.size() - 1) +
                         "; _lotto_report; printf '%s\\n' \"${COMPREPLY[@]}\"";
  return Run("bash", {"-c", script});
}

TEST(Packaging, ManPageAndCompletionNameEverySubcommandAndOption) {
  if (BuildDir().empty()) GTEST_SKIP() << "run under CTest to know where the program is";
  QFile manFile(kPackaging + "lotto-report.1");
  ASSERT_TRUE(manFile.open(QIODevice::ReadOnly));
  const QString man = QString::fromUtf8(manFile.readAll()).replace("\\-", "-");
  const std::vector<QString> subcommands = Subcommands();
  ASSERT_GE(subcommands.size(), 10u);
  const QStringList named = Completions({"lotto-report", ""}).split('\n', Qt::SkipEmptyParts);
  for (const QString& subcommand : subcommands) {
    SCOPED_TRACE(subcommand.toStdString());
    EXPECT_TRUE(named.contains(subcommand));
    // Its entry in the manual page: from its .B line to the next entry.
    const qsizetype entry = man.indexOf("\n.B " + subcommand);
    ASSERT_GE(entry, 0) << "no entry in lotto-report.1";
    const QString text = man.mid(entry, man.indexOf("\n.TP", entry + 1) - entry);
    const QStringList completed =
        Completions({"lotto-report", subcommand, "--"}).split('\n', Qt::SkipEmptyParts);
    for (const QString& option : OwnOptions(subcommand)) {
      SCOPED_TRACE(option.toStdString());
      EXPECT_TRUE(text.contains(option)) << "not in its manual page entry";
      EXPECT_TRUE(completed.contains(option)) << "not completed";
    }
  }
}

}  // namespace
}  // namespace lotto::test
