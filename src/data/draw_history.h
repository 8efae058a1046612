#pragma once
// The draw history: every draw in order (the archive, index 0 = the first draw), the ring of the
// latest 208 draws and its header (ring position and completed passes). The built-in history is
// a constant block of 1226 rows; a saved history is rebuilt from its archive. This class keeps
// the three invariants between the header, the ring and the archive; it knows nothing of files.

#include <span>
#include <string>
#include <vector>

#include "data/draw.h"

namespace lotto {

constexpr int kRingSize = 208;
// Header row, 208 ring rows, then the archive.
constexpr int kFirstArchiveBlockRow = kRingSize + 1;

class DrawHistory {
 public:
  DrawHistory() = default;

  // Reads a block laid out as header, ring, archive. The header's first two bytes are the ring
  // position and the completed passes; the archive is every row after the ring.
  static DrawHistory FromBlock(std::span<const Draw> block);
  // Builds header and ring from an archive of at least 208 draws.
  static DrawHistory FromArchive(std::vector<Draw> archive);

  int RingPosition() const { return ringPosition_; }
  int RingCycles() const { return ringCycles_; }
  int TotalDraws() const { return ringCycles_ * kRingSize + ringPosition_; }

  const std::vector<Draw>& Archive() const { return archive_; }
  const Draw& ArchiveDraw(int index) const { return archive_[static_cast<std::size_t>(index)]; }
  // Ring rows are 1 to 208.
  const Draw& RingRow(int row) const { return ring_[static_cast<std::size_t>(row - 1)]; }

  // The ring row that holds draw number n (1 = the first draw).
  static int RingRowOfDraw(int drawNumber) { return (drawNumber - 1) % kRingSize + 1; }

  // Adds draw number TotalDraws() + 1: to the archive and to the ring row after the ring
  // position, which becomes the new position; a pass from row 208 to 1 completes a cycle.
  void AppendDraw(const Draw& draw);
  // Replaces the numbers of one stored draw, in the archive and, when it is among the latest
  // 208, in its ring row.
  void ReplaceDraw(int archiveIndex, const Draw& draw);

  // Empty when header, ring and archive agree; otherwise what is wrong.
  std::string InvariantViolation() const;

 private:
  int ringPosition_ = 0;
  int ringCycles_ = 0;
  std::vector<Draw> ring_ = std::vector<Draw>(kRingSize);
  std::vector<Draw> archive_;
};

}  // namespace lotto
