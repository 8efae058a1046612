// SPDX-License-Identifier: GPL-3.0-or-later
// Writes src/data/builtin_history_block.inc, the built-in draw history: a header row, the ring of
// the latest 208 draws and the archive of all 1017 draws, one brace-enclosed row per line.
//
// Only a handful of draws and a few totals of the history are known; the rest is made up so that
// it reads like a real lottery's record. Draws are sampled from a seeded std::mt19937 (whose
// output the standard fixes) through our own uniform mapping (draw_sampler.h), then a few repair
// passes, still driven by the same generator, move single numbers between draws until the known
// totals hold exactly. The same program therefore writes the same bytes everywhere.
//
// Usage: generate_history <output path>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "draw_sampler.h"

namespace {

using lotto::sampling::Random;
using lotto::sampling::SampleDraw;

constexpr int kDraws = 1017;
constexpr int kRingSize = 208;
constexpr int kRingPosition = 185;
constexpr int kRingCycles = 4;
constexpr int kNumbers = lotto::sampling::kNumbers;
constexpr int kPerDraw = lotto::sampling::kPerDraw;

// Counting up from 19831105 (the date of the first draw), the first seed whose history also passes
// the chance checks of tests/data/builtin_history_test.cpp; 19831105 itself gives one number an
// implausible total.
constexpr std::uint32_t kSeed = 19831106;

using Draw = lotto::sampling::SampledDraw;

struct KnownDraw {
  int index;
  Draw numbers;  // as stored
};

// Draws whose numbers are on record. Index 891 was entered out of order and is kept that way.
constexpr std::array<KnownDraw, 6> kKnownDraws{{
    {0, {9, 13, 16, 17, 22, 28}},
    {373, {2, 10, 20, 21, 27, 39}},
    {374, {5, 15, 25, 26, 32, 44}},
    {809, {4, 7, 12, 22, 28, 40}},
    {891, {13, 9, 40, 23, 8, 42}},
    {1016, {4, 9, 17, 20, 43, 44}},
}};

// Totals on record: the most drawn number came up 154 times, the least drawn 77 times. Which
// numbers they are is not known; these two were picked arbitrarily.
constexpr int kHotNumber = 31;
constexpr int kHotTotal = 154;
constexpr int kColdNumber = 38;
constexpr int kColdTotal = 77;

// Number 1 is missing from draws 0 to 2, is in draw 3 and comes up 91 times in draws 0 to 599.
constexpr int kFirstNumber = 1;
constexpr int kFirstNumberSpanEnd = 599;
constexpr int kFirstNumberSpanTotal = 91;
constexpr int kFirstNumberFirstDraw = 3;

// Sampling weights per mille of an ordinary number's, set near the ratio of each total above to
// the 6/49 expectation so that the repair passes only have a few draws to touch.
constexpr int kOrdinaryWeight = 1000;
constexpr int kHotWeight = 1240;
constexpr int kColdWeight = 620;
constexpr int kFirstNumberEarlyWeight = 1240;

bool Contains(const Draw& draw, int number) {
  return std::find(draw.begin(), draw.end(), number) != draw.end();
}

const KnownDraw* FindKnown(int index) {
  for (const auto& known : kKnownDraws) {
    if (known.index == index) return &known;
  }
  return nullptr;
}

lotto::sampling::NumberWeights Weights(int index) {
  lotto::sampling::NumberWeights weights{};
  for (int n = 1; n <= kNumbers; ++n) weights[n] = kOrdinaryWeight;
  weights[kHotNumber] = kHotWeight;
  weights[kColdNumber] = kColdWeight;
  if (index < kFirstNumberFirstDraw) {
    weights[kFirstNumber] = 0;
  } else if (index <= kFirstNumberSpanEnd) {
    weights[kFirstNumber] = kFirstNumberEarlyWeight;
  }
  return weights;
}

class HistoryBuilder {
 public:
  explicit HistoryBuilder(std::uint32_t seed) : random_(seed) {}

  std::vector<Draw> Build() {
    Sample();
    // Each pass moves only its own number and never swaps in or out a number whose total an
    // earlier or later pass fixes, so the passes do not undo one another. Draws 0 to 3 are left
    // alone for number 1; draw 3 already holds the first of its 91.
    Repair(kFirstNumber, kFirstNumberFirstDraw + 1, kFirstNumberSpanEnd, kFirstNumberSpanTotal - 1);
    Repair(kHotNumber, 0, kDraws - 1, kHotTotal);
    Repair(kColdNumber, 0, kDraws - 1, kColdTotal);
    for (int i = 0; i < kDraws; ++i) {
      if (FindKnown(i) == nullptr) std::sort(draws_[i].begin(), draws_[i].end());
    }
    return draws_;
  }

 private:
  void Sample() {
    draws_.resize(kDraws);
    for (int i = 0; i < kDraws; ++i) {
      std::vector<int> forced;
      if (i == kFirstNumberFirstDraw) forced.push_back(kFirstNumber);
      draws_[i] = SampleDraw(random_, Weights(i), forced);
      if (const KnownDraw* known = FindKnown(i)) draws_[i] = known->numbers;
    }
  }

  static bool IsPinned(int number) {
    return number == kFirstNumber || number == kHotNumber || number == kColdNumber;
  }

  int Count(int number, int first, int last) const {
    int count = 0;
    for (int i = first; i <= last; ++i) count += Contains(draws_[i], number) ? 1 : 0;
    return count;
  }

  // Changes draws first..last one number at a time until `number` is in exactly `target` of
  // them: it takes the place of a random unpinned number of a random draw without it, or gives
  // its place to a random unpinned number absent from a random draw with it.
  void Repair(int number, int first, int last, int target) {
    for (int count = Count(number, first, last); count != target;) {
      const bool raise = count < target;
      std::vector<int> candidates;
      for (int i = first; i <= last; ++i) {
        if (FindKnown(i) == nullptr && Contains(draws_[i], number) != raise)
          candidates.push_back(i);
      }
      Draw& draw = draws_[candidates[random_.Below(static_cast<int>(candidates.size()))]];
      std::vector<int> choices;
      if (raise) {
        for (int slot = 0; slot < kPerDraw; ++slot) {
          if (!IsPinned(draw[slot])) choices.push_back(slot);
        }
        draw[choices[random_.Below(static_cast<int>(choices.size()))]] = number;
        ++count;
      } else {
        for (int n = 1; n <= kNumbers; ++n) {
          if (!IsPinned(n) && !Contains(draw, n)) choices.push_back(n);
        }
        *std::find(draw.begin(), draw.end(), number) =
            choices[random_.Below(static_cast<int>(choices.size()))];
        --count;
      }
    }
  }

  Random random_;
  std::vector<Draw> draws_;
};

// Empty when the history holds every fact on record; otherwise the first one it misses.
std::string Violation(const std::vector<Draw>& draws) {
  for (const auto& known : kKnownDraws) {
    if (draws[known.index] != known.numbers) return "known draw " + std::to_string(known.index);
  }
  std::array<int, kNumbers + 1> totals{};
  for (int i = 0; i < kDraws; ++i) {
    const Draw& draw = draws[i];
    for (int slot = 0; slot < kPerDraw; ++slot) {
      if (draw[slot] < 1 || draw[slot] > kNumbers) return "number out of range";
      if (FindKnown(i) == nullptr && slot > 0 && draw[slot - 1] >= draw[slot]) {
        return "draw " + std::to_string(i) + " not ascending";
      }
      ++totals[draw[slot]];
    }
  }
  for (int n = 1; n <= kNumbers; ++n) {
    const bool pinned = n == kHotNumber || n == kColdNumber;
    if (!pinned && (totals[n] >= kHotTotal || totals[n] <= kColdTotal)) {
      return "total of " + std::to_string(n) + " reaches an extreme";
    }
  }
  if (totals[kHotNumber] != kHotTotal || totals[kColdNumber] != kColdTotal) return "extremes";
  int early = 0;
  for (int i = 0; i <= kFirstNumberSpanEnd; ++i) {
    const bool has = Contains(draws[i], kFirstNumber);
    if (i < kFirstNumberFirstDraw && has) return "number 1 drawn too early";
    if (i == kFirstNumberFirstDraw && !has) return "number 1 missing from its first draw";
    early += has ? 1 : 0;
  }
  if (early != kFirstNumberSpanTotal) return "number 1 early total";
  return {};
}

std::string Row(const Draw& draw) {
  std::string row = "{";
  for (int slot = 0; slot < kPerDraw; ++slot) {
    if (slot > 0) row += ", ";
    row += std::to_string(draw[slot]);
  }
  return row + "},\n";
}

std::string BlockText(const std::vector<Draw>& draws) {
  std::string text =
      "// SPDX-License-Identifier: GPL-3.0-or-later\n"
      "// Generated by tools/generate_history.cpp; do not edit. Header (ring position, completed\n"
      "// passes), the ring of the latest 208 draws, then every draw from the first.\n";
  text += Row({kRingPosition, kRingCycles, 0, 0, 0, 0});
  std::vector<Draw> ring(kRingSize);
  for (int n = kDraws - kRingSize + 1; n <= kDraws; ++n) ring[(n - 1) % kRingSize] = draws[n - 1];
  text += "// Ring rows 1 to 208.\n";
  for (const auto& draw : ring) text += Row(draw);
  text += "// Archive, index 0 (November 5, 1983) to 1016 (February 26, 1997).\n";
  for (const auto& draw : draws) text += Row(draw);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output path>\n", argv[0]);
    return 2;
  }
  const std::vector<Draw> draws = HistoryBuilder(kSeed).Build();
  if (const std::string violation = Violation(draws); !violation.empty()) {
    std::fprintf(stderr, "generated history is wrong: %s\n", violation.c_str());
    return 1;
  }
  const std::string text = BlockText(draws);
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
