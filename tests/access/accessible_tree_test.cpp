// SPDX-License-Identifier: GPL-3.0-or-later
// The accessible tree of every screen, walked through Qt's accessibility interfaces on real
// widgets as a screen reader walks it: the frame is a window with the role of a frame, its
// client area a pane whose first children are the screen's figures in reading order, and each
// figure's words agree with lotto-report's table of the same screen (the report's functions,
// called in-process).
#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "data/builtin_history.h"
#include "report/csv.h"
#include "report/report_tables.h"
#include "support/qt_app.h"

namespace lotto::test {
namespace {

struct Figure {
  std::string name;
  QAccessible::Role role;
  bool checked;
};

// The figures under the client area: its children that stand for no widget of their own.
std::vector<Figure> FiguresOf(QtApp& program, std::string* paneName = nullptr) {
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(program.Host().FrameWidget());
  std::vector<Figure> figures;
  if (frame == nullptr) return figures;
  for (int i = 0; i < frame->childCount(); ++i) {
    QAccessibleInterface* child = frame->child(i);
    if (child == nullptr || child->object() != program.Host().ClientWidget()) continue;
    if (paneName != nullptr) *paneName = child->text(QAccessible::Name).toStdString();
    for (int j = 0; j < child->childCount(); ++j) {
      QAccessibleInterface* figure = child->child(j);
      if (figure == nullptr || figure->object() != nullptr) continue;
      figures.push_back({figure->text(QAccessible::Name).toStdString(), figure->role(),
                         figure->state().checked != 0});
    }
  }
  return figures;
}

std::vector<std::string> NamesOf(const std::vector<Figure>& figures) {
  std::vector<std::string> names;
  names.reserve(figures.size());
  for (const Figure& figure : figures) names.push_back(figure.name);
  return names;
}

// The test's own reading of the report's numbers.
std::string Places(const std::string& field, int places) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", places, std::stod(field));
  return text;
}

std::string Against(const std::string& count, const std::string& expected) {
  const double difference = std::stod(count) - std::stod(expected);
  const std::string amount = Places(std::to_string(std::fabs(difference)), 2);
  if (amount == "0.00") return "as chance gives";
  return amount + (difference > 0 ? " above chance" : " below chance");
}

std::string Times(const std::string& count) { return count + (count == "1" ? " time" : " times"); }

// "Saturday November  5, 1983" as it is read.
std::string Unpadded(std::string text) {
  for (std::size_t at; (at = text.find("  ")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// The bars of a table of number, count, expected, z.
std::vector<std::string> CountBars(const CsvTable& table) {
  std::vector<std::string> bars;
  for (const CsvRow& row : table.rows) {
    bars.push_back(row[0] + ": drawn " + Times(row[1]) + ", " + Against(row[1], row[2]));
  }
  return bars;
}

std::vector<std::string> Joined(std::vector<std::string> head,
                                const std::vector<std::string>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

void Open(QtApp& program, const std::vector<int>& commands) {
  for (const int command : commands) {
    ASSERT_TRUE(program.Press(command) || program.ChooseMenu(command)) << command;
  }
}

TEST(AccessibleTree, TheFrameIsAFrameAndItsClientAreaAPane) {
  QtApp program(BuiltinHistory());
  QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(program.Host().FrameWidget());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->role(), QAccessible::Window);
  EXPECT_EQ(frame->text(QAccessible::Name), "Varnholt 'Lotto 6/49' Analyzer");
  std::string pane;
  EXPECT_TRUE(FiguresOf(program, &pane).empty());
  EXPECT_EQ(pane, "Picture of the Varnholt 'Lotto 6/49' Analyzer");
  // The push buttons follow the figures under the pane, each named by its caption.
  QAccessibleInterface* client =
      QAccessible::queryAccessibleInterface(program.Host().ClientWidget());
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(client->role(), QAccessible::Pane);
  std::vector<std::string> buttons;
  for (int i = 0; i < client->childCount(); ++i) {
    if (client->child(i)->role() == QAccessible::Button) {
      buttons.push_back(client->child(i)->text(QAccessible::Name).toStdString());
    }
  }
  ASSERT_EQ(buttons.size(), 11u);
  EXPECT_EQ(buttons.front(), "Frequency Analyses");
  EXPECT_EQ(buttons.back(), "Exit Program");
}

TEST(AccessibleTree, BarChartsReadAsTheReportsCountsAgainstChance) {
  const DrawHistory history = BuiltinHistory();
  const TwoYearWindow window = BuildTwoYearWindow(history);
  struct Case {
    const char* name;
    std::vector<int> commands;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"frequency, past year",
       {id_FrequencyAnalyses, id_Period1Year},
       Joined({"Past Year (104 Draws)"}, CountBars(FrequencyTable(window, 2)))},
      {"frequency, six weeks",
       {id_FrequencyAnalyses, id_Period6Weeks},
       Joined({"Past 6 Weeks (12 Draws)"}, CountBars(FrequencyTable(window, 5)))},
      {"frequency chart to draw 1016",
       {id_FrequencyChart, id_DateAction},
       Joined({"Number of Times Numbers Drawn", "From: Saturday November 5, 1983",
               "To: Wednesday February 26, 1997 (1017 Draws)"},
              CountBars(ChartTable(history, 1016)))},
      {"frequency chart to draw 1008",
       {id_FrequencyChart, id_EightDrawsBack, id_DateAction},
       Joined({"Number of Times Numbers Drawn", "From: Saturday November 5, 1983",
               "To: Wednesday January 29, 1997 (1009 Draws)"},
              CountBars(ChartTable(history, 1008)))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtApp program(BuiltinHistory());
    Open(program, c.commands);
    EXPECT_EQ(NamesOf(FiguresOf(program)), c.expected);
  }
}

TEST(AccessibleTree, OverdueRatingsReadAsTheReports) {
  QtApp program(BuiltinHistory());
  Open(program, {id_OverdueChart});
  std::vector<std::string> expected;
  for (const CsvRow& row : OverdueTable(BuildTwoYearWindow(BuiltinHistory())).rows) {
    expected.push_back(row[0] + ": rating " + row[2]);
  }
  EXPECT_EQ(NamesOf(FiguresOf(program)), expected);
}

// The tested number's choice: every number a choice, the tested one checked.
void ExpectChoices(const std::vector<Figure>& figures, std::size_t first, int tested) {
  ASSERT_EQ(figures.size(), first + 49);
  for (int n = 1; n <= 49; ++n) {
    const Figure& figure = figures[first + static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(figure.role, QAccessible::RadioButton) << n;
    EXPECT_EQ(figure.checked, n == tested) << n;
  }
}

TEST(AccessibleTree, ConjunctionAndPatternsReadAsTheReportsAndShowTheTestedNumber) {
  const TwoYearWindow window = BuildTwoYearWindow(BuiltinHistory());
  {
    SCOPED_TRACE("conjunction, 17, past 6 months");
    QtApp program(BuiltinHistory());
    Open(program, {id_ConjunctionAnalyses, id_Period6Months});
    program.ClickAt(12 * 17 + 39, 200);
    const CsvTable table = ConjunctionTable(window, 17, 3);
    std::vector<std::string> expected{"Past 6 Months - 52 Draws",
                                      "Number: 17, drawn " + Times(table.rows.back()[1])};
    for (const CsvRow& row : table.rows) {
      if (row[0] == "drawn") continue;
      if (row[0] == "18") expected.emplace_back("17: the tested number");
      expected.push_back(row[0] + ": drawn with 17 in " + row[1] +
                         (row[1] == "1" ? " draw" : " draws"));
    }
    const std::vector<Figure> figures = FiguresOf(program);
    EXPECT_EQ(NamesOf(figures), expected);
    ExpectChoices(figures, 2, 17);
  }
  {
    SCOPED_TRACE("patterns, 9");
    QtApp program(BuiltinHistory());
    Open(program, {id_Patterns});
    program.ClickAt(320, 7 * 9 + 20);
    std::vector<std::string> expected{"Indicated Number: 9"};
    for (const CsvRow& row : FrequencyTable(window, 1).rows) {
      expected.push_back(row[0] + ": drawn " + Times(row[1]) + " in the latest 208 draws");
    }
    const std::vector<Figure> figures = FiguresOf(program);
    EXPECT_EQ(NamesOf(figures), expected);
    ExpectChoices(figures, 1, 9);
  }
}

TEST(AccessibleTree, TableCellsReadAsTheReportsRows) {
  const DrawHistory history = BuiltinHistory();
  const TwoYearWindow window = BuildTwoYearWindow(history);
  {
    SCOPED_TRACE("regression, 17");
    QtApp program(BuiltinHistory());
    Open(program, {id_RegressionAnalyses, cm_NumberFirst + 16});
    const CsvTable table = RegressionTable(window, 17);
    const char* periods[] = {"Past 2 Years", "Past Year", "Past 6 Months", "Past 3 Months",
                             "Past 6 Weeks"};
    const int drawn = static_cast<int>(std::lround(std::stod(table.rows[0][4]) * 208 / 100));
    std::vector<std::string> expected{
        "Tested Number: 17", "Drawn in " + std::to_string(drawn) + " of the latest 208 draws"};
    for (std::size_t p = 0; p < table.rows.size(); ++p) {
      const CsvRow& row = table.rows[p];
      const std::string name = periods[p];
      auto figure = [](const std::string& field, int places, const char* unit) {
        return field.empty() ? std::string("none") : Places(field, places) + unit;
      };
      expected.push_back(name + ", regression factor: " + figure(row[1], 2, ""));
      expected.push_back(name + ", correlation: " + figure(row[2], 4, ""));
      expected.push_back(name + ", determination: " + figure(row[3], 3, "%"));
      expected.push_back(name + ", frequency: " + Places(row[4], 2) + "%, expected 12.24%");
    }
    const std::vector<Figure> figures = FiguresOf(program);
    EXPECT_EQ(NamesOf(figures), expected);
    ASSERT_EQ(figures.size(), 22u);
    EXPECT_EQ(figures[2].role, QAccessible::Cell);
  }
  struct Skipping {
    int number;
    int period;
    std::string caption;
  };
  for (const Skipping& c : {Skipping{7, 2, "Past Year - 104 draws"},
                            Skipping{12, 6, "1017 Draws since November 5, 1983"}}) {
    SCOPED_TRACE("skipping, " + std::to_string(c.number) + ", period " + std::to_string(c.period));
    QtApp program(BuiltinHistory());
    Open(program, {id_SkippingHabit, cm_NumberFirst + c.number - 1, cm_PeriodFirst + c.period - 1});
    std::vector<std::string> expected{c.caption, "Tested Number: " + std::to_string(c.number)};
    for (const CsvRow& row : SkippingTable(history, c.number, c.period).rows) {
      const std::string skipped = row[0] == "99+" ? std::string("99 or more draws")
                                  : row[0] == "1" ? std::string("1 draw")
                                                  : row[0] + " draws";
      expected.push_back("Skipped " + skipped + ": " + Times(row[1]));
    }
    EXPECT_EQ(NamesOf(FiguresOf(program)), expected);
  }
}

TEST(AccessibleTree, TheTrendGraphReadsTheReportsPointsWhereTheNumberWasDrawn) {
  const DrawHistory history = BuiltinHistory();
  QtApp program(BuiltinHistory());
  // Draw 600 on the graph's date screen, then number 5.
  Open(program,
       {id_ArchivesTrend, cm_Forward500, cm_Forward100, id_DateAction, cm_NumberFirst + 4});
  const CsvTable points = TrendTable(history, 5, 600);
  std::vector<std::string> expected{
      "Tested Number: 5", "417 Draws from " +
                              Unpadded(WholeTable(DatesTable(history, 600, 600)).rows[0][1]) +
                              " to " + WholeTable(DatesTable(history, 1016, 1016)).rows[0][1]};
  auto level = [](const std::string& y) {
    char text[16];
    std::snprintf(text, sizeof text, "%+.1f", (220 - std::stoi(y)) / 18.0);
    return std::string(text) == "+0.0" ? std::string("0.0") : std::string(text);
  };
  for (std::size_t i = 1; i < points.rows.size(); ++i) {
    // The line rises (its y falls) at every draw that holds the number.
    if (std::stoi(points.rows[i][1]) >= std::stoi(points.rows[i - 1][1])) continue;
    const int index = 600 + std::stoi(points.rows[i][0]) - 8;
    expected.push_back("Drawn on " +
                       Unpadded(WholeTable(DatesTable(history, index, index)).rows[0][1]) +
                       ": the line at " + level(points.rows[i][1]));
  }
  expected.push_back("The line ends at " + level(points.rows.back()[1]));
  EXPECT_EQ(NamesOf(FiguresOf(program)), expected);
}

TEST(AccessibleTree, DateScreensReadTheSelectedDateAndNumbersAsTheReport) {
  const DrawHistory history = BuiltinHistory();
  const CsvTable draws = WholeTable(ExportTable(history));
  auto numbers = [&draws](int index) {
    const CsvRow& row = draws.rows[static_cast<std::size_t>(index)];
    return "Numbers: " + row[2] + ", " + row[3] + ", " + row[4] + ", " + row[5] + ", " + row[6] +
           ", " + row[7];
  };
  auto date = [&history](int index) {
    return Unpadded(WholeTable(DatesTable(history, index, index)).rows[0][1]);
  };
  struct Case {
    const char* name;
    std::vector<int> commands;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"chart date, the latest draw",
       {id_FrequencyChart},
       {"Varnholt 'Lotto 6/49' Numbers Drawn on:", date(1016), numbers(1016),
        "Calendar: February 1997, day 26 framed", "Select End-Date for the Chart using Calendar"}},
      {"graph date, draw 500",
       {id_ArchivesTrend, cm_Forward500},
       {"Varnholt 'Lotto 6/49' Numbers Drawn on:", date(500), numbers(500),
        "Calendar: March 1992, day 18 framed", "Select Start-Date for the Graph using Calendar"}},
      {"entry date, the next draw",
       {id_EnterData, id_OneDrawAhead},
       {"Varnholt 'Lotto 6/49' Numbers Drawn on:", date(1017) + " (the next draw)",
        "Numbers: none yet", "Calendar: March 1997, day 1 framed",
        "Please use Calendar to Select the Date"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QtApp program(BuiltinHistory());
    Open(program, c.commands);
    EXPECT_EQ(NamesOf(FiguresOf(program)), c.expected);
  }
}

// The grid's 49 numbers after the first `first` figures: check boxes named by their number,
// checked when chosen.
void ExpectGrid(const std::vector<Figure>& figures, std::size_t first,
                const std::vector<std::string>& chosen) {
  ASSERT_GE(figures.size(), first + 49);
  for (int n = 1; n <= 49; ++n) {
    const Figure& cell = figures[first + static_cast<std::size_t>(n - 1)];
    EXPECT_EQ(cell.name, std::to_string(n));
    EXPECT_EQ(cell.role, QAccessible::CheckBox);
    EXPECT_EQ(cell.checked,
              std::find(chosen.begin(), chosen.end(), std::to_string(n)) != chosen.end())
        << n;
  }
}

TEST(AccessibleTree, TheEntryGridReadsTheDrawsNumbersCheckedAndTheValidityLine) {
  const CsvTable draws = WholeTable(ExportTable(BuiltinHistory()));
  const CsvRow& latest = draws.rows.back();  // Wednesday February 26, 1997
  QtApp program(BuiltinHistory());
  Open(program, {id_EnterData, id_DateAction});
  std::vector<Figure> figures = FiguresOf(program);
  ASSERT_EQ(figures.size(), 3u + 49u + 1u);
  EXPECT_EQ(figures[0].name, "Enter New Data for: " + Unpadded(latest[1]));
  EXPECT_EQ(figures[1].name, "Chosen numbers: " + latest[2] + ", " + latest[3] + ", " + latest[4] +
                                 ", " + latest[5] + ", " + latest[6] + ", " + latest[7]);
  EXPECT_EQ(figures[2].name, "Data is VALID and CAN be Saved");
  ExpectGrid(figures, 3, std::vector<std::string>(latest.begin() + 2, latest.end()));
  EXPECT_EQ(figures.back().name,
            "Use Left Mouse Button to Select or Deselect Numbers. Unwanted Old Numbers Should be "
            "First Deselected.");

  // A number taken out: its cell unchecked, the line invalid, the slots say so.
  program.ClickAt(41 * 2 + 58, 39 * 2 + 158);  // 17
  figures = FiguresOf(program);
  ExpectGrid(figures, 3, {"4", "9", "20", "43", "44"});
  EXPECT_EQ(figures[1].name, "Chosen numbers: 4, 9, 20, 43, 44; 1 slot empty");
  EXPECT_EQ(figures[2].name, "Data is INVALID and CAN'T be Saved");
}

TEST(AccessibleTree, TheRandomScreenReadsItsSixNumbersAscending) {
  QtApp program(BuiltinHistory());
  Open(program, {id_RandomGenerator});
  RandomNumbers set = program.Selection().RandomSet;
  std::sort(set.begin(), set.end());
  std::vector<std::string> expected;
  for (std::size_t i = 0; i < set.size(); ++i) {
    expected.push_back("Random number " + std::to_string(i + 1) +
                       " of 6: " + std::to_string(set[i]));
  }
  EXPECT_EQ(NamesOf(FiguresOf(program)), expected);
}

// The focused child is the number under the focus mark while the picture has the keyboard.
TEST(AccessibleTree, TheFocusedFigureIsTheNumberUnderTheMark) {
  QtApp program(BuiltinHistory());
  Open(program, {id_Patterns});
  QWidget* frame = program.Host().FrameWidget();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
  QTest::keyClick(program.Host().ClientWidget(), Qt::Key_Down);
  QTest::keyClick(program.Host().ClientWidget(), Qt::Key_Down);
  program.ProcessEvents();
  QAccessibleInterface* client =
      QAccessible::queryAccessibleInterface(program.Host().ClientWidget());
  ASSERT_NE(client, nullptr);
  QAccessibleInterface* focused = client->focusChild();
  ASSERT_NE(focused, nullptr);
  EXPECT_EQ(focused->text(QAccessible::Name).toStdString().substr(0, 3), "3: ");
  EXPECT_TRUE(focused->state().focused);
  EXPECT_FALSE(focused->state().checked);
}

}  // namespace
}  // namespace lotto::test
