// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How often each number was drawn from the first draw up to any draw, without walking every
// draw: the counts at the end of each block of kCountBlock draws are kept, some 48 KB for a
// million draws, so a count up to an index walks at most one block. The history keeps it beside
// its archive and tells it of every change.
//
// Every slot of a row holding a lottery number counts, as the frequency figures always counted:
// a damaged row holding a number twice counts it twice, an empty slot (0) not at all.

#include <span>
#include <vector>

#include "data/draw.h"
#include "data/number_table.h"

namespace lotto {

inline constexpr int kCountBlock = 4096;

// Adds sign (1 or -1) for every lottery number in the draw.
void AddDrawCounts(NumberTable<int>& counts, const Draw& draw, int sign = 1);

class NumberCountIndex {
 public:
  // Counts every block of the archive afresh.
  void Rebuild(std::span<const Draw> archive);
  // The archive has grown by its last draw.
  void Appended(std::span<const Draw> archive);
  // The draw at an index was `before` and is now `after`.
  void Replaced(int index, const Draw& before, const Draw& after);

  // The counts of draws 0 to lastIndex of the archive the index was kept for; lastIndex within
  // -1 (nothing counted) and the archive's last index.
  NumberTable<int> CountsThrough(std::span<const Draw> archive, int lastIndex) const;

 private:
  // blockEnds_[b]: the counts of draws 0 to (b + 1) * kCountBlock - 1.
  std::vector<NumberTable<int>> blockEnds_;
};

}  // namespace lotto
