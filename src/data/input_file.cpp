// SPDX-License-Identifier: GPL-3.0-or-later
// Files the user names, opened so that they cannot hang or mislead, and read in pieces.
#include "data/input_file.h"

#include <string>
#include <vector>

#include "data/store/messages.h"

namespace lotto {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

std::string Refusal(const store::OpenedInput& opened) {
  if (opened.error != 0)
    return store::SystemReason("could not be opened for reading", opened.error);
  if (opened.nothingCame) {
    return "gave nothing to read: it is a pipe that no program wrote to within " +
           std::to_string(kPipeWaitMs / 1000) + "." + std::to_string(kPipeWaitMs % 1000 / 100) +
           " seconds";
  }
  return "is " + store::PathTypeName(opened.type) + ", not a file";
}

}  // namespace

InputOpening OpenInputFile(const fs::path& file, store::FileSystem& fileSystem) {
  store::OpenedInput opened = fileSystem.OpenInput(file, kPipeWaitMs);
  if (opened.source != nullptr) return {std::move(opened.source), {}};
  return {nullptr, Refusal(opened)};
}

InputOpening OpenInputFile(const fs::path& file) {
  store::PosixFileSystem system;
  return OpenInputFile(file, system);
}

std::string ReadPieces(store::InputSource& source,
                       const std::function<bool(std::string_view)>& take) {
  std::vector<char> piece(kPieceBytes);
  for (;;) {
    const store::InputSource::Got got = source.Read(piece);
    if (got.error != 0) return store::SystemReason("could not be read", got.error);
    if (got.bytes == 0 || !take(std::string_view(piece.data(), got.bytes))) return {};
  }
}

InputText ReadInputText(const fs::path& file, std::size_t maxBytes) {
  InputText read;
  InputOpening opening = OpenInputFile(file);
  if (opening.source == nullptr) {
    read.problem = opening.problem;
    return read;
  }
  read.problem = ReadPieces(*opening.source, [&read, maxBytes](std::string_view bytes) {
    read.text += bytes;
    read.tooLarge = read.text.size() > maxBytes;
    return !read.tooLarge;
  });
  if (read.tooLarge || !read.problem.empty()) read.text.clear();
  return read;
}

}  // namespace lotto
