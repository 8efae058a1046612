// SPDX-License-Identifier: GPL-3.0-or-later
// Play-back of a hot rollback journal onto a copy of the database file's bytes.
#include "data/store/hot_journal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <set>

namespace lotto {
namespace {

constexpr std::array<std::uint8_t, 8> kJournalMagic = {0xd9, 0xd5, 0x05, 0xf9,
                                                       0x20, 0xa1, 0x63, 0xd7};
constexpr std::size_t kJournalHeaderBytes = 28;
constexpr std::uint32_t kRecordsToEnd = 0xFFFFFFFF;
constexpr std::uint32_t kSmallestSector = 32;
constexpr std::uint32_t kLargestSector = 65536;
// The checksum adds one byte of every this many, from the end of the page.
constexpr std::size_t kChecksumStride = 200;

std::uint32_t Be32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

struct JournalHeader {
  std::uint32_t records = 0;
  std::uint32_t seed = 0;
  std::uint32_t pagesBefore = 0;
  std::uint32_t sectorSize = 0;
  std::uint32_t pageSize = 0;
};

bool PowerOfTwoIn(std::uint32_t value, std::uint32_t low, std::uint32_t high) {
  return value >= low && value <= high && std::has_single_bit(value);
}

std::optional<JournalHeader> ReadJournalHeader(std::span<const std::uint8_t> journal,
                                               std::size_t at) {
  if (at + kJournalHeaderBytes > journal.size() ||
      !std::equal(kJournalMagic.begin(), kJournalMagic.end(), journal.begin() + at)) {
    return std::nullopt;
  }
  JournalHeader header{Be32(journal, at + 8), Be32(journal, at + 12), Be32(journal, at + 16),
                       Be32(journal, at + 20), Be32(journal, at + 24)};
  if (!PowerOfTwoIn(header.sectorSize, kSmallestSector, kLargestSector) ||
      !PowerOfTwoIn(header.pageSize, 512, 65536)) {
    return std::nullopt;
  }
  return header;
}

std::uint32_t PageChecksum(std::uint32_t seed, std::span<const std::uint8_t> page) {
  std::uint32_t sum = seed;
  for (std::size_t at = page.size() - kChecksumStride; at > 0 && at < page.size();
       at -= kChecksumStride) {
    sum += page[at];
  }
  return sum;
}

std::string RecordName(std::size_t record, std::size_t segment) {
  return "record " + std::to_string(record + 1) + " of part " + std::to_string(segment + 1) +
         " of the journal";
}

// Plays back one part's records; false when play-back must stop (the reason is noted).
bool PlayBackSegment(std::span<const std::uint8_t> journal, const JournalHeader& header,
                     std::size_t start, std::size_t segment, std::vector<std::uint8_t>& file,
                     std::set<std::uint32_t>& restored, JournalPlayback& playback) {
  const std::size_t recordSize = std::size_t{header.pageSize} + 8;
  const std::size_t count = header.records == kRecordsToEnd
                                ? (journal.size() - std::min(start, journal.size())) / recordSize
                                : header.records;
  for (std::size_t record = 0; record < count; ++record) {
    const std::size_t at = start + record * recordSize;
    if (at + recordSize > journal.size()) {
      playback.notes.push_back("the journal ends inside " + RecordName(record, segment));
      return false;
    }
    const std::uint32_t page = Be32(journal, at);
    const auto content = journal.subspan(at + 4, header.pageSize);
    if (page == 0) {
      playback.notes.push_back(RecordName(record, segment) +
                               " names no page; play-back stopped there");
      return false;
    }
    if (PageChecksum(header.seed, content) != Be32(journal, at + 4 + header.pageSize)) {
      playback.notes.push_back(RecordName(record, segment) + " (page " + std::to_string(page) +
                               ") does not match its checksum; play-back stopped there");
      return false;
    }
    // A page past the file's size before the write goes when the copy is cut back to it; the
    // first record of a page holds it as it was before the write.
    if (page > header.pagesBefore || !restored.insert(page).second) continue;
    const std::size_t offset = std::size_t{page - 1} * header.pageSize;
    if (file.size() < offset + header.pageSize) file.resize(offset + header.pageSize);
    std::copy(content.begin(), content.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
  }
  return header.records != kRecordsToEnd;
}

}  // namespace

std::filesystem::path JournalPathOf(const std::filesystem::path& file) {
  std::filesystem::path journal = file;
  journal += "-journal";
  return journal;
}

PlayedBackFile PlayBackJournal(std::vector<std::uint8_t> file,
                               std::span<const std::uint8_t> journal) {
  PlayedBackFile result{std::move(file), {}};
  const auto first = ReadJournalHeader(journal, 0);
  if (!first) {
    if (std::any_of(journal.begin(), journal.end(), [](std::uint8_t b) { return b != 0; })) {
      result.playback.notes.emplace_back(
          "the journal beside the file has no valid header: nothing was played back");
    }
    return result;
  }
  JournalPlayback& playback = result.playback;
  playback.hot = true;
  playback.pageSize = first->pageSize;
  playback.pagesBefore = first->pagesBefore;
  std::set<std::uint32_t> restored;
  std::size_t at = 0;
  for (std::size_t segment = 0;; ++segment) {
    auto header = segment == 0 ? first : ReadJournalHeader(journal, at);
    // A later part must be of the same write: the same page size.
    if (!header || header->pageSize != first->pageSize) break;
    header->pagesBefore = first->pagesBefore;
    const std::size_t start = at + header->sectorSize;
    if (!PlayBackSegment(journal, *header, start, segment, result.file, restored, playback)) break;
    const std::size_t end = start + std::size_t{header->records} * (first->pageSize + 8);
    at = (end + first->sectorSize - 1) / first->sectorSize * first->sectorSize;
  }
  playback.pagesRestored = restored.size();
  // Cut back to the size before the write; a file the write had cut shorter grows only as far
  // as the pages put back reach, as the journal holds nothing of the rest.
  const std::size_t before = std::size_t{first->pagesBefore} * first->pageSize;
  const std::size_t reached =
      restored.empty() ? 0 : std::size_t{*restored.rbegin()} * first->pageSize;
  result.file.resize(std::min(before, std::max(result.file.size(), reached)));
  return result;
}

}  // namespace lotto
