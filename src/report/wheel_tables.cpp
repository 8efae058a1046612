// SPDX-License-Identifier: GPL-3.0-or-later
// The tables and sentences of a wheel (see wheel_tables.h).
#include "report/wheel_tables.h"

#include "data/draw_calendar.h"

namespace lotto {
namespace {

constexpr int kTablePlaces = 6;
constexpr int kNotePlaces = 2;

CsvRow PastRow(const wheel::PastClass& row) {
  return {row.name, std::to_string(row.wins), DecimalField(row.expectedWins, kTablePlaces),
          std::to_string(row.drawsWon), DecimalField(row.expectedDrawsWon, kTablePlaces)};
}

std::string Times(std::uint64_t count) {
  return GroupedDigits(count) + (count == 1 ? " time" : " times");
}

std::string Draws(std::uint64_t count) {
  return GroupedDigits(count) + (count == 1 ? " draw" : " draws");
}

// "the 1017 draws of the history (Saturday November  5, 1983 to ...)", and the prizes counted.
std::string Stretch(const DrawHistory& history, const wheel::PastWins& past) {
  const int last = history.TotalDraws() - 1;
  std::string text = "Over the " + Draws(static_cast<std::uint64_t>(history.TotalDraws())) +
                     " of the history (" + DrawDateText(history.DateOf(0)) + " to " +
                     DrawDateText(history.DateOf(last)) + "), ";
  if (wheel::PastGame(history).name == kPlainGame) {
    text += "counting 6, 5, 4 or 3 matched numbers as the prizes";
  } else {
    text += "in the prize classes of " + std::string(past.gameTitle);
  }
  if (past.drawsWithoutRules > 0) {
    text += " (" + Draws(static_cast<std::uint64_t>(past.drawsWithoutRules)) +
            " that no known rules of the game cover left out)";
  }
  return text;
}

}  // namespace

std::string GroupedDigits(std::uint64_t value) {
  const std::string digits = std::to_string(value);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ' ';
    grouped += digits[i];
  }
  return grouped;
}

CsvTable WheelTicketTable(const std::vector<Ticket>& tickets) {
  CsvTable table{{"ticket", "n1", "n2", "n3", "n4", "n5", "n6"}, {}};
  table.rows.reserve(tickets.size());
  for (std::size_t i = 0; i < tickets.size(); ++i) {
    CsvRow row{std::to_string(i + 1)};
    for (const int number : tickets[i]) row.push_back(std::to_string(number));
    table.rows.push_back(std::move(row));
  }
  return table;
}

CsvTable MissedSetsTable(const wheel::Guarantee& guarantee, const wheel::WheelCheck& check) {
  CsvTable table{{"missed"}, {}};
  for (int i = 1; i <= guarantee.drawn; ++i) table.header.push_back("n" + std::to_string(i));
  table.rows.reserve(check.firstMissed.size());
  for (std::size_t i = 0; i < check.firstMissed.size(); ++i) {
    CsvRow row{std::to_string(i + 1)};
    for (const int number : check.firstMissed[i]) row.push_back(std::to_string(number));
    table.rows.push_back(std::move(row));
  }
  return table;
}

CsvTable PastWinsTable(const wheel::PastWins& past) {
  CsvTable table{{"class", "wins", "expected_wins", "draws_won", "expected_draws_won"}, {}};
  table.rows.reserve(past.classes.size() + 1);
  for (const wheel::PastClass& row : past.classes) table.rows.push_back(PastRow(row));
  table.rows.push_back(PastRow(past.any));
  return table;
}

std::string PastWinsNote(const DrawHistory& history, std::size_t tickets,
                         const wheel::PastWins& past) {
  const std::string guarantee =
      " The guarantee changes which draws win, not how much is won on average.";
  if (history.TotalDraws() == 0)
    return "The history holds no draws, so nothing was won." + guarantee;
  const std::string count = GroupedDigits(tickets);
  return Stretch(history, past) + ", the " + count + (tickets == 1 ? " ticket" : " tickets") +
         " won " + Times(past.any.wins) + ", in " +
         Draws(static_cast<std::uint64_t>(past.any.drawsWon)) + "; " + count + " random " +
         (tickets == 1 ? "ticket wins " : "tickets, bought independently, win ") +
         DecimalField(past.any.expectedWins, kNotePlaces) + " times on average (" + count +
         " x the chance of a prize a draw), in " +
         DecimalField(past.any.expectedDrawsWon, kNotePlaces) + " draws (1 - (1 - p)^" + count +
         " a draw, p that chance)." + guarantee;
}

}  // namespace lotto
