// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The draw history: every draw in order (the archive, index 0 = the first draw) with the date it
// was held, the ring of the latest 208 draws and its header (ring position and completed passes).
// The built-in history is a constant block of 1226 rows dated by the game's schedule; a saved or
// imported history is rebuilt from its draws, with their own dates or, for a file that holds no
// dates, the schedule's. This class keeps the invariants between the header, the ring, the
// archive and the dates; it knows nothing of files and does not decide which dates a reader may
// accept (see CivilDate for the range).
//
// Every date shown or printed comes from here: DateOf(index) for a stored draw and NextDrawDate()
// for the draw after the latest one. The next date follows the game's recent habit: the first day
// after the latest draw on a weekday on which a draw was held in the latest eight weeks. On a
// history dated by the schedule this is the schedule's own next date (Wednesdays and Saturdays).
//
// A game may hold several draws on one date: they are consecutive in the archive, in the order
// they were drawn, and PlaceInDate() gives a draw's place among them (0 for the first). A draw
// may carry DrawExtras (bonus number, extra digit, the game's draw number); the column of them
// exists only once a draw has one, so a history of six numbers a draw costs nothing more. Where
// the game's file gave each prize class's winners and payout for a draw, they are kept with it
// (PayoutsOf). The history also names its game (see games.h); an empty name is the plain game,
// which counts matched numbers only; and the file it was last imported from (SourceName).
//
// Construction and growth:
//   DrawHistory::FromArchive(draws)           draws with the schedule's dates (index by index)
//   DrawHistory::FromDatedDraws(rows)         draws each with its own date, oldest first
//   DrawHistory::FromDatedArchive(draws, days) the same, the draws taken over without a copy
//   history.AppendDraw(draw)                  a new latest draw on NextDrawDate()
//   history.AppendDraw(draw, date, extras)    a new latest draw on a date of its own
// Nothing here refuses a date: a caller that takes dates from outside checks them first (dates
// within kEarliestDate..kLatestDate, none earlier than the one before), and InvariantViolation()
// reports a history whose dates fall back or whose extras do not fit their draws.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data/civil_date.h"
#include "data/draw.h"
#include "data/number_counts.h"
#include "data/number_table.h"

namespace lotto {

constexpr int kRingSize = 208;
// Header row, 208 ring rows, then the archive.
constexpr int kFirstArchiveBlockRow = kRingSize + 1;

// One draw with the day it was held and what it holds beside its numbers.
struct DatedDraw {
  CivilDate date;
  Draw numbers{};
  DrawExtras extras{};

  friend bool operator==(const DatedDraw&, const DatedDraw&) = default;
};

// One prize class of one draw as the game's file gave it: how many tickets won it and what each
// was paid, in the currency's cents (kUnknown where the file left it open, as for a class
// nobody won).
struct ClassPayout {
  static constexpr std::int64_t kUnknown = -1;

  int prizeClass = 0;  // the game's class number, 1 = the highest
  std::int64_t winners = kUnknown;
  std::int64_t payoutCents = kUnknown;

  friend bool operator==(const ClassPayout&, const ClassPayout&) = default;
};

// Draws held in the latest this many days decide the weekdays of the next draw.
constexpr int kNextDrawLookBackDays = 56;

// Day numbers (see DayNumber) in little more than a byte each, in the order they were added:
// each block of 32 keeps the day of its first, and each day its distance from it in one byte.
// A day more than 254 days after its block's first, or before it, is kept whole in a table of
// its own, found by a binary search; a game drawing at least once a week never reaches it (32
// weekly draws span 217 days).
class DayColumn {
 public:
  std::size_t size() const { return offsets_.size(); }
  bool empty() const { return offsets_.empty(); }
  void reserve(std::size_t count);
  void push_back(std::int32_t day);
  std::int32_t operator[](std::size_t index) const {
    const std::uint8_t offset = offsets_[index];
    if (offset != kWhole) return bases_[index / kBlock] + std::int32_t{offset};
    return Wide(index);
  }
  std::int32_t back() const { return (*this)[size() - 1]; }

  static constexpr std::size_t kBlock = 32;
  // The widest distance from a block's first day kept in a byte.
  static constexpr int kWidestOffset = 254;

 private:
  static constexpr std::uint8_t kWhole = 0xFF;  // the day is in wide_
  std::int32_t Wide(std::size_t index) const;
  std::vector<std::int32_t> bases_;
  std::vector<std::uint8_t> offsets_;
  std::vector<std::pair<std::size_t, std::int32_t>> wide_;  // index and day, indexes rising
};

class DrawHistory {
 public:
  DrawHistory() = default;

  // Reads a block laid out as header, ring, archive. The header's first two bytes are the ring
  // position and the completed passes; the archive is every row after the ring. Dated by the
  // schedule.
  static DrawHistory FromBlock(std::span<const Draw> block);
  // Builds header and ring from an archive of at least 208 draws, dated by the schedule.
  static DrawHistory FromArchive(std::vector<Draw> archive);
  // Builds the history of rows oldest first, each draw keeping its own date.
  static DrawHistory FromDatedDraws(std::span<const DatedDraw> rows);
  // The same from the draws, oldest first, and their days (DayNumber) index by index: the draws
  // become the archive as they are, so that a long history read from a file is not held twice.
  static DrawHistory FromDatedArchive(std::vector<Draw> archive,
                                      std::span<const std::int32_t> days);
  // The same with each draw's extras (an empty vector: none has any).
  static DrawHistory FromDatedArchive(std::vector<Draw> archive, std::span<const std::int32_t> days,
                                      std::vector<DrawExtras> extras);

  int RingPosition() const { return ringPosition_; }
  int RingCycles() const { return ringCycles_; }
  int TotalDraws() const { return ringCycles_ * kRingSize + ringPosition_; }

  const std::vector<Draw>& Archive() const { return archive_; }
  const Draw& ArchiveDraw(int index) const { return archive_[static_cast<std::size_t>(index)]; }
  // Ring rows are 1 to 208.
  const Draw& RingRow(int row) const { return ring_[static_cast<std::size_t>(row - 1)]; }

  // How often each number was drawn in the draws 0 to lastIndex (brought within the archive; a
  // negative index counts nothing), walking at most one block of kCountBlock draws.
  NumberTable<int> CountsThrough(int lastIndex) const;

  // The date of the draw at an archive index. An index past the latest draw gives
  // NextDrawDate(), a negative one the first draw's date.
  CivilDate DateOf(int archiveIndex) const;
  // The same as a DayNumber, for a stored draw's index.
  std::int32_t DayOf(int archiveIndex) const {
    return days_[static_cast<std::size_t>(archiveIndex)];
  }
  // The date the next draw (index TotalDraws()) will be held on. It may lie after kLatestDate
  // for a history that ends there; such a draw cannot be dated and must not be added.
  CivilDate NextDrawDate() const;
  // True when NextDrawDate() is a date the program accepts.
  bool HasNextDrawDate() const;

  // The draw's place among the draws of its date: 0 for the first (and for a draw alone on its
  // date), 1 for the second.
  int PlaceInDate(int archiveIndex) const;
  // The index of the first draw held on or after the date: TotalDraws() when none is.
  int FirstDrawOnOrAfter(const CivilDate& date) const;

  // What the draw holds beside its numbers; empty extras for a draw without any.
  DrawExtras ExtrasOf(int archiveIndex) const {
    const auto index = static_cast<std::size_t>(archiveIndex);
    return index < extras_.size() ? extras_[index] : DrawExtras{};
  }
  // True once any draw carries a bonus number, or an extra digit.
  bool KeepsBonus() const { return bonusDraws_ > 0; }
  bool KeepsExtraDigit() const { return extraDraws_ > 0; }
  // The prize classes' winners and payouts the game's file gave for the draw, by class; empty
  // where it gave none.
  const std::vector<ClassPayout>& PayoutsOf(int archiveIndex) const;
  void SetPayouts(int archiveIndex, std::vector<ClassPayout> payouts);
  // Every draw with payouts, by index.
  const std::map<int, std::vector<ClassPayout>>& Payouts() const { return payouts_; }

  // The game whose rules the history follows (a name from the table of games); empty for the
  // plain game.
  const std::string& Game() const { return game_; }
  void SetGame(std::string game) { game_ = std::move(game); }
  // The name of the file the history was last imported from ("649.csv"), for the window's
  // title; empty when it came from none.
  const std::string& SourceName() const { return sourceName_; }
  void SetSourceName(std::string name) { sourceName_ = std::move(name); }

  // The ring row that holds draw number n (1 = the first draw).
  static int RingRowOfDraw(int drawNumber) { return (drawNumber - 1) % kRingSize + 1; }

  // Room for this many draws in all, so that a long history read row by row is not copied.
  void Reserve(int draws);
  // Adds draw number TotalDraws() + 1: to the archive and to the ring row after the ring
  // position, which becomes the new position; a pass from row 208 to 1 completes a cycle. The
  // first form dates it NextDrawDate().
  void AppendDraw(const Draw& draw);
  void AppendDraw(const Draw& draw, const CivilDate& date, const DrawExtras& extras = {});
  // Replaces the numbers of one stored draw, in the archive and, when it is among the latest
  // 208, in its ring row. Its date stays; the first form keeps its extras, the second replaces
  // them too.
  void ReplaceDraw(int archiveIndex, const Draw& draw);
  void ReplaceDraw(int archiveIndex, const Draw& draw, const DrawExtras& extras);

  // Empty when header, ring, archive and dates agree and the dates rise; otherwise what is
  // wrong.
  std::string InvariantViolation() const;

 private:
  void RebuildRing();
  void SetExtras(std::size_t index, const DrawExtras& extras);

  int ringPosition_ = 0;
  int ringCycles_ = 0;
  std::vector<Draw> ring_ = std::vector<Draw>(kRingSize);
  std::vector<Draw> archive_;
  // Day numbers parallel to the archive, little more than a byte a draw, which counts for
  // histories of a million draws.
  DayColumn days_;
  // Counts at the end of every block of the archive, kept in step with every change to it.
  NumberCountIndex counts_;
  // Parallel to the archive once any draw has extras; empty before.
  std::vector<DrawExtras> extras_;
  int bonusDraws_ = 0;
  int extraDraws_ = 0;
  std::map<int, std::vector<ClassPayout>> payouts_;
  std::string game_;
  std::string sourceName_;
};

}  // namespace lotto
