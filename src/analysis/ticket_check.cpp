#include "analysis/ticket_check.h"

#include <algorithm>

#include "analysis/combinatorics.h"

namespace lotto {

std::string TicketProblem(const Ticket& ticket) {
  for (std::size_t i = 0; i < ticket.size(); ++i) {
    if (ticket[i] < 1 || ticket[i] > kHighestNumber) {
      return "ticket number " + std::to_string(ticket[i]) + " is not from 1 to 49";
    }
    for (std::size_t j = 0; j < i; ++j) {
      if (ticket[j] == ticket[i]) {
        return "ticket number " + std::to_string(ticket[i]) + " is given twice";
      }
    }
  }
  return {};
}

double SharedChance(int shared) { return HypergeometricShared(shared); }

TicketCheck CheckTicket(std::span<const Draw> archive, const Ticket& ticket, int from, int to) {
  TicketCheck check;
  for (int k = kFewestReported; k <= kNumbersPerDraw; ++k) {
    check.summary[static_cast<std::size_t>(k - kFewestReported)].shared = k;
  }
  std::array<bool, kHighestNumber + 1> onTicket{};
  for (int number : ticket) onTicket[static_cast<std::size_t>(number)] = true;
  const int first = std::max(from, 0);
  const int last = std::min(to, static_cast<int>(archive.size()) - 1);
  for (int index = first; index <= last; ++index) {
    ++check.draws;
    TicketMatch match{index, {}};
    for (auto number : archive[static_cast<std::size_t>(index)]) {
      if (onTicket[number]) match.numbers.push_back(number);
    }
    // A damaged draw that holds a number twice still shares it once.
    std::sort(match.numbers.begin(), match.numbers.end());
    match.numbers.erase(std::unique(match.numbers.begin(), match.numbers.end()),
                        match.numbers.end());
    const int shared = static_cast<int>(match.numbers.size());
    if (shared < kFewestReported) continue;
    ++check.summary[static_cast<std::size_t>(shared - kFewestReported)].seen;
    check.matches.push_back(std::move(match));
  }
  for (SharedSummary& row : check.summary) row.expected = check.draws * SharedChance(row.shared);
  return check;
}

}  // namespace lotto
