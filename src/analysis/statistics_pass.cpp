// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/statistics_pass.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "analysis/combinatorics.h"
#include "analysis/quadratic_form.h"

namespace lotto {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kVertices = kHighestNumber;
constexpr double kDrawn = kNumbersPerDraw;
constexpr unsigned kRing = 32;  // survivors_ keeps the draws back to 25 before the next
constexpr std::size_t kNeverBin = kGapBins;

// One number in bin b, as the bins' count vectors.
constexpr std::array<std::array<IntLanes, kBinLanes>, kGapBins + 1> kOneBin = [] {
  std::array<std::array<IntLanes, kBinLanes>, kGapBins + 1> one{};
  for (std::size_t b = 0; b <= kGapBins; ++b) {
    for (std::size_t k = 0; k < kBinLanes; ++k) {
      auto is = [&](std::size_t lane) { return b == k * kLaneWidth + lane ? 1 : 0; };
      one[b][k] = IntLanes{is(0), is(1), is(2), is(3)};
    }
  }
  return one;
}();
// The bins' products are at most 49 x 49 a draw, so 4096 draws' sums stay below 2^24, where
// every whole number is a float.
constexpr int kFlushDraws = 4096;
// The draws before the next whose numbers are counted one by one: gaps 0 to 24; the others
// have gap 25 or more, or were never drawn.
constexpr int kTrackedDraws = kGapBinStarts.back();

// The bin of each gap from 0 to 25 (25 stands for every longer gap).
constexpr std::array<std::uint8_t, kGapBinStarts.back() + 1> kBinOfGap = [] {
  std::array<std::uint8_t, kGapBinStarts.back() + 1> bins{};
  std::size_t bin = 0;
  for (int gap = 0; gap <= kGapBinStarts.back(); ++gap) {
    while (bin + 1 < kGapBins && gap >= kGapBinStarts[bin + 1]) ++bin;
    bins[static_cast<std::size_t>(gap)] = static_cast<std::uint8_t>(bin);
  }
  return bins;
}();

// What a drawn number's gap (0 to 25, 25 for every longer gap) says: its bin, whether the
// draw before held it, and whether it is one of the survivors counted draw by draw.
struct GapFacts {
  std::uint8_t bin;
  std::uint8_t repeat;
  std::uint8_t tracked;
};
constexpr std::array<GapFacts, kTrackedDraws + 1> kGapFacts = [] {
  std::array<GapFacts, kTrackedDraws + 1> facts{};
  for (int gap = 0; gap <= kTrackedDraws; ++gap) {
    facts[static_cast<std::size_t>(gap)] = {
        kBinOfGap[static_cast<std::size_t>(gap)], gap == 0 ? std::uint8_t{1} : std::uint8_t{0},
        gap < kTrackedDraws ? std::uint8_t{1} : std::uint8_t{0}};
  }
  return facts;
}();

// Each count's variance per draw in every direction of deviations that sum to zero.
constexpr double kCountVariance =
    kNumberChance * (1.0 - kNumberChance) * kVertices / (kVertices - 1);

constexpr std::uint64_t kAllNumbers = ((std::uint64_t{1} << kHighestNumber) - 1) << 1;

template <std::size_t kBins>
PassFigure Pearson(const std::array<std::int32_t, kBins>& observed,
                   const std::array<double, kBins>& chances, int total) {
  if (total <= 0) return {kNaN, 0};
  double sum = 0.0;
  for (std::size_t b = 0; b < kBins; ++b) {
    const double expected = total * chances[b];
    const double deviation = observed[b] - expected;
    sum += deviation * deviation / expected;
  }
  return {sum, static_cast<int>(kBins) - 1};
}

// Sum of (count - expected)^2 from the whole-number sums of the counts and their squares, so
// that equal counts in any order give the same figure.
double SquaredDeviations(double squares, double total, double expected, int cells) {
  return squares - 2.0 * expected * total + cells * expected * expected;
}

using NumberCounts = std::array<std::int32_t, kNumberStride>;

PassFigure CountsFigure(const NumberCounts& counts, int draws) {
  if (draws <= 0) return {kNaN, 0};
  std::int64_t squares = 0, total = 0;
  for (std::size_t n = 1; n <= kHighestNumber; ++n) {
    squares += std::int64_t{counts[n]} * counts[n];
    total += counts[n];
  }
  const double deviations =
      SquaredDeviations(static_cast<double>(squares), static_cast<double>(total),
                        draws * kNumberChance, kHighestNumber);
  return {deviations / (draws * kCountVariance), kHighestNumber - 1};
}

// The pair counts of fair draws covary by how many numbers two pairs share. On deviations that
// sum to zero their covariance has one eigenvalue on the 48 directions that only move the
// numbers' own counts and another on the 1127 directions of pairs drawn together more or less
// than their numbers' counts explain; the statistic is the second part over its eigenvalue.
PassFigure PairsFigure(const PairTable& pairCounts, int draws) {
  if (draws <= 0) return {kNaN, 0};
  // The squares and each number's partners (its row and its column), in whole numbers.
  std::int64_t squares = 0, total = 0;
  std::array<std::int64_t, kNumberStride> partners{};
  for (std::size_t a = 1; a < kHighestNumber; ++a) {
    const std::int32_t* row = pairCounts.data() + a * kNumberStride;
    std::int64_t rowTotal = 0;
    for (std::size_t b = a + 1; b <= kHighestNumber; ++b) {
      const std::int64_t count = row[b];
      squares += count * count;
      rowTotal += count;
      partners[b] += count;
    }
    partners[a] += rowTotal;
    total += rowTotal;
  }
  std::int64_t partnerSquares = 0, partnerTotal = 0;
  for (std::int64_t count : partners) {
    partnerSquares += count * count;
    partnerTotal += count;
  }
  const double expected = draws * kPairChance;
  const double pairSquares = SquaredDeviations(static_cast<double>(squares),
                                               static_cast<double>(total), expected, kPairCount);
  // Each number's pairs deviate by its partners' count less 48 expected; their part along the
  // numbers' directions has squared length (sum of those squared) / 47.
  const double numberSquares =
      SquaredDeviations(static_cast<double>(partnerSquares), static_cast<double>(partnerTotal),
                        (kVertices - 1) * expected, kHighestNumber);
  const double pairPart = std::max(pairSquares - numberSquares / (kVertices - 2.0), 0.0);
  const double v = kVertices, k = kDrawn;
  const double both = kPairChance;
  const double oneShared = k * (k - 1) * (k - 2) / (v * (v - 1) * (v - 2));
  const double noneShared = k * (k - 1) * (k - 2) * (k - 3) / (v * (v - 1) * (v - 2) * (v - 3));
  const double pairEigen =
      (both - both * both) - 2.0 * (oneShared - both * both) + (noneShared - both * both);
  return {pairPart / pairEigen / draws, kPairCount - kHighestNumber};
}

// U' V^- U over the bins other than never drawn: V's rows sum to zero over all bins, so the
// never-drawn bin's row and column follow from the others and leaving it out is taking one
// generalized inverse.
PassFigure GapsFigure(const PassSums& sums) {
  if (sums.draws <= 0) return {kNaN, 0};
  constexpr double kSpread = kDrawn * (kVertices - kDrawn) / (kVertices - 1);  // 6 x 43/48
  std::array<double, kGapBins> u{};
  std::array<double, kGapBins * kGapBins> v{};
  for (std::size_t b = 0; b < kGapBins; ++b) {
    u[b] = static_cast<double>(sums.drawnFromBin[b]) -
           kDrawn * static_cast<double>(sums.binNumbers[b]) / kVertices;
    for (std::size_t c = 0; c <= b; ++c) {
      v[b * kGapBins + c] = -kSpread * sums.binProducts[b * kGapBins + c] / (kVertices * kVertices);
    }
    v[b * kGapBins + b] += kSpread * static_cast<double>(sums.binNumbers[b]) / kVertices;
  }
  const QuadraticForm form = GeneralizedQuadraticForm(v, u, static_cast<int>(kGapBins));
  return {form.value, form.rank};
}

// Each included group's counts against its share of all included groups' counts:
// sum over groups of |X_g - n_g X / N|^2 / (n_g var) = (sum |X_g|^2 / n_g - |X|^2 / N) / var.
PassFigure HomogeneityFigure(const PassSums& sums, const DrawStructure& structure,
                             Grouping grouping) {
  const auto g = static_cast<std::size_t>(grouping);
  const auto groups = static_cast<std::size_t>(structure.groups[g]);
  std::vector<std::int64_t> groupDraws(groups, 0);
  for (std::size_t cell = 0; cell < sums.cellDraws.size(); ++cell) {
    const int group = structure.groupOfCell[g][cell];
    if (group >= 0) groupDraws[static_cast<std::size_t>(group)] += sums.cellDraws[cell];
  }
  std::vector<NumberCounts> counts(groups, NumberCounts{});
  for (std::size_t cell = 0; cell < sums.cellDraws.size(); ++cell) {
    const int group = structure.groupOfCell[g][cell];
    if (group < 0 || groupDraws[static_cast<std::size_t>(group)] < kMinGroupDraws) continue;
    NumberCounts& into = counts[static_cast<std::size_t>(group)];
    const std::int32_t* from = sums.cellCounts.data() + cell * kNumberStride;
    for (std::size_t n = 1; n <= kHighestNumber; ++n) into[n] += from[n];
  }
  NumberCounts all{};
  double withinGroups = 0.0;
  std::int64_t draws = 0;
  int included = 0;
  for (std::size_t group = 0; group < groups; ++group) {
    if (groupDraws[group] < kMinGroupDraws) continue;
    std::int64_t squares = 0;
    for (std::size_t n = 1; n <= kHighestNumber; ++n) {
      squares += std::int64_t{counts[group][n]} * counts[group][n];
      all[n] += counts[group][n];
    }
    withinGroups += static_cast<double>(squares) / static_cast<double>(groupDraws[group]);
    draws += groupDraws[group];
    ++included;
  }
  if (included < 2) return {kNaN, 0};
  std::int64_t squares = 0;
  for (std::size_t n = 1; n <= kHighestNumber; ++n) squares += std::int64_t{all[n]} * all[n];
  const double statistic =
      (withinGroups - static_cast<double>(squares) / static_cast<double>(draws)) / kCountVariance;
  return {std::max(statistic, 0.0), (kHighestNumber - 1) * (included - 1)};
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
    case RandomnessTest::Sum:
      return "sum";
    case RandomnessTest::Consecutive:
      return "consecutive";
    case RandomnessTest::Decades:
      return "homogeneity-decades";
    case RandomnessTest::Weekdays:
      return "homogeneity-weekdays";
    case RandomnessTest::DrawsOfADay:
      return "homogeneity-draws-of-a-day";
  }
  return "";  // not reached: every test is named above
}

PassLayout MakeLayout(const DrawStructure& structure, std::span<const int> periodFirst) {
  PassLayout layout;
  layout.draws = static_cast<int>(structure.cellOf.size());
  layout.structure = &structure;
  layout.segmentStarts.push_back(0);
  for (int first : periodFirst) {
    const int clamped = std::clamp(first, 0, layout.draws);
    layout.periodFirst.push_back(clamped);
    layout.segmentStarts.push_back(clamped);
  }
  std::sort(layout.segmentStarts.begin(), layout.segmentStarts.end());
  layout.segmentStarts.erase(std::unique(layout.segmentStarts.begin(), layout.segmentStarts.end()),
                             layout.segmentStarts.end());
  for (int first : layout.periodFirst) {
    const auto at =
        std::lower_bound(layout.segmentStarts.begin(), layout.segmentStarts.end(), first);
    layout.periodSegment.push_back(static_cast<int>(at - layout.segmentStarts.begin()));
  }
  return layout;
}

void PassSums::Clear() {
  draws = 0;
  successivePairs = 0;
  std::fill(cellCounts.begin(), cellCounts.end(), 0);
  std::fill(cellDraws.begin(), cellDraws.end(), 0);
  pairCounts.fill(0);
  drawnFromBin.fill(0);
  binNumbers.fill(0);
  binProducts.fill(0.0);
  shared.fill(0);
  sums.fill(0);
  neighbours.fill(0);
}

void PassSums::Add(const PassSums& other) {
  draws += other.draws;
  successivePairs += other.successivePairs;
  for (std::size_t i = 0; i < cellCounts.size(); ++i) cellCounts[i] += other.cellCounts[i];
  for (std::size_t i = 0; i < cellDraws.size(); ++i) cellDraws[i] += other.cellDraws[i];
  // Four cells a step (the table's size is a multiple of four).
  constexpr std::size_t kLanes = sizeof(IntLanes) / sizeof(std::int32_t);
  static_assert(std::tuple_size_v<PairTable> % kLanes == 0);
  for (std::size_t i = 0; i < pairCounts.size(); i += kLanes) {
    IntLanes to, from;
    std::memcpy(&to, pairCounts.data() + i, sizeof to);
    std::memcpy(&from, other.pairCounts.data() + i, sizeof from);
    to += from;
    std::memcpy(pairCounts.data() + i, &to, sizeof to);
  }
  for (std::size_t b = 0; b < kGapBins; ++b) {
    drawnFromBin[b] += other.drawnFromBin[b];
    binNumbers[b] += other.binNumbers[b];
  }
  for (std::size_t i = 0; i < binProducts.size(); ++i) binProducts[i] += other.binProducts[i];
  for (std::size_t b = 0; b < kSharedBins; ++b) shared[b] += other.shared[b];
  for (std::size_t b = 0; b < kSumBins; ++b) sums[b] += other.sums[b];
  for (std::size_t b = 0; b < kNeighbourBins; ++b) neighbours[b] += other.neighbours[b];
}

StatisticsPass::StatisticsPass(const PassLayout& layout)
    : layout_(layout),
      segments_(layout.segmentStarts.size()),
      sumBins_(SumBins()),
      sharedChances_(SharedChances()),
      neighbourChances_(NeighbourChances()) {
  const auto cells = static_cast<std::size_t>(layout.structure->cells);
  for (PassSums* sums : {&running_}) {
    sums->cellCounts.resize(cells * kNumberStride);
    sums->cellDraws.resize(cells);
  }
  for (PassSums& sums : segments_) {
    sums.cellCounts.resize(cells * kNumberStride);
    sums.cellDraws.resize(cells);
  }
  Start();
}

void StatisticsPass::Start() {
  for (PassSums& sums : segments_) sums.Clear();
  segment_ = 0;
  next_ = 0;
  last_.fill(-1);
  binCounts_ = {};
  binCounts_[kNeverBin / kLaneWidth][kNeverBin % kLaneWidth] = kHighestNumber;
  binNumbers_ = {};
  binProducts_ = {};
  drawnFromBin_ = {};
  sinceFlush_ = 0;
  survivors_.fill(0);
  seen_ = 0;
}

// A drawn number's bin before draw next_ (kMaybeNew: it may never have been drawn); counts it
// as a repeat of the draw before and takes it from the survivors of its latest draw.
template <bool kMaybeNew>
std::size_t StatisticsPass::TakeNumber(std::uint8_t number, int& repeated) {
  const int last = last_[number];
  last_[number] = next_;
  if (kMaybeNew && last < 0) return kNeverBin;
  // From a table, not by comparisons the compiler would turn into branches.
  const GapFacts facts =
      kGapFacts[static_cast<std::size_t>(std::min(next_ - 1 - last, kTrackedDraws))];
  repeated += facts.repeat;
  survivors_[static_cast<unsigned>(last) % kRing] -= facts.tracked;
  return facts.bin;
}

// The gap bins before draw next_ into the sums, then the bins moved on to before the next
// draw; gives how many of the draw's numbers the draw before held. The bins' counts are kept in
// vectors and changed only by vector steps: a count stored alone and read back in a vector
// would stall the read for the length of a few dozen steps.
template <typename Count>
int StatisticsPass::AddGaps(PassSums& sums, std::uint64_t bits, const std::uint8_t* numbers,
                            Count count) {
  const int t = next_;
  std::array<FloatLanes, kBinLanes> before{};
  for (std::size_t k = 0; k < kBinLanes; ++k) {
    before[k] = __builtin_convertvector(binCounts_[k], FloatLanes);
    binNumbers_[k] += before[k];
  }
  // Bin b's products with bins 0..b: the lanes up to b's.
  for (std::size_t b = 0; b < kGapBins; ++b) {
    const FloatLanes row = FloatLanes{} + before[b / kLaneWidth][b % kLaneWidth];
    for (std::size_t k = 0; k <= b / kLaneWidth; ++k) binProducts_[b][k] += row * before[k];
  }
  if (++sinceFlush_ == kFlushDraws) FlushGapSums(sums);
  // The draw's numbers by the bins they are drawn from, summed in registers.
  std::array<IntLanes, kBinLanes> drawn{};
  int repeated = 0;
  // A number not drawn before comes only in the first draws; the others take no branch on
  // their gap, which is as good as random, so that no branch is mispredicted.
  const bool anyNew = (bits & ~seen_) != 0;
  seen_ |= bits;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t bin =
        anyNew ? TakeNumber<true>(numbers[i], repeated) : TakeNumber<false>(numbers[i], repeated);
    for (std::size_t k = 0; k < kBinLanes; ++k) drawn[k] += kOneBin[bin][k];
  }
  // A number last drawn at t - start enters the bin starting at gap `start` before draw t + 1,
  // and leaves the bin before it. Before draw 25 some of those draws do not exist; their slots
  // (t - start + 32) are ones no draw has written yet, so they hold none.
  std::array<int, kGapBins + 1> entering{};
  entering[0] = static_cast<int>(count);
  for (std::size_t b = 1; b < kGapBins; ++b) {
    entering[b] = survivors_[static_cast<unsigned>(t - kGapBinStarts[b]) % kRing];
  }
  const IntLanes in0{entering[0], entering[1], entering[2], entering[3]};
  const IntLanes in1{entering[4], entering[5], entering[6], entering[7]};
  const IntLanes in2{entering[8], entering[9], 0, 0};
  const IntLanes out0{entering[1], entering[2], entering[3], entering[4]};
  const IntLanes out1{entering[5], entering[6], entering[7], entering[8]};
  const IntLanes out2{entering[9], 0, 0, 0};
  binCounts_[0] += in0 - out0 - drawn[0];
  binCounts_[1] += in1 - out1 - drawn[1];
  binCounts_[2] += in2 - out2 - drawn[2];
  for (std::size_t k = 0; k < kBinLanes; ++k) drawnFromBin_[k] += drawn[k];
  survivors_[static_cast<unsigned>(t) % kRing] = static_cast<int>(count);
  return repeated;
}

void StatisticsPass::FlushGapSums(PassSums& sums) {
  for (std::size_t b = 0; b < kGapBins; ++b) {
    sums.drawnFromBin[b] += drawnFromBin_[b / kLaneWidth][b % kLaneWidth];
    sums.binNumbers[b] += static_cast<std::int64_t>(binNumbers_[b / kLaneWidth][b % kLaneWidth]);
    for (std::size_t c = 0; c <= b; ++c) {
      sums.binProducts[b * kGapBins + c] += binProducts_[b][c / kLaneWidth][c % kLaneWidth];
    }
  }
  binNumbers_ = {};
  binProducts_ = {};
  drawnFromBin_ = {};
  sinceFlush_ = 0;
}

template <typename Count>
int StatisticsPass::AddNumbers(PassSums& sums, std::uint64_t bits, const std::uint8_t* numbers,
                               Count count) {
  const std::uint32_t cell = layout_.structure->cellOf[static_cast<std::size_t>(next_)];
  std::int32_t* cellCounts = sums.cellCounts.data() + cell * kNumberStride;
  ++sums.cellDraws[cell];
  int sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t low = numbers[i];
    ++cellCounts[low];
    sum += numbers[i];
    std::int32_t* pairs = sums.pairCounts.data() + low * kNumberStride;
    for (std::size_t j = i + 1; j < count; ++j) ++pairs[numbers[j]];
  }
  ++sums.sums[static_cast<std::size_t>(sumBins_.binOfSum[static_cast<std::size_t>(sum)])];
  // The neighbouring pairs from the numbers ascending: a loop over the pairs' bits took as many
  // turns as there are pairs, which the processor could not foresee.
  int neighbours = 0;
  for (std::size_t i = 1; i < count; ++i) neighbours += numbers[i] == numbers[i - 1] + 1 ? 1 : 0;
  ++sums.neighbours[static_cast<std::size_t>(std::min(neighbours, kNeighbourBins - 1))];
  return AddGaps(sums, bits, numbers, count);
}

void StatisticsPass::Add(std::uint64_t bits) {
  while (segment_ + 1 < layout_.segmentStarts.size() &&
         next_ >= layout_.segmentStarts[segment_ + 1]) {
    FlushGapSums(segments_[segment_]);
    ++segment_;
  }
  PassSums& sums = segments_[segment_];
  // The numbers ascending, so that each pair is counted at [lower][higher].
  std::array<std::uint8_t, kNumbersPerDraw> numbers{};
  std::size_t count = 0;
  for (std::uint64_t rest = bits & kAllNumbers; rest != 0 && count < numbers.size();
       rest &= rest - 1) {
    numbers[count++] = static_cast<std::uint8_t>(std::countr_zero(rest));
  }
  // A draw of six numbers, nearly every one, with loops of a known length.
  const int repeated = count == kNumbersPerDraw
                           ? AddNumbers(sums, bits, numbers.data(),
                                        std::integral_constant<std::size_t, kNumbersPerDraw>{})
                           : AddNumbers(sums, bits, numbers.data(), count);
  if (next_ > 0) {
    ++sums.shared[static_cast<std::size_t>(std::min(repeated, kSharedBins - 1))];
    ++sums.successivePairs;
  }
  ++sums.draws;
  ++next_;
}

void StatisticsPass::Evaluate(const PassSums& sums, std::size_t period,
                              std::span<PassFigure> figures) const {
  const std::size_t periods = layout_.periodFirst.size();
  auto put = [&](RandomnessTest test, PassFigure figure) {
    figures[static_cast<std::size_t>(test) * periods + period] = figure;
  };
  NumberCounts counts{};
  for (std::size_t cell = 0; cell < sums.cellDraws.size(); ++cell) {
    const std::int32_t* from = sums.cellCounts.data() + cell * kNumberStride;
    for (std::size_t n = 1; n <= kHighestNumber; ++n) counts[n] += from[n];
  }
  put(RandomnessTest::Counts, CountsFigure(counts, sums.draws));
  put(RandomnessTest::Pairs, PairsFigure(sums.pairCounts, sums.draws));
  put(RandomnessTest::Gaps, GapsFigure(sums));
  put(RandomnessTest::Successive, Pearson(sums.shared, sharedChances_, sums.successivePairs));
  put(RandomnessTest::Sum, Pearson(sums.sums, sumBins_.chances, sums.draws));
  put(RandomnessTest::Consecutive, Pearson(sums.neighbours, neighbourChances_, sums.draws));
  put(RandomnessTest::Decades, HomogeneityFigure(sums, *layout_.structure, Grouping::Decade));
  put(RandomnessTest::Weekdays, HomogeneityFigure(sums, *layout_.structure, Grouping::Weekday));
  put(RandomnessTest::DrawsOfADay, HomogeneityFigure(sums, *layout_.structure, Grouping::Place));
}

void StatisticsPass::Finish(std::span<PassFigure> figures) {
  // The periods end at the latest draw: from the latest segment back, each period's sums are
  // those of the segments from its first.
  FlushGapSums(segments_[segment_]);
  running_.Clear();
  for (std::size_t segment = segments_.size(); segment-- > 0;) {
    running_.Add(segments_[segment]);
    for (std::size_t period = 0; period < layout_.periodSegment.size(); ++period) {
      if (static_cast<std::size_t>(layout_.periodSegment[period]) == segment) {
        Evaluate(running_, period, figures);
      }
    }
  }
}

std::vector<PassFigure> FiguresOf(std::span<const Draw> archive, const PassLayout& layout) {
  StatisticsPass pass(layout);
  for (int i = 0; i < layout.draws && i < static_cast<int>(archive.size()); ++i) {
    std::uint64_t bits = 0;
    for (auto number : archive[static_cast<std::size_t>(i)]) {
      if (number >= 1 && number <= kHighestNumber) bits |= std::uint64_t{1} << number;
    }
    pass.Add(bits);
  }
  std::vector<PassFigure> figures(kTestCount * layout.periodFirst.size());
  pass.Finish(figures);
  return figures;
}

}  // namespace lotto
