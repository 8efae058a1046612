#include "analysis/randomness.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "analysis/chi_square.h"
#include "analysis/combinatorics.h"
#include "data/two_year_window.h"

namespace lotto {
namespace {

constexpr double kVertices = kHighestNumber;
constexpr double kDrawn = kNumbersPerDraw;

// The numbers of a draw as bits 1 to 49, so that a damaged draw holding one twice counts it once.
std::uint64_t NumberBits(const Draw& draw) {
  std::uint64_t bits = 0;
  for (auto number : draw) {
    if (number >= 1 && number <= kHighestNumber) bits |= std::uint64_t{1} << number;
  }
  return bits;
}

template <typename Visit>
void ForEachNumber(std::uint64_t bits, Visit visit) {
  while (bits != 0) {
    visit(std::countr_zero(bits));
    bits &= bits - 1;
  }
}

std::size_t PairSlot(int low, int high) {
  return static_cast<std::size_t>((high - 1) * (high - 2) / 2 + (low - 1));
}

RandomnessResult FromBins(RandomnessTest test, int observations, const std::vector<Bin>& bins) {
  RandomnessResult result{test, observations, std::nullopt, 0, std::nullopt};
  const std::vector<Bin> merged = MergeBins(bins);
  if (merged.size() < 2) return result;
  result.statistic = PearsonStatistic(merged);
  result.degreesOfFreedom = static_cast<int>(merged.size()) - 1;
  result.pValue = ChiSquareUpperTail(*result.statistic, result.degreesOfFreedom);
  return result;
}

RandomnessResult WithPValue(RandomnessTest test, int observations, double statistic, int df) {
  return RandomnessResult{test, observations, statistic, df, ChiSquareUpperTail(statistic, df)};
}

int DrawsIn(std::span<const Draw> archive, int& first, int& last) {
  first = std::max(first, 0);
  last = std::min(last, static_cast<int>(archive.size()) - 1);
  return std::max(last - first + 1, 0);
}

}  // namespace

std::string_view RandomnessTestName(RandomnessTest test) {
  switch (test) {
    case RandomnessTest::Counts:
      return "counts";
    case RandomnessTest::Pairs:
      return "pairs";
    case RandomnessTest::Gaps:
      return "gaps";
    case RandomnessTest::Successive:
      return "successive";
  }
  return "";  // not reached: every test is named above
}

std::string_view ReadingOf(const RandomnessResult& result) {
  if (!result.pValue) return "too few draws to test";
  return *result.pValue < kSignificanceLevel ? "evidence against fair draws"
                                             : "no evidence against fair draws";
}

int PeriodFirstIndex(int totalDraws, int period) {
  if (period < kFirstPeriod || period > kLastWindowPeriod) return 0;
  return std::max(totalDraws - PeriodLength[static_cast<std::size_t>(period)], 0);
}

// Each count of n fair draws has variance n p (1 - p), and two counts covary by
// -n p (1 - p) / 48; on deviations that sum to zero that is n p (1 - p) 49/48 in every
// direction, so the deviations over that variance sum to chi-square with 48 degrees.
RandomnessResult CountsTest(std::span<const Draw> archive, int first, int last) {
  const int draws = DrawsIn(archive, first, last);
  if (draws == 0) return RandomnessResult{RandomnessTest::Counts, 0, {}, 0, {}};
  std::array<int, kHighestNumber + 1> counts{};
  for (int i = first; i <= last; ++i) {
    ForEachNumber(NumberBits(archive[static_cast<std::size_t>(i)]),
                  [&](int n) { ++counts[static_cast<std::size_t>(n)]; });
  }
  const double expected = draws * kNumberChance;
  double squares = 0.0;
  for (int n = 1; n <= kHighestNumber; ++n) {
    const double deviation = counts[static_cast<std::size_t>(n)] - expected;
    squares += deviation * deviation;
  }
  const double variance =
      draws * kNumberChance * (1.0 - kNumberChance) * kVertices / (kVertices - 1.0);
  return WithPValue(RandomnessTest::Counts, draws, squares / variance, kHighestNumber - 1);
}

// The pair counts of fair draws covary by how many numbers two pairs share (two, one, none).
// Their covariance has two eigenvalues on deviations that sum to zero: one on the 48
// directions that only move the numbers' own counts, one on the 1127 directions of pairs
// drawn together more or less than their numbers' counts explain. Each part of the deviations
// over its own eigenvalue gives chi-square with 48 + 1127 = 1175 degrees.
RandomnessResult PairsTest(std::span<const Draw> archive, int first, int last) {
  const int draws = DrawsIn(archive, first, last);
  if (draws == 0) return RandomnessResult{RandomnessTest::Pairs, 0, {}, 0, {}};
  std::vector<int> counts(kPairCount, 0);
  for (int i = first; i <= last; ++i) {
    const std::uint64_t bits = NumberBits(archive[static_cast<std::size_t>(i)]);
    ForEachNumber(bits, [&](int high) {
      ForEachNumber(bits & ((std::uint64_t{1} << high) - 1),
                    [&](int low) { ++counts[PairSlot(low, high)]; });
    });
  }
  const double expected = draws * kPairChance;
  std::array<double, kHighestNumber + 1> numberSums{};
  double squares = 0.0;
  for (int high = 2; high <= kHighestNumber; ++high) {
    for (int low = 1; low < high; ++low) {
      const double deviation = counts[PairSlot(low, high)] - expected;
      squares += deviation * deviation;
      numberSums[static_cast<std::size_t>(low)] += deviation;
      numberSums[static_cast<std::size_t>(high)] += deviation;
    }
  }
  double numberSquares = 0.0;
  for (double sum : numberSums) numberSquares += sum * sum;
  // The squared length of the deviations' part in the numbers' directions.
  const double numberPart = numberSquares / (kVertices - 2.0);
  const double pairPart = std::max(squares - numberPart, 0.0);
  const double v = kVertices, k = kDrawn;
  const double both = kPairChance;
  const double oneShared = k * (k - 1) * (k - 2) / (v * (v - 1) * (v - 2));
  const double noneShared = k * (k - 1) * (k - 2) * (k - 3) / (v * (v - 1) * (v - 2) * (v - 3));
  const double cSame = both - both * both;
  const double cOne = oneShared - both * both;
  const double cNone = noneShared - both * both;
  const double numberEigen = cSame + cOne * (v - 4) - cNone * (v - 3);
  const double pairEigen = cSame - 2.0 * cOne + cNone;
  const double statistic = (numberPart / numberEigen + pairPart / pairEigen) / draws;
  return WithPValue(RandomnessTest::Pairs, draws, statistic, kPairCount - 1);
}

std::vector<int> ClosedGapCounts(std::span<const Draw> archive, int first, int last) {
  DrawsIn(archive, first, last);
  std::vector<int> counts;
  std::array<int, kHighestNumber + 1> previous;
  previous.fill(-1);
  for (int i = 0; i <= last; ++i) {
    ForEachNumber(NumberBits(archive[static_cast<std::size_t>(i)]), [&](int n) {
      int& before = previous[static_cast<std::size_t>(n)];
      if (i >= first && before >= 0) {
        const auto gap = static_cast<std::size_t>(i - before - 1);
        if (counts.size() <= gap) counts.resize(gap + 1, 0);
        ++counts[gap];
      }
      before = i;
    });
  }
  return counts;
}

// A gap of g draws that ends at draw i needs draw i - g - 1 to exist, so near the first draw
// of the history the short gaps are the only ones that can be seen. Gap g has the geometric
// chance p (1 - p)^g at each of the draws first..last where it can end; the law of the gaps
// counted is that, normalised. When the gaps may reach back before `first` (a recent period)
// it is the geometric law itself.
RandomnessResult GapsTest(std::span<const Draw> archive, int first, int last) {
  DrawsIn(archive, first, last);
  const std::vector<int> counts = ClosedGapCounts(archive, first, last);
  int gaps = 0;
  for (int count : counts) gaps += count;
  if (gaps == 0) return RandomnessResult{RandomnessTest::Gaps, 0, {}, 0, {}};
  auto endsFor = [&](int gap) { return std::max(last - std::max(first, gap + 1) + 1, 0); };
  std::vector<double> weights;
  double stay = 1.0;  // (1 - p)^g
  double total = 0.0;
  for (int gap = 0; endsFor(gap) > 0 && stay > 1e-300; ++gap) {
    weights.push_back(kNumberChance * stay * endsFor(gap));
    total += weights.back();
    stay *= 1.0 - kNumberChance;
  }
  std::vector<Bin> bins(std::max(weights.size(), counts.size()));
  for (std::size_t gap = 0; gap < bins.size(); ++gap) {
    if (gap < counts.size()) bins[gap].observed = counts[gap];
    if (gap < weights.size()) bins[gap].expected = gaps * weights[gap] / total;
  }
  return FromBins(RandomnessTest::Gaps, gaps, bins);
}

RandomnessResult SuccessiveTest(std::span<const Draw> archive, int first, int last) {
  const int draws = DrawsIn(archive, first, last);
  const int pairs = std::max(draws - 1, 0);
  std::vector<Bin> bins(kNumbersPerDraw + 1);
  for (int k = 0; k <= kNumbersPerDraw; ++k) {
    bins[static_cast<std::size_t>(k)].expected = pairs * HypergeometricShared(k);
  }
  for (int i = first + 1; i <= last; ++i) {
    const std::uint64_t shared = NumberBits(archive[static_cast<std::size_t>(i)]) &
                                 NumberBits(archive[static_cast<std::size_t>(i - 1)]);
    bins[static_cast<std::size_t>(std::popcount(shared))].observed += 1.0;
  }
  return FromBins(RandomnessTest::Successive, pairs, bins);
}

std::array<RandomnessResult, 4> TestRandomness(std::span<const Draw> archive, int period) {
  const int last = static_cast<int>(archive.size()) - 1;
  const int first = PeriodFirstIndex(static_cast<int>(archive.size()), period);
  return {CountsTest(archive, first, last), PairsTest(archive, first, last),
          GapsTest(archive, first, last), SuccessiveTest(archive, first, last)};
}

}  // namespace lotto
