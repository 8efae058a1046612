// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The constructive start of the search: a greedy wheel that meets every M-set of the pool,
// built one ticket at a time. Each ticket starts from the first M-set (in rank order) that no
// ticket meets yet, takes T of its points, and grows to six points by adding, each time, the
// point that makes the most unmet M-sets met (the lowest such point on a tie). The result is
// complete by construction and the same for a given pool size and guarantee; the local search
// then shrinks it.
//
// Under a prescribed symmetry each ticket chosen stands for its whole orbit: all its images
// count as met at once, and the result is the orbits' representatives.

#include <vector>

#include "analysis/wheel/wheel_subsets.h"
#include "analysis/wheel/wheel_symmetry.h"

namespace lotto::wheel {

// `sets` indexes the M-subsets of the pool; `hold` is T; `ticketSize` at most the pool size.
std::vector<PointMask> GreedyWheel(const SubsetIndex& sets, int hold, int ticketSize,
                                   const Symmetry& symmetry);

}  // namespace lotto::wheel
