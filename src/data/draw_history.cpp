// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/draw_history.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data/draw_calendar.h"

namespace lotto {
namespace {

std::int32_t ScheduleDay(int archiveIndex) {
  return static_cast<std::int32_t>(ScheduleDayNumberOf(archiveIndex));
}

}  // namespace

void DayColumn::reserve(std::size_t count) {
  offsets_.reserve(count);
  bases_.reserve((count + kBlock - 1) / kBlock);
}

void DayColumn::push_back(std::int32_t day) {
  const std::size_t index = offsets_.size();
  if (index % kBlock == 0) bases_.push_back(day);
  const std::int64_t offset = std::int64_t{day} - bases_.back();
  if (offset >= 0 && offset <= kWidestOffset) {
    offsets_.push_back(static_cast<std::uint8_t>(offset));
    return;
  }
  offsets_.push_back(kWhole);
  wide_.emplace_back(index, day);
}

std::int32_t DayColumn::Wide(std::size_t index) const {
  const auto found = std::lower_bound(wide_.begin(), wide_.end(), index,
                                      [](const std::pair<std::size_t, std::int32_t>& entry,
                                         std::size_t wanted) { return entry.first < wanted; });
  return found->second;
}

DrawHistory DrawHistory::FromBlock(std::span<const Draw> block) {
  DrawHistory history;
  if (block.size() < static_cast<std::size_t>(kFirstArchiveBlockRow)) return history;
  history.ringPosition_ = block[0][0];
  history.ringCycles_ = block[0][1];
  for (int row = 1; row <= kRingSize; ++row) history.ring_[row - 1] = block[row];
  history.archive_.assign(block.begin() + kFirstArchiveBlockRow, block.end());
  history.days_.reserve(history.archive_.size());
  for (std::size_t i = 0; i < history.archive_.size(); ++i) {
    history.days_.push_back(ScheduleDay(static_cast<int>(i)));
  }
  history.counts_.Rebuild(history.archive_);
  return history;
}

DrawHistory DrawHistory::FromArchive(std::vector<Draw> archive) {
  DrawHistory history;
  history.archive_ = std::move(archive);
  history.days_.reserve(history.archive_.size());
  for (std::size_t i = 0; i < history.archive_.size(); ++i) {
    history.days_.push_back(ScheduleDay(static_cast<int>(i)));
  }
  history.RebuildRing();
  return history;
}

DrawHistory DrawHistory::FromDatedDraws(std::span<const DatedDraw> rows) {
  DrawHistory history;
  history.archive_.reserve(rows.size());
  history.days_.reserve(rows.size());
  for (const DatedDraw& row : rows) {
    history.archive_.push_back(row.numbers);
    history.days_.push_back(static_cast<std::int32_t>(DayNumber(row.date)));
  }
  for (std::size_t i = 0; i < rows.size(); ++i) history.SetExtras(i, rows[i].extras);
  history.RebuildRing();
  return history;
}

DrawHistory DrawHistory::FromDatedArchive(std::vector<Draw> archive,
                                          std::span<const std::int32_t> days) {
  DrawHistory history;
  history.archive_ = std::move(archive);
  history.days_.reserve(days.size());
  for (const std::int32_t day : days) history.days_.push_back(day);
  history.RebuildRing();
  return history;
}

DrawHistory DrawHistory::FromDatedArchive(std::vector<Draw> archive,
                                          std::span<const std::int32_t> days,
                                          std::vector<DrawExtras> extras) {
  DrawHistory history = FromDatedArchive(std::move(archive), days);
  if (extras.size() != history.archive_.size()) return history;
  history.extras_ = std::move(extras);
  for (const DrawExtras& each : history.extras_) {
    history.bonusDraws_ += each.HasBonus() ? 1 : 0;
    history.extraDraws_ += each.HasExtra() ? 1 : 0;
  }
  return history;
}

void DrawHistory::SetExtras(std::size_t index, const DrawExtras& extras) {
  if (extras_.empty()) {
    if (extras.Empty()) return;
    extras_.resize(archive_.size());
  }
  if (extras_.size() < archive_.size()) extras_.resize(archive_.size());
  DrawExtras& stored = extras_[index];
  bonusDraws_ += (extras.HasBonus() ? 1 : 0) - (stored.HasBonus() ? 1 : 0);
  extraDraws_ += (extras.HasExtra() ? 1 : 0) - (stored.HasExtra() ? 1 : 0);
  stored = extras;
}

const std::vector<ClassPayout>& DrawHistory::PayoutsOf(int archiveIndex) const {
  static const std::vector<ClassPayout> kNone;
  const auto found = payouts_.find(archiveIndex);
  return found == payouts_.end() ? kNone : found->second;
}

void DrawHistory::SetPayouts(int archiveIndex, std::vector<ClassPayout> payouts) {
  if (payouts.empty()) {
    payouts_.erase(archiveIndex);
    return;
  }
  payouts_[archiveIndex] = std::move(payouts);
}

int DrawHistory::PlaceInDate(int archiveIndex) const {
  if (archiveIndex <= 0 || archiveIndex >= static_cast<int>(days_.size())) return 0;
  const std::int32_t day = days_[static_cast<std::size_t>(archiveIndex)];
  int place = 0;
  for (int i = archiveIndex; i > 0 && days_[static_cast<std::size_t>(i - 1)] == day; --i) ++place;
  return place;
}

int DrawHistory::FirstDrawOnOrAfter(const CivilDate& date) const {
  const auto wanted = static_cast<std::int32_t>(DayNumber(date));
  std::size_t low = 0;
  std::size_t high = days_.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (days_[middle] < wanted) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return static_cast<int>(low);
}

void DrawHistory::RebuildRing() {
  counts_.Rebuild(archive_);
  const int total = static_cast<int>(archive_.size());
  if (total == 0) return;
  ringPosition_ = RingRowOfDraw(total);
  ringCycles_ = (total - ringPosition_) / kRingSize;
  const int firstInRing = total > kRingSize ? total - kRingSize + 1 : 1;
  for (int n = firstInRing; n <= total; ++n) ring_[RingRowOfDraw(n) - 1] = archive_[n - 1];
}

NumberTable<int> DrawHistory::CountsThrough(int lastIndex) const {
  const int last = std::min(lastIndex, static_cast<int>(archive_.size()) - 1);
  return counts_.CountsThrough(archive_, std::max(last, -1));
}

CivilDate DrawHistory::DateOf(int archiveIndex) const {
  if (archiveIndex >= static_cast<int>(days_.size())) return NextDrawDate();
  return DateFromDayNumber(days_[static_cast<std::size_t>(std::max(archiveIndex, 0))]);
}

CivilDate DrawHistory::NextDrawDate() const {
  if (days_.empty()) return DateFromDayNumber(ScheduleDay(0));
  const std::int64_t latest = days_.back();
  std::array<bool, 7> drawsOn{};
  for (std::size_t i = days_.size(); i > 0 && latest - days_[i - 1] < kNextDrawLookBackDays; --i) {
    drawsOn[static_cast<std::size_t>(WeekdayOf(DateFromDayNumber(days_[i - 1])))] = true;
  }
  // The latest draw's own weekday is always among them, so a week ahead is the furthest.
  std::int64_t next = latest + 1;
  while (!drawsOn[static_cast<std::size_t>(WeekdayOf(DateFromDayNumber(next)))]) ++next;
  return DateFromDayNumber(next);
}

bool DrawHistory::HasNextDrawDate() const { return IsValidDate(NextDrawDate()); }

void DrawHistory::Reserve(int draws) {
  if (draws <= 0) return;
  archive_.reserve(static_cast<std::size_t>(draws));
  days_.reserve(static_cast<std::size_t>(draws));
}

void DrawHistory::AppendDraw(const Draw& draw) { AppendDraw(draw, NextDrawDate()); }

void DrawHistory::AppendDraw(const Draw& draw, const CivilDate& date, const DrawExtras& extras) {
  archive_.push_back(draw);
  days_.push_back(static_cast<std::int32_t>(DayNumber(date)));
  if (!extras_.empty() || !extras.Empty()) SetExtras(archive_.size() - 1, extras);
  if (ringPosition_ == kRingSize) {
    ringPosition_ = 1;
    ++ringCycles_;
  } else {
    ++ringPosition_;
  }
  ring_[ringPosition_ - 1] = draw;
  counts_.Appended(archive_);
}

void DrawHistory::ReplaceDraw(int archiveIndex, const Draw& draw) {
  Draw& stored = archive_[static_cast<std::size_t>(archiveIndex)];
  counts_.Replaced(archiveIndex, stored, draw);
  stored = draw;
  const int drawNumber = archiveIndex + 1;
  if (drawNumber > TotalDraws() - kRingSize) ring_[RingRowOfDraw(drawNumber) - 1] = draw;
}

void DrawHistory::ReplaceDraw(int archiveIndex, const Draw& draw, const DrawExtras& extras) {
  ReplaceDraw(archiveIndex, draw);
  SetExtras(static_cast<std::size_t>(archiveIndex), extras);
}

std::string DrawHistory::InvariantViolation() const {
  const int total = TotalDraws();
  if (ringPosition_ < 1 || ringPosition_ > kRingSize) return "ring position outside 1 to 208";
  if (static_cast<std::size_t>(total) != archive_.size()) {
    return "header counts " + std::to_string(total) + " draws, archive holds " +
           std::to_string(archive_.size());
  }
  if (days_.size() != archive_.size()) {
    return "archive holds " + std::to_string(archive_.size()) + " draws and " +
           std::to_string(days_.size()) + " dates";
  }
  if (ringPosition_ != RingRowOfDraw(total)) return "ring position does not match the total";
  const int firstInRing = total > kRingSize ? total - kRingSize + 1 : 1;
  for (int n = firstInRing; n <= total; ++n) {
    if (RingRow(RingRowOfDraw(n)) != archive_[n - 1]) {
      return "ring row " + std::to_string(RingRowOfDraw(n)) + " differs from draw " +
             std::to_string(n);
    }
  }
  for (std::size_t i = 1; i < days_.size(); ++i) {
    if (days_[i - 1] > days_[i]) {
      const auto draw = static_cast<int>(i) + 1;
      return "draw " + std::to_string(draw) + " is dated before the draw before it";
    }
  }
  if (!extras_.empty() && extras_.size() != archive_.size()) {
    return "archive holds " + std::to_string(archive_.size()) + " draws and " +
           std::to_string(extras_.size()) + " extras";
  }
  for (std::size_t i = 0; i < extras_.size(); ++i) {
    if (!ExtrasFit(archive_[i], extras_[i])) {
      return "the bonus or extra digit of draw " + std::to_string(i + 1) + " does not fit it";
    }
  }
  if (!payouts_.empty() && (payouts_.begin()->first < 0 || payouts_.rbegin()->first >= total)) {
    return "payouts are kept for a draw the archive does not hold";
  }
  return {};
}

}  // namespace lotto
