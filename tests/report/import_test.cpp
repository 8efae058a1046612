// Import: the parser and the plan on every kind of bad row, real SQLite files in a temporary
// folder that a failed import leaves exactly as they were, a round trip through export, and the
// parser under a long run of random and mutated input.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <random>
#include <set>

#include "data/builtin_history.h"
#include "data/history_store.h"
#include "report/csv.h"
#include "report/import_parser.h"
#include "report/report_tables.h"
#include "report_run.h"

namespace lotto::test {
namespace {

namespace fs = std::filesystem;

constexpr Draw kNew1{3, 11, 19, 27, 35, 43};
constexpr Draw kNew2{2, 8, 14, 30, 41, 49};
constexpr Draw kNew3{5, 6, 7, 18, 29, 40};

std::string Row(int index, const std::string& date, const std::string& numbers) {
  return std::to_string(index) + "," + CsvField(date) + "," + numbers + "\n";
}
std::string Row(int index, const std::string& numbers) {
  return Row(index, DrawDateField(index), numbers);
}
std::string Row(int index, const Draw& draw) {
  std::string numbers;
  for (auto value : draw) numbers += (numbers.empty() ? "" : ",") + std::to_string(value);
  return Row(index, numbers);
}

const std::string kHeader = "index,date,n1,n2,n3,n4,n5,n6\n";
// The latest built-in draw and two new ones after it.
const std::string kGoodRows = Row(1016, "4,9,17,20,43,44") + Row(1017, kNew1) + Row(1018, kNew2);

DrawHistory Extended(DrawHistory history, std::initializer_list<Draw> draws) {
  for (const Draw& draw : draws) history.AppendDraw(draw);
  return history;
}

std::string ExportOf(const DrawHistory& history) { return CsvText(ExportTable(history)); }

struct BadFile {
  const char* name;
  std::string text;
  int line;
  const char* said;
};

// Every kind of row that stops an import; the line numbers count the header as line 1.
std::vector<BadFile> BadFiles() {
  const std::string latest = Row(1016, "4,9,17,20,43,44");
  return {
      {"five numbers", kHeader + latest + Row(1017, "3,11,19,27,35"), 3, "8 fields"},
      {"seven numbers", kHeader + Row(1017, "3,11,19,27,35,43,44"), 2, "the line has 9"},
      {"a repeated number", kHeader + latest + Row(1017, "3,11,19,27,11,43"), 3,
       "11 appears twice"},
      {"a number 0", kHeader + Row(1017, "0,11,19,27,35,43"), 2, "n1 is 0"},
      {"a number 50", kHeader + Row(1017, "3,11,19,27,35,50"), 2, "n6 is 50"},
      {"a gap in the indices", kHeader + latest + Row(1017, kNew1) + Row(1019, kNew2), 4,
       "1019 does not follow 1017"},
      {"indices out of order", kHeader + Row(1017, kNew1) + latest, 3, "1016 does not follow"},
      {"a mismatch with a stored draw", kHeader + Row(1016, "4,9,17,20,43,45") + Row(1017, kNew1),
       2, "index 1016 is stored as 4 9 17 20 43 44, the file has 4 9 17 20 43 45"},
      {"a stored draw in another order", kHeader + Row(1016, "9,4,17,20,43,44"), 2,
       "is stored as 4 9 17 20 43 44"},
      {"a gap after the history", kHeader + Row(1019, kNew3), 2, "1019 leaves a gap"},
      {"a wrong date", kHeader + Row(1017, "Wednesday March  5, 1997", "3,11,19,27,35,43"), 2,
       "drawn on Saturday March  1, 1997"},
      {"non-numeric text", kHeader + Row(1017, "3,11,nineteen,27,35,43"), 2,
       "n3 \"nineteen\" is not a whole number"},
      {"a non-numeric index", kHeader + "next,\"Saturday March  1, 1997\",3,11,19,27,35,43\n", 2,
       "the index \"next\""},
      {"a negative index", kHeader + "-1,\"Saturday November  5, 1983\",3,11,19,27,35,43\n", 2,
       "-1 is not a draw"},
      {"an empty file", "", 1, "no draws"},
      {"a header alone", kHeader, 2, "no draws after its header"},
      {"an unclosed quote", kHeader + "1017,\"Saturday March  1, 1997,3,11,19,27,35,43\n", 2,
       "not closed"},
      {"an empty line among the rows", kHeader + latest + "\n" + Row(1017, kNew1), 3, "empty line"},
  };
}

TEST(ImportParser, ReadsTheExportFormat) {
  // A header, CRLF line ends, a byte order mark and a day without its padding space are fine.
  const std::string text = "\xEF\xBB\xBF" + kHeader +
                           "1017,\"Saturday March 1, 1997\",3,11,19,27,35,43\r\n" +
                           Row(1018, kNew2) + "\n\n";
  auto parsed = ParseImport(text);
  ASSERT_TRUE((std::holds_alternative<std::vector<ImportRow>>(parsed)))
      << ImportErrorText(std::get<ImportError>(parsed));
  const auto& rows = std::get<std::vector<ImportRow>>(parsed);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].line, 2);
  EXPECT_EQ(rows[0].index, 1017);
  EXPECT_EQ(rows[0].numbers, kNew1);
  EXPECT_EQ(rows[1].line, 3);
  EXPECT_EQ(rows[1].numbers, kNew2);

  auto planned = PlanImport(BuiltinHistory(), rows);
  ASSERT_TRUE(std::holds_alternative<ImportPlan>(planned));
  EXPECT_EQ(std::get<ImportPlan>(planned).added, (std::vector<Draw>{kNew1, kNew2}));
  EXPECT_EQ(std::get<ImportPlan>(planned).firstNewIndex, 1017);
}

TEST(ImportParser, EveryBadRowStopsAtItsLine) {
  const DrawHistory history = BuiltinHistory();
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.name);
    auto parsed = ParseImport(bad.text);
    ImportError error;
    if (auto* rows = std::get_if<std::vector<ImportRow>>(&parsed)) {
      auto planned = PlanImport(history, *rows);
      ASSERT_TRUE(std::holds_alternative<ImportError>(planned));
      error = std::get<ImportError>(planned);
    } else {
      error = std::get<ImportError>(parsed);
    }
    EXPECT_EQ(error.line, bad.line) << error.message;
    EXPECT_NE(error.message.find(bad.said), std::string::npos) << error.message;
  }
}

// A saved history of 1018 draws in a temporary folder, made by the store the program saves with.
class SavedHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    file_ = fs::path(folder_.path().toStdString()) / "history.sqlite";
    HistoryStore store(file_);
    ASSERT_TRUE(store.Load());
    ASSERT_TRUE(store.SaveDraw(BuiltinHistory(), 1017, kNew1));
  }
  fs::path Folder() const { return file_.parent_path(); }
  fs::path Write(const std::string& name, const std::string& text) const {
    const fs::path path = Folder() / name;
    WriteBytes(path, text);
    return path;
  }
  DrawHistory Stored() const {
    HistoryStore store(file_);
    auto loaded = store.Load();
    EXPECT_TRUE(loaded && loaded.Value());
    return loaded && loaded.Value() ? *loaded.Value() : DrawHistory{};
  }
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder()))
      names.insert(entry.path().filename());
    return names;
  }

  QTemporaryDir folder_;
  fs::path file_;
};

TEST_F(SavedHistory, AGoodFileAddsItsNewDrawsWithTheirChanges) {
  const DrawHistory longer = Extended(BuiltinHistory(), {kNew1, kNew2, kNew3});
  const fs::path input = Write("longer.csv", ExportOf(longer));
  const ReportRun run = RunInProcess({"import", input.string(), "--history", file_.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 2 draws (index 1018 to 1019) into " + file_.string() + ".\n");
  EXPECT_EQ(Stored().Archive(), longer.Archive());

  const ReportRun changes = RunInProcess({"changes", "--history", file_.string()});
  ASSERT_EQ(changes.exitCode, 0) << changes.err;
  const auto lines = Lines(changes.out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "time,index,old,new");
  const std::string newRows[] = {",1017,,3 11 19 27 35 43", ",1018,,2 8 14 30 41 49",
                                 ",1019,,5 6 7 18 29 40"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const std::string& line = lines[i + 1];
    EXPECT_EQ(line.substr(line.find(',')), newRows[i]);
    EXPECT_EQ(line.size() - newRows[i].size(), 20u);  // 2024-05-01T12:00:00Z
    EXPECT_EQ(line[line.find(',') - 1], 'Z');
  }

  // The same file again holds nothing new and changes nothing.
  const std::string before = ReadBytes(file_);
  const ReportRun again = RunInProcess({"import", input.string(), "--history", file_.string()});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  EXPECT_NE(again.out.find("No new draws"), std::string::npos);
  EXPECT_EQ(ReadBytes(file_), before);
}

TEST_F(SavedHistory, ABadRowWritesNothing) {
  const std::set<std::string> namesBefore = Names();
  const std::string before = ReadBytes(file_);
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.name);
    const fs::path input = Write("bad.csv", bad.text);
    const ReportRun run = RunInProcess({"import", input.string(), "--history", file_.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("line " + std::to_string(bad.line) + ": "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("nothing was imported"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_EQ(ReadBytes(file_), before);
    fs::remove(input);
    EXPECT_EQ(Names(), namesBefore);
  }
}

TEST_F(SavedHistory, ExportThenImportIntoAFreshStoreGivesTheSameHistory) {
  ASSERT_EQ(RunInProcess({"import",
                          Write("more.csv", kHeader + Row(1018, kNew2) + Row(1019, kNew3)).string(),
                          "--history", file_.string()})
                .exitCode,
            0);
  const ReportRun exported = RunInProcess({"export", "--history", file_.string()});
  ASSERT_EQ(exported.exitCode, 0) << exported.err;
  const fs::path input = Write("all.csv", exported.out);

  const fs::path fresh = Folder() / "fresh" / "history.sqlite";
  const ReportRun imported = RunInProcess({"import", input.string(), "--history", fresh.string()});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
  HistoryStore store(fresh);
  auto loaded = store.Load();
  ASSERT_TRUE(loaded && loaded.Value());
  EXPECT_EQ(loaded.Value()->Archive(), Stored().Archive());
  EXPECT_EQ(loaded.Value()->ArchiveDraw(891), (Draw{13, 9, 40, 23, 8, 42}));
  EXPECT_EQ(RunInProcess({"export", "--history", fresh.string()}).out, exported.out);
}

TEST_F(SavedHistory, TheProgramsOwnHistoryByDefault) {
  // No saved file yet: the built-in draws, and an import makes the file the program reads.
  const fs::path saved = Folder() / "data" / "history.sqlite";
  EXPECT_EQ(Lines(RunInProcess({"export"}, saved).out).size(), 1018u);
  const fs::path input = Write("new.csv", kHeader + Row(1017, kNew1));
  ASSERT_EQ(RunInProcess({"import", input.string()}, saved).exitCode, 0);
  EXPECT_TRUE(fs::exists(saved));
  const auto lines = Lines(RunInProcess({"export"}, saved).out);
  ASSERT_EQ(lines.size(), 1019u);
  EXPECT_EQ(lines.back(), "1017,\"Saturday March  1, 1997\",3,11,19,27,35,43");
  // --builtin still reaches the built-in draws.
  EXPECT_EQ(Lines(RunInProcess({"export", "--builtin"}, saved).out).size(), 1018u);
}

TEST_F(SavedHistory, AnUnusableHistoryIsADataError) {
  const fs::path spoiled = Write("spoiled.sqlite", "this is not a database of draws");
  const std::string bytes = ReadBytes(spoiled);
  struct Case {
    const char* name;
    std::vector<std::string> args;
    fs::path saved;
    const char* said;
  };
  const Case cases[] = {
      {"damaged --history", {"frequency", "--history", spoiled.string()}, {}, "could not be used"},
      {"damaged saved history", {"frequency"}, spoiled, "--builtin"},
      {"import into a damaged file",
       {"import", "x.csv", "--history", spoiled.string()},
       {},
       "could not be used"},
      {"missing --history",
       {"export", "--history", (Folder() / "none.sqlite").string()},
       {},
       "no saved history"},
      {"missing import file",
       {"import", (Folder() / "none.csv").string(), "--history", file_.string()},
       {},
       "could not be opened"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ReportRun run = RunInProcess(c.args, c.saved);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
  EXPECT_EQ(ReadBytes(spoiled), bytes);
}

// The parser and the plan on a long run of random bytes and of mutations of a good file: no
// crash, every refusal one line with a line number in the file, every acceptance sound rows.
TEST(ImportParser, SurvivesRandomAndMutatedInput) {
  std::mt19937 random(649);
  const DrawHistory history = BuiltinHistory();
  std::string good = kHeader;
  for (int index = 1000; index <= 1016; ++index) good += Row(index, history.ArchiveDraw(index));
  good += Row(1017, kNew1);
  const std::string alphabet = "0123456789,\"\n\r ;-+xSaturdayNovember\xEF\xBB\xBF";
  auto pick = [&](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size)(random);
  };

  int accepted = 0, planned = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    if (round % 5 == 0) {
      text.resize(pick(300));
      for (char& c : text) c = static_cast<char>(pick(255));
    } else {
      text = good;
      for (int edits = 1 + static_cast<int>(pick(3)); edits > 0 && !text.empty(); --edits) {
        const std::size_t at = pick(text.size() - 1);
        switch (pick(4)) {
          case 0:
            text[at] = alphabet[pick(alphabet.size() - 1)];
            break;
          case 1:
            text.erase(at, pick(12));
            break;
          case 2:
            text.insert(at, 1, alphabet[pick(alphabet.size() - 1)]);
            break;
          case 3:
            text.insert(at, text.substr(pick(text.size() - 1), pick(60)));
            break;
          default:
            text.resize(at);
            break;
        }
      }
    }
    const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    auto parsed = ParseImport(text);
    if (auto* error = std::get_if<ImportError>(&parsed)) {
      ASSERT_GE(error->line, 1) << text;
      ASSERT_LE(error->line, lines + 1) << text;
      ASSERT_FALSE(error->message.empty());
      ASSERT_EQ(error->message.find('\n'), std::string::npos) << error->message;
      continue;
    }
    ++accepted;
    const auto& rows = std::get<std::vector<ImportRow>>(parsed);
    ASSERT_FALSE(rows.empty());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      ASSERT_TRUE(IsValidDraw(rows[i].numbers));
      if (i > 0) {
        ASSERT_EQ(rows[i].index, rows[i - 1].index + 1);
      }
    }
    auto plan = PlanImport(history, rows);
    if (auto* ok = std::get_if<ImportPlan>(&plan)) {
      ++planned;
      for (const Draw& draw : ok->added) ASSERT_TRUE(IsValidDraw(draw));
    }
  }
  // Some mutations keep the file good (a changed padding space, a second copy of a row's end).
  EXPECT_GT(accepted, 0);
  EXPECT_GT(planned, 0);
}

}  // namespace
}  // namespace lotto::test
