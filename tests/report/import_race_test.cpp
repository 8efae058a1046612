// SPDX-License-Identifier: GPL-3.0-or-later
// import --new racing a plain import on the same saved history, both the built lotto-report in
// processes of their own, started a few milliseconds apart in either order, a hundred times. The
// new history always takes the file's place whole; the plain import either finishes before the
// file is moved (its draws are then in the file kept aside, and in the new history, which holds
// them too), or finds the new history and has nothing to add, or is refused with the cause,
// another import, and writes nothing; where the import's write outlasts the new history's wait
// for the lock, the new history is refused and nothing is moved. No file is ever left with a
// journal beside it.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <iostream>
#include <map>
#include <random>

#include "data/history_store.h"
#include "report/csv.h"
#include "report/report_tables.h"
#include "report_run.h"
#include "support/fixtures.h"
#include "support/test_environment.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 100;
constexpr int kStored = 1000;
constexpr int kAdded = 4000;     // the plain import's new draws, a long write
constexpr int kNewHistory = 10;  // and the new history's after them

DrawHistory Loaded(const fs::path& file) {
  HistoryStore store(file);
  auto loaded = store.Load();
  EXPECT_TRUE(loaded && loaded.Value())
      << file << ": " << (loaded ? "none" : loaded.Error().reason);
  return loaded && loaded.Value() ? std::move(*loaded.Value()) : DrawHistory{};
}

// The value after `prefix` to the end of its line, without the full stop.
std::string KeptAside(const std::string& out) {
  const std::string prefix = "The history before it is kept as ";
  const std::size_t at = out.find(prefix);
  if (at == std::string::npos) return {};
  std::string kept = out.substr(at + prefix.size(), out.find('\n', at) - at - prefix.size());
  if (!kept.empty() && kept.back() == '.') kept.pop_back();
  return kept;
}

struct Finished {
  int exitCode = -1;
  std::string out, err;
};

constexpr const char* kImportedFirst = "imported before the file was moved";
constexpr const char* kFoundNew = "found the new history";
constexpr const char* kRefused = "refused: another import replaced the history";
// On a loaded machine the import's write may outlast the new history's wait for the lock.
constexpr const char* kNewRefused = "the new history refused while the import held the file";

// What a round came to as the two programs told it, or empty when one told something else.
std::string OutcomeOf(const Finished& plain, const Finished& replaced) {
  const bool imported =
      plain.exitCode == 0 && plain.out.find("Imported " + std::to_string(kAdded) + " draws") == 0;
  if (replaced.exitCode == 1 &&
      replaced.err.find("in use by another program") != std::string::npos) {
    return imported ? kNewRefused : "";
  }
  if (replaced.exitCode != 0 || KeptAside(replaced.out).empty()) return "";
  if (imported) return kImportedFirst;
  if (plain.exitCode == 0 && plain.out.find("No new draws") == 0) return kFoundNew;
  if (plain.exitCode == 1 &&
      plain.err.find("another import replaced the history") != std::string::npos) {
    return kRefused;
  }
  return "";
}

Finished Wait(QProcess& process) {
  Finished done;
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return done;
  }
  done.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  done.out = process.readAllStandardOutput().toStdString();
  done.err = process.readAllStandardError().toStdString();
  return done;
}

TEST(ImportRace, ANewHistoryAndAnImportOnTheSameFileNeverCutEachOtherShort) {
  if (BuildDir().empty()) GTEST_SKIP() << "run under CTest to know where the program is";
  QTemporaryDir temporary;
  ASSERT_TRUE(temporary.isValid());
  const fs::path base = temporary.path().toStdString();
  const DrawHistory stored = EvenHistory(kStored);
  DrawHistory added = stored;
  for (int i = 0; i < kAdded; ++i) {
    added.AppendDraw(Draw{1, 2, 3, 4, 5, static_cast<std::uint8_t>(6 + i % 40)});
  }
  DrawHistory replacing = added;
  for (int i = 0; i < kNewHistory; ++i) {
    replacing.AppendDraw(Draw{11, 12, 13, 14, 15, static_cast<std::uint8_t>(20 + i)});
  }
  const fs::path saved = base / "saved.sqlite";
  {
    HistoryStore store(saved);
    ASSERT_TRUE(store.StartNewHistory(stored));
  }
  const fs::path plainFile = base / "plain.csv";
  const fs::path newFile = base / "new.csv";
  WriteBytes(plainFile, CsvText(ExportTable(added)));
  WriteBytes(newFile, CsvText(ExportTable(replacing)));
  const QString program = QString::fromStdString(BuildDir() + "/src/lotto-report");
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_DATA_HOME", QString::fromStdString((base / "data").string()));

  std::mt19937 random(26);
  std::map<std::string, int> outcomes;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const fs::path folder = base / ("round-" + std::to_string(round));
    fs::create_directories(folder);
    const fs::path file = folder / kHistoryFileName;
    fs::copy_file(saved, file);
    const QString history = QString::fromStdString(file.string());
    QProcess plain;
    QProcess replace;
    plain.setProcessEnvironment(environment);
    replace.setProcessEnvironment(environment);
    const bool plainFirst = round % 2 == 0;
    const auto start = [&](QProcess& process, const fs::path& input, bool asNew) {
      QStringList args{"import", QString::fromStdString(input.string()), "--history", history};
      if (asNew) args.insert(1, "--new");
      process.start(program, args);
    };
    start(plainFirst ? plain : replace, plainFirst ? plainFile : newFile, !plainFirst);
    QThread::usleep(std::uniform_int_distribution<unsigned>(0, 30000)(random));
    start(plainFirst ? replace : plain, plainFirst ? newFile : plainFile, plainFirst);
    const Finished plainDone = Wait(plain);
    const Finished replaced = Wait(replace);

    const std::string outcome = OutcomeOf(plainDone, replaced);
    ASSERT_FALSE(outcome.empty()) << "import: exit " << plainDone.exitCode << ": " << plainDone.out
                                  << plainDone.err << "import --new: exit " << replaced.exitCode
                                  << ": " << replaced.out << replaced.err;
    ++outcomes[outcome];
    EXPECT_EQ(plainDone.err.find("read-only"), std::string::npos) << plainDone.err;
    EXPECT_EQ(plainDone.err.find("may not be written"), std::string::npos) << plainDone.err;
    for (const auto& entry : fs::directory_iterator(folder)) {
      EXPECT_EQ(entry.path().string().find("-journal"), std::string::npos) << entry.path();
    }
    // The history in place holds every draw told as imported; the file kept aside holds the
    // import's draws exactly when the import said so.
    if (outcome == kNewRefused) {
      EXPECT_EQ(Loaded(file).Archive(), added.Archive());
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
      continue;
    }
    EXPECT_EQ(Loaded(file).Archive(), replacing.Archive());
    const bool imported = outcome == kImportedFirst;
    EXPECT_EQ(Loaded(KeptAside(replaced.out)).Archive(), (imported ? added : stored).Archive());
  }
  std::cout << "import --new against import, " << kRounds << " rounds:";
  for (const auto& [outcome, count] : outcomes) std::cout << " " << count << " " << outcome << ";";
  std::cout << "\n";
}

}  // namespace
}  // namespace lotto::test
