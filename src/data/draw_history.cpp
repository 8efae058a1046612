#include "data/draw_history.h"

#include <utility>

namespace lotto {

DrawHistory DrawHistory::FromBlock(std::span<const Draw> block) {
  DrawHistory history;
  if (block.size() < static_cast<std::size_t>(kFirstArchiveBlockRow)) return history;
  history.ringPosition_ = block[0][0];
  history.ringCycles_ = block[0][1];
  for (int row = 1; row <= kRingSize; ++row) history.ring_[row - 1] = block[row];
  history.archive_.assign(block.begin() + kFirstArchiveBlockRow, block.end());
  return history;
}

DrawHistory DrawHistory::FromArchive(std::vector<Draw> archive) {
  DrawHistory history;
  const int total = static_cast<int>(archive.size());
  history.archive_ = std::move(archive);
  if (total == 0) return history;
  history.ringPosition_ = RingRowOfDraw(total);
  history.ringCycles_ = (total - history.ringPosition_) / kRingSize;
  const int firstInRing = total > kRingSize ? total - kRingSize + 1 : 1;
  for (int n = firstInRing; n <= total; ++n) {
    history.ring_[RingRowOfDraw(n) - 1] = history.archive_[n - 1];
  }
  return history;
}

void DrawHistory::AppendDraw(const Draw& draw) {
  archive_.push_back(draw);
  if (ringPosition_ == kRingSize) {
    ringPosition_ = 1;
    ++ringCycles_;
  } else {
    ++ringPosition_;
  }
  ring_[ringPosition_ - 1] = draw;
}

void DrawHistory::ReplaceDraw(int archiveIndex, const Draw& draw) {
  archive_[static_cast<std::size_t>(archiveIndex)] = draw;
  const int drawNumber = archiveIndex + 1;
  if (drawNumber > TotalDraws() - kRingSize) ring_[RingRowOfDraw(drawNumber) - 1] = draw;
}

std::string DrawHistory::InvariantViolation() const {
  const int total = TotalDraws();
  if (ringPosition_ < 1 || ringPosition_ > kRingSize) return "ring position outside 1 to 208";
  if (static_cast<std::size_t>(total) != archive_.size()) {
    return "header counts " + std::to_string(total) + " draws, archive holds " +
           std::to_string(archive_.size());
  }
  if (ringPosition_ != RingRowOfDraw(total)) return "ring position does not match the total";
  const int firstInRing = total > kRingSize ? total - kRingSize + 1 : 1;
  for (int n = firstInRing; n <= total; ++n) {
    if (RingRow(RingRowOfDraw(n)) != archive_[n - 1]) {
      return "ring row " + std::to_string(RingRowOfDraw(n)) + " differs from draw " +
             std::to_string(n);
    }
  }
  return {};
}

}  // namespace lotto
