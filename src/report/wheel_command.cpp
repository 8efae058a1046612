// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/wheel_command.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <variant>

#include "analysis/wheel/wheel_bounds.h"
#include "analysis/wheel/wheel_file.h"
#include "analysis/wheel/wheel_past.h"
#include "analysis/wheel/wheel_verifier.h"
#include "data/input_file.h"
#include "report/csv.h"
#include "report/report_options.h"
#include "report/report_output.h"
#include "report/wheel_tables.h"

namespace lotto {
namespace {

constexpr int kLargeRatio = 100;  // from here "1 in N" is written without decimals

int Fail(std::ostream& err, int code, const std::string& message) {
  err << kReportProgram << ": " << message << "\n";
  return code;
}

std::string Tickets(std::size_t count) {
  return GroupedDigits(count) + (count == 1 ? " ticket" : " tickets");
}

std::string Seconds(double seconds) {
  std::ostringstream text;
  text.setf(std::ios::fixed);
  text.precision(1);
  text << seconds << " s";
  return text.str();
}

// "at least 3 of the six drawn numbers among your 12", "all six drawn numbers among your 12".
std::string ConditionText(const WheelRequest& request) {
  const std::string pool = "among your " + std::to_string(request.numbers.size());
  if (request.guarantee.drawn == kNumbersPerDraw) return "all six drawn numbers " + pool;
  return "at least " + std::to_string(request.guarantee.drawn) + " of the six drawn numbers " +
         pool;
}

std::string ChanceText(const WheelRequest& request) {
  const wheel::ConditionChance chance =
      wheel::GuaranteeConditionChance(static_cast<int>(request.numbers.size()), request.guarantee);
  const double ratio = static_cast<double>(chance.allDraws) / static_cast<double>(chance.draws);
  std::string oneIn;
  if (ratio >= kLargeRatio) {
    oneIn = GroupedDigits(static_cast<std::uint64_t>(std::llround(ratio)));
  } else {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(1);
    text << ratio;
    oneIn = text.str();
  }
  return GroupedDigits(chance.draws) + " of " + GroupedDigits(chance.allDraws) + " draws (1 in " +
         oneIn + ")";
}

int Emit(const WheelRequest& request, const CsvTable& table, std::ostream& out, std::ostream& err) {
  if (auto problem = WriteOutput(request.outputFile, CsvText(table), out)) {
    const std::string where = request.outputFile.empty() ? "the output" : request.outputFile;
    return Fail(err, kExitDataError, where + " could not be written: " + *problem);
  }
  return kExitSuccess;
}

// What the tickets would have won, in place of the rows, with its sentence on standard error.
int EmitPast(const WheelRequest& request, const std::vector<Ticket>& tickets, std::ostream& out,
             std::ostream& err) {
  const wheel::PastWins past = wheel::WheelPastWins(*request.past, tickets);
  if (const int written = Emit(request, PastWinsTable(past), out, err); written != kExitSuccess) {
    return written;
  }
  err << PastWinsNote(*request.past, tickets.size(), past) << "\n";
  return kExitSuccess;
}

int MakeWheel(const WheelRequest& request, std::ostream& out, std::ostream& err) {
  wheel::WheelSearchSettings settings;
  settings.seed = request.seed;
  settings.timeCap = std::chrono::seconds(request.seconds);
  const wheel::WheelSearchResult result =
      wheel::SearchWheel(request.numbers, request.guarantee, settings);
  if (result.tickets.empty()) {
    return Fail(err, kExitDataError, "no wheel passed its check; nothing was written");
  }
  const int written = request.past != nullptr
                          ? EmitPast(request, result.tickets, out, err)
                          : Emit(request, WheelTicketTable(result.tickets), out, err);
  if (written != kExitSuccess) return written;
  err << WheelSummary(request, result) << "\n";
  return kExitSuccess;
}

struct FileText {
  std::string text;
  std::string problem;  // empty when the text was read
};

FileText ReadCheckFile(const std::string& file) {
  InputText read = ReadInputText(file, wheel::kMaxTicketFileBytes);
  if (read.tooLarge) {
    return {{},
            file + " is larger than " + std::to_string(wheel::kMaxTicketFileBytes >> 20) +
                " MB; it is not a file of tickets"};
  }
  if (!read.problem.empty()) return {{}, file + " " + read.problem};
  return {std::move(read.text), {}};
}

bool OutsidePool(const std::vector<int>& pool, const std::vector<Ticket>& tickets) {
  return std::any_of(tickets.begin(), tickets.end(), [&](const Ticket& ticket) {
    return std::any_of(ticket.begin(), ticket.end(), [&](int number) {
      return std::find(pool.begin(), pool.end(), number) == pool.end();
    });
  });
}

}  // namespace

std::string WheelCheckSummary(const WheelRequest& request, const std::vector<Ticket>& tickets,
                              const wheel::WheelCheck& check) {
  const std::string sets = GroupedDigits(check.sets) + " " +
                           std::to_string(request.guarantee.drawn) + "-sets of your " +
                           std::to_string(request.numbers.size()) + " numbers";
  const std::string guarantee = wheel::GuaranteeText(request.guarantee);
  std::string summary = "The wheel of " + Tickets(tickets.size());
  if (check.missed == 0) {
    summary += " holds " + guarantee + ": every one of the " + sets + " has " +
               std::to_string(request.guarantee.hold) + " of its numbers on one ticket.";
  } else {
    const std::size_t listed = check.firstMissed.size();
    const std::string list = check.missed == 1 ? "it is listed"
                             : check.missed == listed
                                 ? "all listed"
                                 : "the first " + std::to_string(listed) + " listed";
    summary += " misses " + GroupedDigits(check.missed) + " of the " + sets + ", so " + guarantee +
               " does not hold (" + list + ").";
  }
  if (OutsidePool(request.numbers, tickets)) {
    summary += " Numbers on the tickets outside your pool do not count toward it.";
  }
  return summary;
}

namespace {

int CheckPlayersWheel(const WheelRequest& request, std::ostream& out, std::ostream& err) {
  auto read = ReadWheelFile(request.checkFile);
  if (auto* problem = std::get_if<std::string>(&read)) {
    return Fail(err, kExitDataError, *problem);
  }
  const auto& tickets = std::get<std::vector<Ticket>>(read);
  const wheel::WheelCheck check = wheel::CheckWheel(request.numbers, request.guarantee, tickets);
  const int written = request.past != nullptr
                          ? EmitPast(request, tickets, out, err)
                          : Emit(request, MissedSetsTable(request.guarantee, check), out, err);
  if (written != kExitSuccess) return written;
  err << WheelCheckSummary(request, tickets, check) << "\n";
  return check.missed == 0 ? kExitSuccess : kExitWheelMisses;
}

}  // namespace

std::variant<std::vector<Ticket>, std::string> ReadWheelFile(const std::string& file) {
  const FileText text = ReadCheckFile(file);
  if (!text.problem.empty()) return text.problem;
  auto read = wheel::ReadTicketText(text.text);
  if (auto* error = std::get_if<wheel::TicketFileError>(&read)) {
    return file + ": " + wheel::TicketFileErrorText(*error) + "; nothing was checked";
  }
  return std::get<std::vector<Ticket>>(std::move(read));
}

std::string WheelSummary(const WheelRequest& request, const wheel::WheelSearchResult& result) {
  const std::size_t count = result.tickets.size();
  std::string summary = Tickets(count) + (count == 1 ? " guarantees " : " guarantee ") +
                        wheel::GuaranteeText(request.guarantee) + " over your " +
                        std::to_string(request.numbers.size()) + " numbers (lower bound " +
                        GroupedDigits(result.lowerBound) +
                        (count <= result.lowerBound ? ", so no wheel has fewer" : "") +
                        "), found in " + Seconds(result.elapsed.count()) + " with seed " +
                        std::to_string(request.seed) + ".";
  if (result.cutShort) {
    summary += " The time cap of " + std::to_string(request.seconds) +
               " s ended the search before its budget, so a longer cap or another machine may "
               "give another wheel.";
  }
  summary +=
      " The condition, " + ConditionText(request) + ", holds in " + ChanceText(request) +
      "; the wheel costs " + Tickets(count) + " a draw." +
      " The guarantee changes which draws win, not how much is won on average: " + Tickets(count) +
      " of a wheel pay on average what " + GroupedDigits(count) + " random " +
      (count == 1 ? "ticket pays." : "tickets pay.");
  return summary;
}

WheelRequest WheelRequestOf(const ReportOptions& options) {
  WheelRequest request;
  request.numbers = wheel::ParsePool(options.wheelNumbers).value.value_or(std::vector<int>{});
  request.guarantee =
      wheel::ParseGuarantee(options.wheelGuarantee).value.value_or(wheel::Guarantee{});
  if (!options.wheelSeconds.empty()) {
    request.seconds = wheel::ParseWheelSeconds(options.wheelSeconds).value.value_or(0);
  }
  if (!options.seedText.empty()) {
    request.seed = wheel::ParseWheelSeed(options.seedText).value.value_or(wheel::kDefaultSeed);
  }
  request.checkFile = options.wheelCheckFile;
  request.outputFile = options.outputFile;
  return request;
}

int RunWheelCommand(const WheelRequest& request, std::ostream& out, std::ostream& err) {
  for (const std::string& problem :
       {wheel::PoolProblem(request.numbers), wheel::GuaranteeProblem(request.guarantee)}) {
    if (!problem.empty()) return Fail(err, kExitUsageError, problem);
  }
  if (request.checkFile.empty() && (request.seconds < 1 || request.seconds > 3600)) {
    return Fail(err, kExitUsageError,
                "--seconds: " + std::to_string(request.seconds) +
                    " is not a whole number of seconds from 1 to 3600");
  }
  WheelRequest sorted = request;
  std::sort(sorted.numbers.begin(), sorted.numbers.end());
  return request.checkFile.empty() ? MakeWheel(sorted, out, err)
                                   : CheckPlayersWheel(sorted, out, err);
}

}  // namespace lotto
