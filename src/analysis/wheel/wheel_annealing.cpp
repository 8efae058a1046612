// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/wheel/wheel_annealing.h"

#include <array>
#include <bit>
#include <cmath>

#include "analysis/wheel/wheel_cover_state.h"
#include "analysis/wheel/wheel_random.h"

namespace lotto::wheel {
namespace {

// Often enough that the time cap holds to a fraction of a second even where a move touches
// tens of thousands of M-sets.
constexpr std::uint64_t kMovesBetweenStopChecks = 64;
constexpr int kTabledRises = 256;
constexpr int kTicketPoints = 6;

// The chance of taking a move that raises the cost by d, as a threshold for a 32-bit random
// number: quantised once per temperature, so that the same temperatures give the same choices
// whatever the last bits of the library's exp.
class AcceptanceTable {
 public:
  explicit AcceptanceTable(double temperature) { SetTemperature(temperature); }

  void SetTemperature(double temperature) {
    temperature_ = temperature;
    for (int rise = 1; rise < kTabledRises; ++rise) {
      thresholds_[static_cast<std::size_t>(rise)] = Threshold(rise);
    }
  }

  bool Accepts(std::int64_t rise, SearchRandom& random) const {
    if (rise <= 0) return true;
    const std::uint64_t threshold =
        rise < kTabledRises ? thresholds_[static_cast<std::size_t>(rise)] : Threshold(rise);
    return random.Next32() < threshold;
  }

 private:
  std::uint64_t Threshold(std::int64_t rise) const {
    return static_cast<std::uint64_t>(
        std::ldexp(std::exp(-static_cast<double>(rise) / temperature_), 32));
  }

  double temperature_ = 1.0;
  std::array<std::uint64_t, kTabledRises> thresholds_{};
};

int NthPoint(PointMask mask, std::uint32_t n) {
  for (; n > 0; --n) mask &= mask - 1;
  return std::countr_zero(mask);
}

class Annealer {
 public:
  Annealer(const ShrinkProblem& problem, const std::vector<PointMask>& start, std::uint64_t seed,
           const AnnealingSchedule& schedule)
      : symmetry_(problem.symmetry),
        state_(problem.sets, problem.classes, problem.hold, start),
        random_(seed),
        schedule_(schedule),
        // Temperatures are given for classes of one set; an orbit's cost weighs its sets.
        scale_(static_cast<double>(problem.sets.Count()) /
               static_cast<double>(problem.classes.weight.size())),
        temperature_(schedule.startTemperature),
        acceptance_(schedule.startTemperature * scale_) {}

  const CoverState& State() const { return state_; }

  void Move() {
    PointMask unmet = state_.UncoveredRepresentative(random_.Below(state_.UncoveredClasses()));
    if (!symmetry_.IsTrivial()) {
      unmet = symmetry_.Image(
          unmet, static_cast<int>(random_.Below(static_cast<std::uint32_t>(symmetry_.Order()))));
    }
    const std::size_t block = state_.CloseBlock(unmet, random_);
    const PointMask ticket = state_.Blocks()[block];
    const PointMask leaving = ticket & ~unmet;
    const PointMask coming = unmet & ~ticket;
    const int out =
        NthPoint(leaving, random_.Below(static_cast<std::uint32_t>(PointCount(leaving))));
    const int in = NthPoint(coming, random_.Below(static_cast<std::uint32_t>(PointCount(coming))));
    if (acceptance_.Accepts(state_.Evaluate(block, out, in), random_)) {
      state_.Keep();
    } else {
      state_.Undo();
    }
    if (++levelMoves_ == schedule_.movesPerLevel) Cool();
  }

  // Every ticket replaced by a random one (a fresh start with as many tickets).
  void Scramble() {
    const int points = symmetry_.Points();
    const std::size_t count = state_.Blocks().size();
    while (!state_.Blocks().empty()) state_.RemoveBlock(state_.Blocks().size() - 1);
    for (std::size_t block = 0; block < count; ++block) {
      PointMask fresh = 0;
      while (PointCount(fresh) < kTicketPoints) {
        fresh |= PointBit(static_cast<int>(random_.Below(static_cast<std::uint32_t>(points))));
      }
      state_.AddBlock(fresh);
    }
  }

  // Drops the ticket (orbit) whose loss uncovers the fewest M-sets, a random one on a tie.
  void DropLeastUseful() {
    std::uint64_t fewest = 0;
    candidates_.clear();
    for (std::size_t block = 0; block < state_.Blocks().size(); ++block) {
      const std::uint64_t loss = state_.LossWithout(block);
      if (candidates_.empty() || loss < fewest) {
        fewest = loss;
        candidates_.clear();
      }
      if (loss == fewest) candidates_.push_back(block);
    }
    state_.RemoveBlock(candidates_[random_.Below(static_cast<std::uint32_t>(candidates_.size()))]);
  }

 private:
  void Cool() {
    levelMoves_ = 0;
    temperature_ *= schedule_.cooling;
    if (temperature_ < schedule_.lowestTemperature) temperature_ = schedule_.startTemperature;
    acceptance_.SetTemperature(temperature_ * scale_);
  }

  const Symmetry& symmetry_;
  CoverState state_;
  SearchRandom random_;
  AnnealingSchedule schedule_;
  double scale_;
  double temperature_;
  std::uint32_t levelMoves_ = 0;
  AcceptanceTable acceptance_;
  std::vector<std::size_t> candidates_;
};

}  // namespace

ShrinkOutcome ShrinkWheel(const ShrinkProblem& problem, const std::vector<PointMask>& start,
                          std::size_t fewest, std::uint64_t seed, std::uint64_t moveBudget,
                          const AnnealingSchedule& schedule,
                          const std::function<bool(std::uint64_t)>& shouldStop) {
  ShrinkOutcome outcome{problem.symmetry.Orbits(start), 0, false};
  if (outcome.tickets.size() <= fewest || start.size() <= 1) return outcome;
  Annealer annealer(problem, start, seed, schedule);
  annealer.DropLeastUseful();
  std::uint64_t lastSuccess = 0;
  while (outcome.moves < moveBudget) {
    if (outcome.moves % kMovesBetweenStopChecks == 0 && shouldStop && shouldStop(outcome.moves)) {
      outcome.stopped = true;
      break;
    }
    if (annealer.State().UncoveredSets() == 0) {
      outcome.tickets = problem.symmetry.Orbits(annealer.State().Blocks());
      if (outcome.tickets.size() <= fewest || annealer.State().Blocks().size() <= 1) break;
      annealer.DropLeastUseful();
      lastSuccess = outcome.moves;
      continue;
    }
    if (schedule.patience != 0 && outcome.moves - lastSuccess >= schedule.patience) {
      annealer.Scramble();
      lastSuccess = outcome.moves;
    }
    annealer.Move();
    ++outcome.moves;
  }
  return outcome;
}

}  // namespace lotto::wheel
