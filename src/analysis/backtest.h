#pragma once
// The walk-forward test of the screens' hints: before each draw t, the six numbers a hint ranks
// highest from the draws before t only, and how many of them draw t holds. Averaged over the
// draws tested and set beside chance's 36/49, this says whether a hint predicts anything.
//
// The hints, each ranking the 49 numbers (ties broken by the lower number):
// - frequency: the most drawn in the period's draws before t (its count, as the Frequency
//   Analyzer counts it);
// - overdue: the highest 'OVERDUE' score over the 208 draws before t (the rating the
//   chart's bars show, before they are rounded to whole bar steps);
// - regression: the highest Reg.Factor in the period's draws before t (the slope of the
//   least-squares line through the number's drawn/not-drawn series);
// - skipping: the longest open gap, the draws since the number was last drawn (the open gap
//   the Skipping Habit Table counts);
// - random: six random numbers from a generator with a fixed seed, a new set every draw.
// Every figure is kept up to date draw by draw instead of recounted, so a walk costs a few
// hundred operations a draw whatever the period.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "data/draw.h"

namespace lotto {

enum class Hint { Frequency, Overdue, Regression, Skipping, Random };

inline constexpr std::array<Hint, 5> kHints{Hint::Frequency, Hint::Overdue, Hint::Regression,
                                            Hint::Skipping, Hint::Random};

// "frequency", "overdue", "regression", "skipping", "random".
std::string_view HintName(Hint hint);
std::optional<Hint> HintNamed(std::string_view name);
// Whether the hint reads the period (frequency and regression do).
bool HintUsesPeriod(Hint hint);

// The walk needs the latest 208 draws before the first draw it tests.
inline constexpr int kFirstTestedIndex = 208;
// The mean number of a fair draw's numbers that any six numbers share: 6 x 6/49.
inline constexpr double kChanceMean = 36.0 / 49.0;
inline constexpr std::uint32_t kRandomHintSeed = 20261224;

using Pick = std::array<int, kNumbersPerDraw>;
// One figure per number (index 1 to 49; 0 unused): the higher, the sooner it is picked.
using HintScores = std::array<double, kHighestNumber + 1>;

// The six numbers with the highest scores, ties broken by the lower number, ascending.
Pick TopSix(const HintScores& scores);

// The figures of one hint, kept for the draws before t as t moves forward one draw at a time.
class HintWalk {
 public:
  // Ready to pick before draw `first` (at least kFirstTestedIndex; one past the archive is
  // taken as its end) with period 1 to 5.
  HintWalk(std::span<const Draw> archive, Hint hint, int period, int first);

  int Next() const { return next_; }  // the draw the next pick is for
  // The scores the hint ranks by, before draw Next().
  HintScores Scores() const;
  // The six numbers picked for draw Next().
  Pick PickNext();
  // Takes draw Next() into the figures; nothing once Next() is past the latest draw.
  void Advance();

 private:
  void AddWindowDraw(int index, int sign);
  void RecountSegments();

  std::span<const Draw> archive_;
  Hint hint_;
  int length_;  // the period's draws
  int next_;
  std::array<int, kHighestNumber + 1> counts_{};  // frequency, over the period's draws
  // regression: per number the drawn count and the sum of the positions (1 = oldest) it was
  // drawn at, in the period's draws
  std::array<std::int64_t, kHighestNumber + 1> positionSums_{};
  // overdue: the counts in each of the five segments of the 208 draws before t
  std::array<std::array<int, kHighestNumber + 1>, 5> segmentCounts_{};
  // skipping: the index after each number's latest appearance, 0 before any
  std::array<int, kHighestNumber + 1> afterLast_{};
  std::mt19937 random_{kRandomHintSeed};
};

struct BacktestResult {
  Hint hint = Hint::Frequency;
  int period = 0;  // 0 for the hints that use no period
  int draws = 0;
  double mean = 0.0, low95 = 0.0, high95 = 0.0;   // meaningful when draws > 0
  std::array<int, kNumbersPerDraw + 1> shared{};  // draws that shared 0 to 6 numbers
};

// "better than chance" when the whole 95 % interval lies above chance's mean, "worse than
// chance" when it lies below, else "no better than chance"; "no draws to test" for none.
std::string_view ReadingOf(const BacktestResult& result);

// A walk over the draws first to the latest, worked in steps so that a caller can show its
// progress and stop it.
class Backtest {
 public:
  Backtest(std::span<const Draw> archive, Hint hint, int period, int first);

  int Total() const { return total_; }
  int Done() const { return done_; }
  bool Finished() const { return done_ >= total_; }
  // Tests up to `draws` more draws.
  void Step(int draws);
  BacktestResult Result() const;

 private:
  std::span<const Draw> archive_;
  HintWalk walk_;
  BacktestResult result_;
  int total_ = 0;
  int done_ = 0;
  double sum_ = 0.0, squares_ = 0.0;
};

// The whole walk at once.
BacktestResult RunBacktest(std::span<const Draw> archive, Hint hint, int period, int first);

}  // namespace lotto
