// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays back the rollback journal that an interrupted write left beside a database file (a hot
// journal) onto a copy of the file's bytes in memory: the result is the file as it was before
// that write began, which is what SQLite itself would make of the pair. Neither the file nor the
// journal is changed. A journal without a valid header holds nothing to play back (a write that
// finished, or none); play-back stops at the first page record that is cut short or does not
// match its checksum, as the records after it cannot be trusted, and says so.
//
// A journal is a header (a magic number, the count of page records, a checksum seed, the
// file's size in pages before the write, the sector size and the page size), padded to the
// sector size, then records of a page number, the page as it was and a checksum; a further
// header may follow at the next sector boundary. A count of -1 means the records run to the end.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lotto {

// The journal of `file`: the same name with "-journal" added.
std::filesystem::path JournalPathOf(const std::filesystem::path& file);

struct JournalPlayback {
  bool hot = false;               // the journal had a valid header and was played back
  std::size_t pagesRestored = 0;  // distinct pages put back as they were
  std::uint32_t pageSize = 0;     // the journal's
  // The file's size in pages before the write: the copy is cut back to it.
  std::optional<std::uint32_t> pagesBefore;
  std::vector<std::string> notes;  // what could not be played back, and why
};

struct PlayedBackFile {
  std::vector<std::uint8_t> file;
  JournalPlayback playback;
};

// `file` with `journal` played back onto it; `file` as it is when the journal is not hot.
PlayedBackFile PlayBackJournal(std::vector<std::uint8_t> file,
                               std::span<const std::uint8_t> journal);

}  // namespace lotto
