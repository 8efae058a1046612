// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file the user names to be read once from its start (a file of draws to import or open, a
// file of tickets to check), opened through the store's file system part so that it can neither
// hang the program nor mislead the user: a regular file or a pipe (a FIFO, a shell's <(...)) is
// read; a pipe that gives nothing within kPipeWaitMs (a FIFO no program writes to) is refused as
// nothing to read; a folder, a device or a socket is refused at once and named for what it is.
// Each refusal is a phrase that follows the file's name: "<file> is a folder, not a file".

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "data/store/file_system.h"

namespace lotto {

// How long a pipe may take to give its first bytes or its end.
inline constexpr int kPipeWaitMs = 1500;

struct InputOpening {
  std::unique_ptr<store::InputSource> source;  // none when it was refused
  std::string problem;                         // why, after the file's name
};
InputOpening OpenInputFile(const std::filesystem::path& file, store::FileSystem& fileSystem);
InputOpening OpenInputFile(const std::filesystem::path& file);

// Hands the bytes to `take` piece by piece until the end, or until `take` answers false; why a
// read failed, after the file's name, or empty.
std::string ReadPieces(store::InputSource& source,
                       const std::function<bool(std::string_view)>& take);

// The whole text of the file, when it holds at most `maxBytes`.
struct InputText {
  std::string text;
  bool tooLarge = false;  // it holds more; the text is then empty
  std::string problem;    // why it could not be read, after the file's name
};
InputText ReadInputText(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace lotto
