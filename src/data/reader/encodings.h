// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The encodings a draw file's text may come in, each turned into UTF-8, which the rest of the
// reader reads: the byte order mark that names UTF-8, UTF-16 or UTF-32 at the start of a file,
// the check of a line for UTF-8, Windows-1252 (what spreadsheets and lotteries in western Europe
// save when they do not save UTF-8), and the UTF-16 and UTF-32 decoder that takes its bytes in
// pieces of any size.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/draw_file_reader.h"

namespace lotto::reader {

struct ByteOrderMark {
  TextEncoding encoding = TextEncoding::Utf8;
  std::size_t length = 0;  // 0: none
};

// The mark at the start of the first bytes of a file (four, or all of a shorter file).
ByteOrderMark ByteOrderMarkOf(std::string_view head);

bool IsAscii(std::string_view text);
bool IsUtf8(std::string_view text);

// The Windows-1252 text appended to out as UTF-8. Its five unassigned bytes stand for the
// control characters of the same number, as web browsers read them.
void AppendWindows1252(std::string_view bytes, std::string& out);

// A character appended to out as UTF-8.
void AppendUtf8(char32_t character, std::string& out);

// UTF-16 or UTF-32 bytes to UTF-8; a character split between two pieces is joined.
class WideDecoder {
 public:
  explicit WideDecoder(TextEncoding encoding) : encoding_(encoding) {}

  // The bytes' characters appended to out. False at a unit that makes no character (a lone
  // surrogate, a value beyond Unicode): out then ends with the text before it.
  bool Decode(std::string_view bytes, std::string& out);
  // No part of a character is waiting for its rest.
  bool AtCharacterEnd() const { return partialSize_ == 0 && highSurrogate_ == 0; }

 private:
  bool TakeUnit(std::uint32_t unit, std::string& out);

  TextEncoding encoding_;
  unsigned char partial_[4] = {};
  std::size_t partialSize_ = 0;
  std::uint32_t highSurrogate_ = 0;  // of UTF-16, waiting for its low half
};

}  // namespace lotto::reader
