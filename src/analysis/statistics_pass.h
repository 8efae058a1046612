// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every fairness statistic of one history in one pass over its draws, the same code for the
// history itself and for each simulated fair history, so that a simulation costs one pass and
// its statistics are worked exactly as the observed ones.
//
// The periods are stretches that end at the latest draw (the latest 208, 104 ... draws and the
// whole history), so the pass keeps its sums per segment between the periods' first draws and a
// period's sums are those of its segments. Each test's statistic grows with the distance from
// fair draws:
// - counts: the 49 numbers' counts, (c - n p)^2 summed over the variance fair draws give each
//   direction, n p (1 - p) 49/48 with p = 6/49: chi-square with 48 degrees (Genest, Lockhart and
//   Stephens);
// - pairs: the 1176 pair counts' part that the numbers' own counts do not explain, over its own
//   variance: chi-square with 1127 degrees;
// - gaps: before each draw the 49 numbers binned by their current gap (0, 1, 2, 3, 4, 5-6,
//   7-9, 10-14, 15-24, 25 and more, and never drawn since the history's first draw); with Y the
//   numbers of each bin drawn and pi each bin's share, U = sum (Y - 6 pi) and V = sum 6 (43/48)
//   (diag pi - pi pi'), U' V^- U, chi-square with rank V degrees;
// - successive: how many numbers each draw shares with the draw before it (which may lie before
//   the period), 0, 1, 2 or 3 and more, against the hypergeometric law: Pearson, 3 degrees;
// - sum: the sum of the six numbers in ten bins of its exact law: Pearson, 9 degrees;
// - consecutive: the neighbouring pairs in a draw, 0, 1, 2 or 3 and more, against their exact
//   law: Pearson, 3 degrees;
// - decades, weekdays, draws of a day: the numbers' counts in each group (of at least
//   kMinGroupDraws draws) against the counts of all groups together, each group's deviations
//   over the variance fair draws give them: chi-square with 48 (groups - 1) degrees.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "analysis/draw_laws.h"
#include "analysis/draw_structure.h"
#include "data/draw.h"

namespace lotto {

enum class RandomnessTest {
  Counts,
  Pairs,
  Gaps,
  Successive,
  Sum,
  Consecutive,
  Decades,
  Weekdays,
  DrawsOfADay
};

inline constexpr std::array<RandomnessTest, 9> kRandomnessTests{
    RandomnessTest::Counts,     RandomnessTest::Pairs,    RandomnessTest::Gaps,
    RandomnessTest::Successive, RandomnessTest::Sum,      RandomnessTest::Consecutive,
    RandomnessTest::Decades,    RandomnessTest::Weekdays, RandomnessTest::DrawsOfADay};
inline constexpr std::size_t kTestCount = kRandomnessTests.size();

// "counts", "pairs", "gaps", "successive", "sum", "consecutive", "homogeneity-decades",
// "homogeneity-weekdays", "homogeneity-draws-of-a-day".
std::string_view RandomnessTestName(RandomnessTest test);

// The gap bins before the bin of numbers never drawn: their least gaps.
inline constexpr std::array<int, 10> kGapBinStarts{0, 1, 2, 3, 4, 5, 7, 10, 15, 25};
inline constexpr std::size_t kGapBins = kGapBinStarts.size();

// What one pass works out: the draws, their groups and the periods' first draws.
struct PassLayout {
  int draws = 0;
  const DrawStructure* structure = nullptr;
  std::vector<int> periodFirst;    // per period, its first draw
  std::vector<int> segmentStarts;  // the distinct first draws, ascending, 0 first
  std::vector<int> periodSegment;  // per period, its first segment
};

PassLayout MakeLayout(const DrawStructure& structure, std::span<const int> periodFirst);

// One statistic of one test over one period, and its degrees of freedom for the chi-square
// law it follows in long histories; NaN where the test has nothing to test.
struct PassFigure {
  double statistic = 0.0;
  int degreesOfFreedom = 0;
};

// A number's index into the count tables (1 to 49; 0 unused).
inline constexpr std::size_t kNumberStride = kHighestNumber + 1;

// Each pair's count at [lower][higher].
using PairTable = std::array<std::int32_t, kNumberStride * kNumberStride>;

// The sums of a stretch of draws that the statistics are worked from.
struct PassSums {
  int draws = 0;
  int successivePairs = 0;               // draws with a draw before them
  std::vector<std::int32_t> cellCounts;  // per cell, each number's count (kNumberStride a cell)
  std::vector<std::int32_t> cellDraws;
  PairTable pairCounts{};
  // Per gap bin (never drawn left out: the bins' shares sum to one), the numbers drawn from it,
  // its numbers before each draw summed, and the products of two bins' numbers summed.
  std::array<std::int64_t, kGapBins> drawnFromBin{};
  std::array<std::int64_t, kGapBins> binNumbers{};
  std::array<double, kGapBins * kGapBins> binProducts{};
  std::array<std::int32_t, kSharedBins> shared{};
  std::array<std::int32_t, kSumBins> sums{};
  std::array<std::int32_t, kNeighbourBins> neighbours{};

  void Clear();
  void Add(const PassSums& other);
};

// Four floats side by side: the gap bins' sums take a few vector operations a draw.
using FloatLanes = float __attribute__((vector_size(16)));
using IntLanes = std::int32_t __attribute__((vector_size(16)));
inline constexpr std::size_t kLaneWidth = 4;
inline constexpr std::size_t kBinLanes = 3;  // 12 lanes: bins 0..9, never drawn, one unused

class StatisticsPass {
 public:
  explicit StatisticsPass(const PassLayout& layout);

  // Before the first draw.
  void Start();
  // The next draw, its numbers as bits 1 to 49.
  void Add(std::uint64_t bits);
  // Every figure, test by test, each test's periods in the layout's order (kTestCount x
  // periods), once every draw was added.
  void Finish(std::span<PassFigure> figures);

 private:
  // The draw's counts (Count: its numbers' count, a constant where it is known), then its gaps;
  // both give how many of its numbers the draw before held.
  template <typename Count>
  int AddNumbers(PassSums& sums, std::uint64_t bits, const std::uint8_t* numbers, Count count);
  template <typename Count>
  int AddGaps(PassSums& sums, std::uint64_t bits, const std::uint8_t* numbers, Count count);
  template <bool kMaybeNew>
  std::size_t TakeNumber(std::uint8_t number, int& repeated);
  void FlushGapSums(PassSums& sums);
  void Evaluate(const PassSums& sums, std::size_t period, std::span<PassFigure> figures) const;

  const PassLayout& layout_;
  std::vector<PassSums> segments_;
  PassSums running_;
  std::size_t segment_ = 0;
  int next_ = 0;
  // Before draw next_: each number's latest draw (-1 before any), each gap bin's numbers (lane
  // 10: never drawn), and per recent draw (by index mod 32) its numbers not drawn since.
  std::array<int, kHighestNumber + 1> last_{};
  std::array<IntLanes, kBinLanes> binCounts_{};
  std::array<int, 32> survivors_{};
  std::uint64_t seen_ = 0;  // the numbers drawn before draw next_
  // The gap bins' numbers and their products summed over the draws since the last flush into
  // the segment's sums: whole numbers, exact in floats for kFlushDraws draws.
  std::array<FloatLanes, kBinLanes> binNumbers_{};
  std::array<std::array<FloatLanes, kBinLanes>, kGapBins> binProducts_{};
  std::array<IntLanes, kBinLanes> drawnFromBin_{};
  int sinceFlush_ = 0;
  SumBinning sumBins_;
  std::array<double, kSharedBins> sharedChances_{};
  std::array<double, kNeighbourBins> neighbourChances_{};
};

// The figures of the draws of an archive as they are, in the same layout.
std::vector<PassFigure> FiguresOf(std::span<const Draw> archive, const PassLayout& layout);

}  // namespace lotto
