// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The check of one ticket against a stretch of the history: every draw that shares three or
// more numbers with it, and for 3, 4, 5 and 6 shared numbers how many draws did so against how
// many chance gives. Plain functions over the archive; dates are the caller's to add.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/draw.h"

namespace lotto {

using Ticket = std::array<int, kNumbersPerDraw>;

inline constexpr int kFewestReported = 3;  // fewer shared numbers win nothing

// Empty when the ticket holds six different numbers 1 to 49, else what is wrong.
std::string TicketProblem(const Ticket& ticket);

// The chance that a fair draw shares exactly `shared` (0 to 6) numbers with a ticket:
// C(6, k) C(43, 6 - k) / C(49, 6).
double SharedChance(int shared);

struct TicketMatch {
  int index = 0;             // archive index of the draw
  std::vector<int> numbers;  // the shared numbers, ascending
};

struct SharedSummary {
  int shared = 0;
  int seen = 0;
  double expected = 0.0;  // draws x SharedChance(shared)
};

struct TicketCheck {
  int draws = 0;  // draws checked
  std::vector<TicketMatch> matches;
  std::array<SharedSummary, kNumbersPerDraw - kFewestReported + 1> summary{};  // 3 to 6
};

// Bit n set for each number n of a valid ticket.
std::uint64_t TicketMask(const Ticket& ticket);

// The draws from..to (archive indices, both included; clamped to the archive) against a valid
// ticket.
TicketCheck CheckTicket(std::span<const Draw> archive, const Ticket& ticket, int from, int to);

}  // namespace lotto
