// SPDX-License-Identifier: GPL-3.0-or-later
// The ticket check at a million draws beside its floor: one 64-bit mask made from each draw's six
// numbers, ANDed with the ticket's and its bits counted, the least any check of shared numbers
// can do. The check in prize classes runs on the same draws with Canada's bonus numbers added.
//
// Names: Check/Plain/1M, Check/Classes/1M, Check/Floor/1M.

#include <benchmark/benchmark.h>

#include <bit>
#include <cstdint>
#include <memory>

#include "analysis/prize_check.h"
#include "analysis/ticket_check.h"
#include "bench_support.h"

namespace lotto::bench {
namespace {

constexpr int kDraws = 1'000'000;
const Ticket kTicket{4, 9, 17, 20, 43, 44};

// The same draws each with a bonus number that is not one of its six, dated in the rules of
// Canada's game of today.
DrawHistory WithBonusNumbers(const DrawHistory& plain) {
  std::vector<DatedDraw> rows;
  rows.reserve(static_cast<std::size_t>(plain.TotalDraws()));
  const std::int64_t first = DayNumber(CivilDate{2013, 9, 18});
  for (int i = 0; i < plain.TotalDraws(); ++i) {
    const Draw& draw = plain.ArchiveDraw(i);
    std::uint8_t bonus = static_cast<std::uint8_t>(1 + (i * 7) % 49);
    while (DrawContains(draw, bonus)) bonus = static_cast<std::uint8_t>(bonus % 49 + 1);
    rows.push_back({DateFromDayNumber(first + i / 2), draw, {.bonus = bonus}});
  }
  return DrawHistory::FromDatedDraws(rows);
}

std::uint64_t Floor(const std::vector<Draw>& archive, std::uint64_t ticket) {
  std::uint64_t tally = 0;
  for (const Draw& draw : archive) {
    std::uint64_t mask = 0;
    for (const auto number : draw) mask |= std::uint64_t{1} << (number & 63U);
    tally += static_cast<std::uint64_t>(std::popcount(mask & ticket) >= 3);
  }
  return tally;
}

void RegisterAll() {
  const auto plain = std::make_shared<DrawHistory>(GeneratedHistory(kDraws));
  const auto classes = std::make_shared<DrawHistory>(WithBonusNumbers(*plain));
  benchmark::RegisterBenchmark("Check/Plain/1M", [plain](benchmark::State& state) {
    for (auto _ : state) {
      benchmark::DoNotOptimize(CheckTicket(plain->Archive(), kTicket, 0, kDraws - 1));
    }
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Check/Classes/1M", [classes](benchmark::State& state) {
    const Game& game = *FindGame("canada-649");
    for (auto _ : state) {
      benchmark::DoNotOptimize(
          CheckTicketInClasses(*classes, game, PrizeTicket{kTicket}, 0, kDraws - 1));
    }
  })->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("Check/Floor/1M", [plain](benchmark::State& state) {
    const std::uint64_t ticket = TicketMask(kTicket);
    for (auto _ : state) benchmark::DoNotOptimize(Floor(plain->Archive(), ticket));
  })->Unit(benchmark::kMillisecond);
}

}  // namespace
}  // namespace lotto::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  lotto::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
