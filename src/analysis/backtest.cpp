#include "analysis/backtest.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "data/two_year_window.h"

namespace lotto {
namespace {

constexpr double kExpectedFrequency = 6.0 / 49.0;
constexpr std::size_t kLastNumber = kHighestNumber;
constexpr double kInterval95 = 1.959963984540054;  // the normal law's two-sided 95 % point

// The 'OVERDUE' segments of the 208 draws before t, as offsets back from t: segment p holds
// the draws t - from .. t - to. Their divisors and weights are the chart's own.
struct Segment {
  int from, to;
  int divisor;
  int weight;
};
// Window rows r = 1..208 are draws t - 209 + r.
constexpr std::array<Segment, 5> kSegments{{
    {208, 105, 104, 1},
    {104, 53, 52, 2},
    {52, 27, 26, 3},
    {26, 13, 13, 4},  // 14 draws
    {12, 1, 6, 5},    // 12 draws
}};

int PeriodLengthOf(int period) {
  return PeriodLength[static_cast<std::size_t>(
      std::clamp(period, kFirstPeriod, kLastWindowPeriod))];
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
  std::array<int, kHighestNumber> numbers{};
  std::iota(numbers.begin(), numbers.end(), 1);
  std::partial_sort(numbers.begin(), numbers.begin() + kNumbersPerDraw, numbers.end(),
                    [&](int a, int b) {
                      const double sa = scores[static_cast<std::size_t>(a)];
                      const double sb = scores[static_cast<std::size_t>(b)];
                      return sa != sb ? sa > sb : a < b;
                    });
  Pick pick{};
  std::copy_n(numbers.begin(), kNumbersPerDraw, pick.begin());
  std::sort(pick.begin(), pick.end());
  return pick;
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

// Adds (sign +1) or takes away (-1) one draw of the period's draws before next_, at its
// position in them (1 = the oldest).
void HintWalk::AddWindowDraw(int index, int sign) {
  const int position = index - (next_ - length_) + 1;
  std::array<bool, kHighestNumber + 1> seen{};
  for (auto number : archive_[static_cast<std::size_t>(index)]) {
    if (seen[number]) continue;
    seen[number] = true;
    counts_[number] += sign;
    positionSums_[number] += sign * position;
  }
}

void HintWalk::RecountSegments() {
  for (std::size_t p = 0; p < kSegments.size(); ++p) {
    segmentCounts_[p].fill(0);
    for (int back = kSegments[p].from; back >= kSegments[p].to; --back) {
      const int index = next_ - back;
      if (index < 0) continue;
      for (auto number : archive_[static_cast<std::size_t>(index)]) ++segmentCounts_[p][number];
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
      // The least-squares slope of y over positions 1..L is Sxy / Sxx with
      // Sxy = sum(k y) - (L + 1)/2 sum(y) and Sxx = L (L^2 - 1) / 12; Reg.Factor is the slope
      // times 1000. Kept in whole numbers so that equal slopes tie exactly.
      const double length = length_;
      const double sxx2 = length * (length * length - 1.0) / 6.0;  // 2 Sxx
      for (std::size_t n = 1; n <= kLastNumber; ++n) {
        const std::int64_t twiceSxy = 2 * positionSums_[n] - (length_ + 1) * counts_[n];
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

Pick HintWalk::PickNext() {
  if (hint_ != Hint::Random) return TopSix(Scores());
  // A uniform number 0 to 48 by rejection, so the sets are the same with every standard
  // library; a number already in the set is drawn again.
  constexpr std::uint32_t kLimit = 0xFFFFFFFFu - 0xFFFFFFFFu % kHighestNumber;
  Pick pick{};
  for (int slot = 0; slot < kNumbersPerDraw; ++slot) {
    while (true) {
      std::uint32_t value = 0;
      do {
        value = static_cast<std::uint32_t>(random_());
      } while (value >= kLimit);
      const int candidate = static_cast<int>(value % kHighestNumber) + 1;
      if (std::find(pick.begin(), pick.begin() + slot, candidate) == pick.begin() + slot) {
        pick[static_cast<std::size_t>(slot)] = candidate;
        break;
      }
    }
  }
  std::sort(pick.begin(), pick.end());
  return pick;
}

void HintWalk::Advance() {
  const int t = next_;
  if (t >= static_cast<int>(archive_.size())) return;  // past the latest draw: nothing to take
  switch (hint_) {
    case Hint::Frequency:
    case Hint::Regression: {
      // Every position moves one down: sum(k y) loses sum(y); the oldest draw leaves at
      // position 0 and draw t comes in at position L.
      for (std::size_t n = 1; n <= kLastNumber; ++n) positionSums_[n] -= counts_[n];
      ++next_;
      if (t - length_ >= 0) {
        // Its position is 0 now, so taking it away changes only the counts.
        std::array<bool, kHighestNumber + 1> seen{};
        for (auto number : archive_[static_cast<std::size_t>(t - length_)]) {
          if (seen[number]) continue;
          seen[number] = true;
          --counts_[number];
        }
      }
      AddWindowDraw(t, +1);
      break;
    }
    case Hint::Overdue:
      // Each segment's oldest draw moves to the segment before it, the oldest of all leaves,
      // and draw t joins the latest segment.
      for (std::size_t p = 0; p < kSegments.size(); ++p) {
        const int index = t - kSegments[p].from;
        if (index < 0) continue;
        for (auto number : archive_[static_cast<std::size_t>(index)]) {
          --segmentCounts_[p][number];
          if (p > 0) ++segmentCounts_[p - 1][number];
        }
      }
      for (auto number : archive_[static_cast<std::size_t>(t)]) ++segmentCounts_.back()[number];
      ++next_;
      break;
    case Hint::Skipping:
      for (auto number : archive_[static_cast<std::size_t>(t)]) afterLast_[number] = t + 1;
      ++next_;
      break;
    case Hint::Random:
      ++next_;
      break;
  }
}

std::string_view ReadingOf(const BacktestResult& result) {
  if (result.draws == 0) return "no draws to test";
  if (result.low95 > kChanceMean) return "better than chance";
  if (result.high95 < kChanceMean) return "worse than chance";
  return "no better than chance";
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
    const Pick pick = walk_.PickNext();
    const Draw& draw = archive_[static_cast<std::size_t>(walk_.Next())];
    int shared = 0;
    for (int number : pick) shared += DrawContains(draw, number) ? 1 : 0;
    ++result_.shared[static_cast<std::size_t>(shared)];
    sum_ += shared;
    squares_ += static_cast<double>(shared) * shared;
    walk_.Advance();
  }
}

BacktestResult Backtest::Result() const {
  BacktestResult result = result_;
  result.draws = done_;
  if (done_ == 0) return result;
  result.mean = sum_ / done_;
  double halfWidth = 0.0;
  if (done_ > 1) {
    const double variance =
        std::max((squares_ - done_ * result.mean * result.mean) / (done_ - 1), 0.0);
    halfWidth = kInterval95 * std::sqrt(variance / done_);
  }
  result.low95 = result.mean - halfWidth;
  result.high95 = result.mean + halfWidth;
  return result;
}

BacktestResult RunBacktest(std::span<const Draw> archive, Hint hint, int period, int first) {
  Backtest backtest(archive, hint, period, first);
  backtest.Step(backtest.Total());
  return backtest.Result();
}

}  // namespace lotto
