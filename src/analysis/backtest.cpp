// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/backtest.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "analysis/combinatorics.h"
#include "analysis/multiple_testing.h"
#include "analysis/shared_law.h"
#include "data/draw_history.h"
#include "data/two_year_window.h"

namespace lotto {
namespace {

constexpr double kExpectedFrequency = 6.0 / 49.0;
constexpr std::size_t kLastNumber = kHighestNumber;

// The 'OVERDUE' segments of the 208 draws before t, as offsets back from t: segment p holds
// the draws t - from .. t - to. Their divisors and weights are the chart's own; `whole` is the
// weight over the divisor times 312, the divisors' least common multiple, so that the score,
// a constant less the sum of weight x count / divisor, falls as the sum of whole x count rises
// and equal scores are equal whole numbers.
struct Segment {
  int from, to;
  int divisor;
  int weight;
  int whole;
};
// Window rows r = 1..208 are draws t - 209 + r.
constexpr std::array<Segment, 5> kSegments{{
    {208, 105, 104, 1, 3},
    {104, 53, 52, 2, 12},
    {52, 27, 26, 3, 36},
    {26, 13, 13, 4, 96},  // 14 draws
    {12, 1, 6, 5, 260},   // 12 draws
}};

int PeriodLengthOf(int period) {
  return PeriodLength[static_cast<std::size_t>(
      std::clamp(period, kFirstPeriod, kLastWindowPeriod))];
}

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
    visit(static_cast<std::size_t>(std::countr_zero(bits)));
    bits &= bits - 1;
  }
}

// The six numbers with the highest keys in one pass over 1..49, as bits: a number enters the
// six only with a key above the sixth's, so an equal key never displaces a lower number.
template <typename Key, typename KeyOf>
std::uint64_t TopSixBits(KeyOf keyOf) {
  std::array<Key, kNumbersPerDraw> keys{};
  std::array<int, kNumbersPerDraw> numbers{};
  int size = 0;
  for (int n = 1; n <= kHighestNumber; ++n) {
    const Key key = keyOf(static_cast<std::size_t>(n));
    if (size == kNumbersPerDraw && !(key > keys[kNumbersPerDraw - 1])) continue;
    int slot = size < kNumbersPerDraw ? size++ : kNumbersPerDraw - 1;
    for (; slot > 0 && key > keys[static_cast<std::size_t>(slot - 1)]; --slot) {
      keys[static_cast<std::size_t>(slot)] = keys[static_cast<std::size_t>(slot - 1)];
      numbers[static_cast<std::size_t>(slot)] = numbers[static_cast<std::size_t>(slot - 1)];
    }
    keys[static_cast<std::size_t>(slot)] = key;
    numbers[static_cast<std::size_t>(slot)] = n;
  }
  std::uint64_t bits = 0;
  for (int n : numbers) bits |= std::uint64_t{1} << n;
  return bits;
}

Pick PickOf(std::uint64_t bits) {
  Pick pick{};
  std::size_t slot = 0;
  ForEachNumber(bits, [&](std::size_t n) { pick[slot++] = static_cast<int>(n); });
  return pick;
}

std::string ShortP(double p) {
  if (p < 0.0001) return "< 0.0001";
  char text[16];
  std::snprintf(text, sizeof text, "= %.4f", p);
  return text;
}

}  // namespace

std::string_view HintName(Hint hint) {
  switch (hint) {
    case Hint::Frequency:
      return "frequency";
    case Hint::Overdue:
      return "overdue";
    case Hint::Regression:
      return "regression";
    case Hint::Skipping:
      return "skipping";
    case Hint::Random:
      return "random";
  }
  return "";  // not reached: every hint is named above
}

std::optional<Hint> HintNamed(std::string_view name) {
  for (Hint hint : kHints) {
    if (HintName(hint) == name) return hint;
  }
  return std::nullopt;
}

bool HintUsesPeriod(Hint hint) {
  switch (hint) {
    case Hint::Frequency:
    case Hint::Regression:
      return true;
    case Hint::Overdue:
    case Hint::Skipping:
    case Hint::Random:
      return false;
  }
  return false;  // not reached: every hint is handled above
}

Pick TopSix(const HintScores& scores) {
  return PickOf(TopSixBits<double>([&](std::size_t n) { return scores[n]; }));
}

HintWalk::HintWalk(std::span<const Draw> archive, Hint hint, int period, int first)
    : archive_(archive),
      hint_(hint),
      length_(PeriodLengthOf(period)),
      next_(std::clamp(first, 0, static_cast<int>(archive.size()))) {
  switch (hint_) {
    case Hint::Frequency:
    case Hint::Regression:
      for (int index = std::max(next_ - length_, 0); index < next_; ++index) {
        AddWindowDraw(index, +1);
      }
      break;
    case Hint::Overdue:
      RecountSegments();
      break;
    case Hint::Skipping:
      for (int index = 0; index < next_; ++index) {
        for (auto number : archive_[static_cast<std::size_t>(index)])
          afterLast_[number] = index + 1;
      }
      break;
    case Hint::Random:
      break;
  }
}

// Adds (sign +1) or takes away (-1) one draw of the period's draws before next_.
void HintWalk::AddWindowDraw(int index, int sign) {
  ForEachNumber(NumberBits(archive_[static_cast<std::size_t>(index)]), [&](std::size_t n) {
    counts_[n] += sign;
    indexSums_[n] += sign * index;
  });
}

void HintWalk::RecountSegments() {
  overdueWeights_.fill(0);
  for (std::size_t p = 0; p < kSegments.size(); ++p) {
    segmentCounts_[p].fill(0);
    for (int back = kSegments[p].from; back >= kSegments[p].to; --back) {
      const int index = next_ - back;
      if (index < 0) continue;
      for (auto number : archive_[static_cast<std::size_t>(index)]) {
        ++segmentCounts_[p][number];
        overdueWeights_[number] += kSegments[p].whole;
      }
    }
  }
}

HintScores HintWalk::Scores() const {
  HintScores scores{};
  switch (hint_) {
    case Hint::Frequency:
      for (std::size_t n = 1; n <= kLastNumber; ++n) scores[n] = counts_[n];
      break;
    case Hint::Overdue:
      // Term by term as the chart adds them up, so equal counts give equal scores.
      for (std::size_t p = 0; p < kSegments.size(); ++p) {
        for (std::size_t n = 1; n <= kLastNumber; ++n) {
          const double frequency = static_cast<double>(segmentCounts_[p][n]) / kSegments[p].divisor;
          scores[n] -= kSegments[p].weight * (frequency - kExpectedFrequency);
        }
      }
      break;
    case Hint::Regression: {
      // The least-squares slope of y over positions 1..L (1 = the oldest, draw next - L) is
      // Sxy / Sxx with Sxy = sum(k y) - (L + 1)/2 sum(y) and Sxx = L (L^2 - 1) / 12; Reg.Factor
      // is the slope times 1000. With k = index - (next - L - 1), 2 Sxy is
      // 2 sum(index) - (2 next - L - 1) sum(y), kept in whole numbers so that equal slopes tie.
      const double length = length_;
      const double sxx2 = length * (length * length - 1.0) / 6.0;  // 2 Sxx
      const std::int64_t shift = 2 * next_ - length_ - 1;
      for (std::size_t n = 1; n <= kLastNumber; ++n) {
        const std::int64_t twiceSxy = 2 * indexSums_[n] - shift * counts_[n];
        scores[n] = 1000.0 * static_cast<double>(twiceSxy) / sxx2;
      }
      break;
    }
    case Hint::Skipping:
      for (std::size_t n = 1; n <= kLastNumber; ++n) scores[n] = next_ - afterLast_[n];
      break;
    case Hint::Random:
      break;
  }
  return scores;
}

std::uint64_t HintWalk::PickBits() {
  switch (hint_) {
    case Hint::Frequency:
      return TopSixBits<int>([&](std::size_t n) { return counts_[n]; });
    case Hint::Overdue:
      return TopSixBits<std::int64_t>([&](std::size_t n) { return -overdueWeights_[n]; });
    case Hint::Regression: {
      const std::int64_t shift = 2 * next_ - length_ - 1;
      return TopSixBits<std::int64_t>(
          [&](std::size_t n) { return 2 * indexSums_[n] - shift * counts_[n]; });
    }
    case Hint::Skipping:
      return TopSixBits<int>([&](std::size_t n) { return -afterLast_[n]; });
    case Hint::Random:
      return RandomPick();
  }
  return 0;  // not reached: every hint is handled above
}

Pick HintWalk::PickNext() { return PickOf(PickBits()); }

// A uniform number 0 to 48 by rejection, so the sets are the same with every standard library;
// a number already in the set is drawn again.
std::uint64_t HintWalk::RandomPick() {
  constexpr std::uint32_t kLimit = 0xFFFFFFFFu - 0xFFFFFFFFu % kHighestNumber;
  std::uint64_t bits = 0;
  for (int slot = 0; slot < kNumbersPerDraw;) {
    std::uint32_t value = 0;
    do {
      value = static_cast<std::uint32_t>(random_());
    } while (value >= kLimit);
    const std::uint64_t bit = std::uint64_t{1} << (value % kHighestNumber + 1);
    if ((bits & bit) != 0) continue;
    bits |= bit;
    ++slot;
  }
  return bits;
}

void HintWalk::Advance() {
  const int t = next_;
  if (t >= static_cast<int>(archive_.size())) return;  // past the latest draw: nothing to take
  switch (hint_) {
    case Hint::Frequency:
    case Hint::Regression:
      if (t - length_ >= 0) AddWindowDraw(t - length_, -1);
      AddWindowDraw(t, +1);
      break;
    case Hint::Overdue:
      // Each segment's oldest draw moves to the segment before it, the oldest of all leaves,
      // and draw t joins the latest segment.
      for (std::size_t p = 0; p < kSegments.size(); ++p) {
        const int index = t - kSegments[p].from;
        if (index < 0) continue;
        for (auto number : archive_[static_cast<std::size_t>(index)]) {
          --segmentCounts_[p][number];
          overdueWeights_[number] -= kSegments[p].whole;
          if (p > 0) {
            ++segmentCounts_[p - 1][number];
            overdueWeights_[number] += kSegments[p - 1].whole;
          }
        }
      }
      for (auto number : archive_[static_cast<std::size_t>(t)]) {
        ++segmentCounts_.back()[number];
        overdueWeights_[number] += kSegments.back().whole;
      }
      break;
    case Hint::Skipping:
      for (auto number : archive_[static_cast<std::size_t>(t)]) afterLast_[number] = t + 1;
      break;
    case Hint::Random:
      break;
  }
  ++next_;
}

double ExpectedDraws(const BacktestResult& result, int shared) {
  return result.draws * HypergeometricShared(shared);
}

std::string ReadingOf(const BacktestResult& result) {
  if (result.draws == 0) return "no draws to test";
  if (result.pAdjusted && *result.pAdjusted < kBacktestLevel) {
    return "matched more numbers than fair draws give (adjusted p " + ShortP(*result.pAdjusted) +
           "); the chance of your next ticket is unchanged";
  }
  return "matched no more numbers than fair draws give";
}

Backtest::Backtest(std::span<const Draw> archive, Hint hint, int period, int first)
    : archive_(archive),
      walk_(archive, hint, period, std::max(first, kFirstTestedIndex)),
      total_(std::max(static_cast<int>(archive.size()) - std::max(first, kFirstTestedIndex), 0)) {
  result_.hint = hint;
  result_.period = HintUsesPeriod(hint) ? std::clamp(period, kFirstPeriod, kLastWindowPeriod) : 0;
}

void Backtest::Step(int draws) {
  for (int i = 0; i < draws && done_ < total_; ++i, ++done_) {
    const std::uint64_t pick = walk_.PickBits();
    const std::uint64_t drawn = NumberBits(archive_[static_cast<std::size_t>(walk_.Next())]);
    const int shared = std::popcount(pick & drawn);
    ++result_.shared[static_cast<std::size_t>(shared)];
    result_.sharedTotal += shared;
    walk_.Advance();
  }
}

BacktestResult Backtest::Result() const {
  BacktestResult result = result_;
  result.draws = done_;
  if (done_ > 0) result.mean = static_cast<double>(result.sharedTotal) / done_;
  return result;
}

std::vector<BacktestMember> BacktestFamily() {
  std::vector<BacktestMember> family;
  for (Hint hint : kHints) {
    if (!HintUsesPeriod(hint)) {
      family.push_back({hint, 0});
      continue;
    }
    for (int period = kFirstPeriod; period <= kLastWindowPeriod; ++period) {
      family.push_back({hint, period});
    }
  }
  return family;
}

void AdjustOverFamily(std::span<BacktestResult> family) {
  std::optional<SharedTotalLaw> law;
  std::vector<double> pValues;
  for (BacktestResult& result : family) {
    result.pValue.reset();
    result.pAdjusted.reset();
    if (result.draws == 0) continue;
    if (!law || law->Draws() != result.draws) law.emplace(result.draws);
    result.pValue = law->UpperTail(result.sharedTotal);
    pValues.push_back(*result.pValue);
  }
  const std::vector<double> adjusted = HolmAdjusted(pValues);
  std::size_t next = 0;
  for (BacktestResult& result : family) {
    if (result.pValue) result.pAdjusted = adjusted[next++];
  }
}

std::vector<BacktestResult> RunBacktestFamily(std::span<const Draw> archive, int first) {
  std::vector<BacktestResult> results;
  for (const BacktestMember& member : BacktestFamily()) {
    Backtest backtest(archive, member.hint, std::max(member.period, kFirstPeriod), first);
    backtest.Step(backtest.Total());
    results.push_back(backtest.Result());
  }
  AdjustOverFamily(results);
  return results;
}

std::vector<BacktestResult> RowsForPeriod(std::span<const BacktestResult> family, int period,
                                          std::optional<Hint> hint) {
  std::vector<BacktestResult> rows;
  for (Hint shown : kHints) {
    if (hint && *hint != shown) continue;
    const int wanted = HintUsesPeriod(shown) ? period : 0;
    for (const BacktestResult& result : family) {
      if (result.hint == shown && result.period == wanted) rows.push_back(result);
    }
  }
  return rows;
}

BacktestResult RunBacktest(std::span<const Draw> archive, Hint hint, int period, int first) {
  const std::vector<BacktestResult> family = RunBacktestFamily(archive, first);
  return RowsForPeriod(family, std::clamp(period, kFirstPeriod, kLastWindowPeriod), hint).front();
}

int FirstDrawAfter(const DrawHistory& history, const CivilDate& date) {
  int low = 0, high = history.TotalDraws();  // the first later draw lies in low..high
  while (low < high) {
    const int middle = low + (high - low) / 2;
    if (history.DateOf(middle) > date) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low == history.TotalDraws() ? low : std::max(low, kFirstTestedIndex);
}

}  // namespace lotto
