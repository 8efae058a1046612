// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/ticket_check.h"

#include <algorithm>
#include <bit>
#include <cstdint>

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

namespace {

// Bit n set for each number n of the draw: the numbers a ticket and a draw share are then one
// AND and a count of bits, with no table and nothing allocated per draw.
std::uint64_t NumberMask(const Draw& draw) {
  std::uint64_t mask = 0;
  // A number past 63 (only a damaged row holds one) sets no bit rather than another's.
  for (const auto number : draw) mask |= std::uint64_t{number < 64} << (number & 63U);
  return mask;
}

std::vector<int> NumbersOf(std::uint64_t mask) {
  std::vector<int> numbers;
  numbers.reserve(static_cast<std::size_t>(std::popcount(mask)));
  for (; mask != 0; mask &= mask - 1) numbers.push_back(std::countr_zero(mask));
  return numbers;
}

}  // namespace

std::uint64_t TicketMask(const Ticket& ticket) {
  std::uint64_t mask = 0;
  for (const int number : ticket) mask |= std::uint64_t{1} << (number & 63);
  return mask;
}

TicketCheck CheckTicket(std::span<const Draw> archive, const Ticket& ticket, int from, int to) {
  TicketCheck check;
  for (int k = kFewestReported; k <= kNumbersPerDraw; ++k) {
    check.summary[static_cast<std::size_t>(k - kFewestReported)].shared = k;
  }
  const std::uint64_t onTicket = TicketMask(ticket);
  const int first = std::max(from, 0);
  const int last = std::min(to, static_cast<int>(archive.size()) - 1);
  for (int index = first; index <= last; ++index) {
    ++check.draws;
    // A damaged draw that holds a number twice still shares it once: the mask holds it once.
    const std::uint64_t shared = NumberMask(archive[static_cast<std::size_t>(index)]) & onTicket;
    const int count = std::popcount(shared);
    if (count < kFewestReported) continue;
    ++check.summary[static_cast<std::size_t>(count - kFewestReported)].seen;
    check.matches.push_back(TicketMatch{index, NumbersOf(shared)});
  }
  for (SharedSummary& row : check.summary) row.expected = check.draws * SharedChance(row.shared);
  return check;
}

}  // namespace lotto
