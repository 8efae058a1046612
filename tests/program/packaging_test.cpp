// SPDX-License-Identifier: GPL-3.0-or-later
// The manual page and the bash completion of lotto-report know every subcommand and every
// option that the program's own help names, so neither falls behind when one is added: the
// manual page writes each subcommand's usage line as the option table does, and the completion
// (written from that table by the build) offers each subcommand's and each screen's own options
// and the values of their ranges.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/screen_registry.h"
#include "report/option_table.h"
#include "report/report_completion.h"
#include "report/report_help.h"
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
  const QString completion =
      QString::fromStdString(BuildDir() + "/packaging/lotto-report.bash-completion");
  const QString script = "source '" + completion + "'; COMP_WORDS=(" + array +
                         "); COMP_CWORD=" + QString::number(words.size() - 1) +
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

QStringList Offered(const QStringList& words) {
  return Completions(words).split('\n', Qt::SkipEmptyParts);
}

QString ManPage() {
  QFile manFile(kPackaging + "lotto-report.1");
  if (!manFile.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(manFile.readAll());
}

// A manual page's line as it reads: the request and the font changes left out.
QString AsRead(QString line) {
  line.remove(QRegularExpression("^\\.B[IR]* "));
  line.remove(QRegularExpression("\\\\f[BIR]"));
  return line.replace("\\-", "-").replace("\"", "").simplified();
}

TEST(Packaging, ManPageWritesTheUsageLinesExitCodesAndSharedOptionsOfTheTable) {
  const QString man = ManPage();
  ASSERT_FALSE(man.isEmpty());
  const QStringList lines = man.split('\n');
  for (const SubcommandSpec& subcommand : ReportSubcommands()) {
    SCOPED_TRACE(std::string(subcommand.name));
    const QString name = QString::fromUtf8(subcommand.name.data(), subcommand.name.size());
    const auto entry = std::find_if(lines.begin(), lines.end(), [&](const QString& line) {
      return line == ".B " + name || line.startsWith(".B " + name + " ");
    });
    ASSERT_NE(entry, lines.end()) << "no entry in lotto-report.1";
    EXPECT_EQ(AsRead(*entry).toStdString(), UsageLine(subcommand));
  }
  const QString options = man.section(".SH OPTIONS", 1).section(".SH ", 0, 0);
  for (const OptionSpec& option : ReportOptionSpecs()) {
    if (!option.shared) continue;
    SCOPED_TRACE(std::string(option.name));
    const QString head =
        QString::fromUtf8(option.name.data(), option.name.size()) +
        (option.valueName.empty()
             ? ""
             : " " + QString::fromUtf8(option.valueName.data(), option.valueName.size()));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
      return line.startsWith(".B") && AsRead(line) == head && options.contains(line);
    })) << "not among the options";
  }
  const QString codes = man.section(".SH EXIT STATUS", 1).section(".SH ", 0, 0);
  for (const ExitCodeSpec& code : ReportExitCodes()) {
    SCOPED_TRACE(code.code);
    // The code's line, then its meaning up to the parenthesis the help adds.
    const std::string meaning(code.meaning.substr(0, code.meaning.find(" (")));
    EXPECT_TRUE(codes.contains(QString(".B %1\n").arg(code.code) + QString::fromStdString(meaning)))
        << codes.toStdString();
  }
}

// Every subcommand and every screen of render: the options of its own, and for each the values
// its range holds where they are known without a history (none where the range is the
// history's), as the table gives them, or the files for an option that takes one.
TEST(Packaging, CompletionOffersEachSubcommandsAndScreensOwnOptionsAndRanges) {
  if (BuildDir().empty()) GTEST_SKIP() << "run under CTest to know where the completion is";
  struct Case {
    QStringList words;  // after the program's name
    std::vector<OptionUse> uses;
    bool rangesKnown = true;  // render's ranges are its screens'
  };
  std::vector<Case> cases;
  for (const SubcommandSpec& subcommand : ReportSubcommands()) {
    const QString name = QString::fromUtf8(subcommand.name.data(), subcommand.name.size());
    cases.push_back({{name}, OptionUsesOf(subcommand), !subcommand.optionsByScreen});
    if (!subcommand.optionsByScreen) continue;
    for (ScreenStateId screen : RenderScreens()) {
      const std::string_view screenName = ScreenOf(screen).renderName;
      cases.push_back({{name, QString::fromUtf8(screenName.data(), screenName.size())},
                       OptionUsesOf(subcommand, screen)});
    }
  }
  QStringList shared;
  for (const OptionSpec& option : ReportOptionSpecs()) {
    if (option.shared) shared << QString::fromUtf8(option.name.data(), option.name.size());
  }
  for (const Case& row : cases) {
    SCOPED_TRACE(row.words.join(' ').toStdString());
    QStringList own;
    for (const OptionUse& use : row.uses) {
      const std::string_view optionName = SpecOf(use.option).name;
      const QString option = QString::fromUtf8(optionName.data(), optionName.size());
      own << option;
      if (SpecOf(use.option).kind == ValueKind::None) continue;  // the next word is no value
      if (SpecOf(use.option).kind == ValueKind::File) {
        // A file's name is completed from the files of its folder.
        SCOPED_TRACE(optionName);
        EXPECT_TRUE(Offered(QStringList{"lotto-report"} + row.words +
                            QStringList{option, kPackaging + "lotto-report."})
                        .contains(kPackaging + "lotto-report.1"));
        continue;
      }
      QStringList expected;
      if (!row.rangesKnown) {
        // nothing to offer before the screen is known
      } else if (SpecOf(use.option).kind == ValueKind::WholeNumber && use.range.IsFixed() &&
                 use.range.last.offset - use.range.first.offset <= kMostValuesOffered) {
        for (int value = use.range.first.offset; value <= use.range.last.offset; ++value) {
          expected << QString::number(value);
        }
      } else if (SpecOf(use.option).kind == ValueKind::Choice) {
        for (std::string_view word : SpecOf(use.option).choices->words()) {
          expected << QString::fromUtf8(word.data(), word.size());
        }
      }
      SCOPED_TRACE(optionName);
      EXPECT_EQ(Offered(QStringList{"lotto-report"} + row.words + QStringList{option, ""}),
                expected);
    }
    QStringList offered = Offered(QStringList{"lotto-report"} + row.words + QStringList{"-"});
    QStringList expected = own + shared;
    offered.sort();
    expected.sort();
    EXPECT_EQ(offered, expected);
  }
}

}  // namespace
}  // namespace lotto::test
