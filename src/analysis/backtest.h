// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The walk-forward test of the screens' hints: before each draw t, the six numbers a hint ranks
// highest from the draws before t only, and how many of them draw t holds. The total of those
// shared numbers is held against its exact law under fair draws (shared_law.h): whatever a hint
// picks from the past, a fair draw shares a hypergeometric number with it, independently from
// draw to draw, so no hint can change a ticket's chance; a p-value asks whether a hint matched
// more numbers than fair draws give.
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
// Every figure is kept up to date draw by draw instead of recounted, and the six are found in
// one pass over the 49 numbers, so a walk costs a few dozen operations a draw whatever the
// period.
//
// The hints and periods offered make one family of 13 (frequency and regression at each of the
// five periods, overdue, skipping and random once). Its p-values are adjusted by Holm's method
// over the whole family, whichever rows are shown, so that one lucky period among thirteen does
// not read as a hint that works.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/civil_date.h"
#include "data/draw.h"

namespace lotto {

class DrawHistory;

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
// A hint reads as matching more than fair draws below this Holm-adjusted p-value.
inline constexpr double kBacktestLevel = 0.05;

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
  // The same six as bits 1 to 49.
  std::uint64_t PickBits();
  // Takes draw Next() into the figures; nothing once Next() is past the latest draw.
  void Advance();

 private:
  void AddWindowDraw(int index, int sign);
  void RecountSegments();
  std::uint64_t RandomPick();

  std::span<const Draw> archive_;
  Hint hint_;
  int length_;  // the period's draws
  int next_;
  std::array<int, kHighestNumber + 1> counts_{};  // frequency, over the period's draws
  // regression: per number the sum of the archive indices it was drawn at in the period's draws
  std::array<std::int64_t, kHighestNumber + 1> indexSums_{};
  // overdue: the counts in each of the five segments of the 208 draws before t, and the
  // segments' counts weighted in whole numbers (the score falls as this rises)
  std::array<std::array<int, kHighestNumber + 1>, 5> segmentCounts_{};
  std::array<std::int64_t, kHighestNumber + 1> overdueWeights_{};
  // skipping: the index after each number's latest appearance, 0 before any
  std::array<int, kHighestNumber + 1> afterLast_{};
  std::mt19937 random_{kRandomHintSeed};
};

struct BacktestResult {
  Hint hint = Hint::Frequency;
  int period = 0;  // 0 for the hints that use no period
  int draws = 0;
  double mean = 0.0;                              // meaningful when draws > 0
  std::int64_t sharedTotal = 0;                   // the numbers shared over every draw tested
  std::array<int, kNumbersPerDraw + 1> shared{};  // draws that shared 0 to 6 numbers
  // P(a total at least sharedTotal) under fair draws, and the same adjusted over the family;
  // none without draws, the adjusted one also before AdjustOverFamily.
  std::optional<double> pValue;
  std::optional<double> pAdjusted;
};

// The draws fair draws give that share `shared` numbers with the picks, on average.
double ExpectedDraws(const BacktestResult& result, int shared);

// "matched more numbers than fair draws give (adjusted p = 0.0123); the chance of your next
// ticket is unchanged" below kBacktestLevel, "matched no more numbers than fair draws give" at
// or above it, "no draws to test" for none.
std::string ReadingOf(const BacktestResult& result);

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
  // The figures so far, without p-values (AdjustOverFamily adds them).
  BacktestResult Result() const;

 private:
  std::span<const Draw> archive_;
  HintWalk walk_;
  BacktestResult result_;
  int total_ = 0;
  int done_ = 0;
};

struct BacktestMember {
  Hint hint;
  int period;  // 1 to 5; 0 for the hints that use no period
};

// The family every adjusted p-value is taken over: frequency at periods 1 to 5, overdue,
// regression at periods 1 to 5, skipping, random.
std::vector<BacktestMember> BacktestFamily();

// Each result's p-value from the exact law, and Holm's adjustment over all of them, which are
// taken to be the whole family.
void AdjustOverFamily(std::span<BacktestResult> family);

// Every member of the family walked from `first`, with its p-values, in BacktestFamily()'s order.
std::vector<BacktestResult> RunBacktestFamily(std::span<const Draw> archive, int first);

// The rows of the family shown for one period (1 to 5): each hint at that period, or the hints
// that use no period, in the order of kHints; only `hint` when one is given.
std::vector<BacktestResult> RowsForPeriod(std::span<const BacktestResult> family, int period,
                                          std::optional<Hint> hint = std::nullopt);

// One hint at one period with its p-values; the adjusted one is over the whole family, which
// it walks whole.
BacktestResult RunBacktest(std::span<const Draw> archive, Hint hint, int period, int first);

// The first draw a backtest scores when only the draws after `date` count (a rule frozen on
// that day): the first draw dated later, and no earlier than kFirstTestedIndex; TotalDraws()
// when no draw is later.
int FirstDrawAfter(const DrawHistory& history, const CivilDate& date);

}  // namespace lotto
