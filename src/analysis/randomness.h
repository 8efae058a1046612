#pragma once
// Four tests of whether the draws of a stretch of the history behave like fair draws, each a
// chi-square statistic with its degrees of freedom and p-value:
// - counts: how often each of the 49 numbers was drawn, against equal chances;
// - pairs: how often each of the 1176 pairs was drawn together, against its expected count;
// - gaps: the draws skipped between two appearances of a number, pooled over the numbers,
//   against the geometric law with p = 6/49 (cut where the history begins);
// - successive: how many numbers each draw shares with the one before, against the law of
//   two independent fair draws.
// A draw is six numbers drawn without replacement, so the 49 counts (and the 1176 pair counts)
// of fair draws are not independent: each count varies less than a free binomial count would,
// and Pearson's sum over them would run low and hide unfair draws. The counts and pairs
// statistics therefore divide each deviation by the variance a fair draw really gives, which
// makes them chi-square with 48 and 1175 degrees of freedom.

#include <array>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "data/draw.h"

namespace lotto {

enum class RandomnessTest { Counts, Pairs, Gaps, Successive };

inline constexpr std::array<RandomnessTest, 4> kRandomnessTests{
    RandomnessTest::Counts, RandomnessTest::Pairs, RandomnessTest::Gaps,
    RandomnessTest::Successive};

inline constexpr double kSignificanceLevel = 0.05;

// "counts", "pairs", "gaps", "successive".
std::string_view RandomnessTestName(RandomnessTest test);

struct RandomnessResult {
  RandomnessTest test = RandomnessTest::Counts;
  int observations = 0;  // draws, pairs of successive draws, or gaps
  // None when the stretch is too short for the test (fewer than two bins after merging).
  std::optional<double> statistic;
  int degreesOfFreedom = 0;
  std::optional<double> pValue;
};

// "evidence against fair draws" below the 5 % level, "no evidence against fair draws" at or
// above it, "too few draws to test" without a p-value.
std::string_view ReadingOf(const RandomnessResult& result);

// The first archive index of a period's draws: the latest 208, 104, 52, 26 or 12 draws for
// periods 1 to 5 (all of them when there are fewer), every draw for period 6.
int PeriodFirstIndex(int totalDraws, int period);

// Each test over the draws first..last of the archive (indices, both included).
RandomnessResult CountsTest(std::span<const Draw> archive, int first, int last);
RandomnessResult PairsTest(std::span<const Draw> archive, int first, int last);
RandomnessResult GapsTest(std::span<const Draw> archive, int first, int last);
RandomnessResult SuccessiveTest(std::span<const Draw> archive, int first, int last);

// The four tests over a period (1 to 6) of the archive, in the order of kRandomnessTests.
std::array<RandomnessResult, 4> TestRandomness(std::span<const Draw> archive, int period);

// How many gaps of each length (index = draws skipped) end in the draws first..last: the gap
// before an appearance of a number there, back to its previous appearance, which may lie
// before `first`. An appearance with none before it has no gap.
std::vector<int> ClosedGapCounts(std::span<const Draw> archive, int first, int last);

}  // namespace lotto
