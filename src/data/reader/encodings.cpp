// SPDX-License-Identifier: GPL-3.0-or-later
// The byte order marks, UTF-8, Windows-1252 and the UTF-16 and UTF-32 decoder.
#include "data/reader/encodings.h"

#include <array>
#include <cstring>

#include "data/reader/text.h"

namespace lotto {

std::string_view EncodingName(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8:
      return "UTF-8";
    case TextEncoding::Windows1252:
      return "Windows-1252";
    case TextEncoding::Utf16LittleEndian:
      return "UTF-16 little-endian";
    case TextEncoding::Utf16BigEndian:
      return "UTF-16 big-endian";
    case TextEncoding::Utf32LittleEndian:
      return "UTF-32 little-endian";
    case TextEncoding::Utf32BigEndian:
      return "UTF-32 big-endian";
  }
  return "UTF-8";  // not reached: every encoding is named above
}

namespace reader {
namespace {

// The characters of the bytes 0x80 to 0x9F; the rest of Windows-1252 is Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool Starts(std::string_view text, std::string_view mark) {
  return text.substr(0, mark.size()) == mark;
}

bool IsWide(TextEncoding encoding) {
  return encoding == TextEncoding::Utf32LittleEndian || encoding == TextEncoding::Utf32BigEndian;
}

bool IsLittleEndian(TextEncoding encoding) {
  return encoding == TextEncoding::Utf16LittleEndian || encoding == TextEncoding::Utf32LittleEndian;
}

}  // namespace

ByteOrderMark ByteOrderMarkOf(std::string_view head) {
  using std::string_view_literals::operator""sv;
  // UTF-32's little-endian mark starts with UTF-16's: the longer one first.
  if (Starts(head, "\xFF\xFE\0\0"sv)) return {TextEncoding::Utf32LittleEndian, 4};
  if (Starts(head, "\0\0\xFE\xFF"sv)) return {TextEncoding::Utf32BigEndian, 4};
  if (Starts(head, "\xFF\xFE"sv)) return {TextEncoding::Utf16LittleEndian, 2};
  if (Starts(head, "\xFE\xFF"sv)) return {TextEncoding::Utf16BigEndian, 2};
  if (Starts(head, "\xEF\xBB\xBF"sv)) return {TextEncoding::Utf8, 3};
  return {};
}

bool IsAscii(std::string_view text) {
  std::size_t at = 0;
  // Eight bytes at a time: a line of a draw file is ASCII nearly always.
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    if ((word & 0x8080808080808080u) != 0) return false;
  }
  for (; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0x80) != 0) return false;
  }
  return true;
}

bool IsUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if ((static_cast<unsigned char>(text[at]) & 0x80) == 0) {
      ++at;
      continue;
    }
    const std::size_t length = Utf8Length(text.substr(at));
    if (length == 0) return false;
    at += length;
  }
  return true;
}

void AppendUtf8(char32_t character, std::string& out) {
  const auto c = static_cast<std::uint32_t>(character);
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendWindows1252(std::string_view bytes, std::string& out) {
  for (const char byte : bytes) {
    const auto c = static_cast<unsigned char>(byte);
    if (c < 0x80) {
      out += byte;
    } else if (c < 0xA0) {
      AppendUtf8(kWindows1252High[c - 0x80], out);
    } else {
      AppendUtf8(c, out);
    }
  }
}

bool WideDecoder::TakeUnit(std::uint32_t unit, std::string& out) {
  if (IsWide(encoding_)) {
    if (unit > 0x10FFFF || (unit >= 0xD800 && unit <= 0xDFFF)) return false;
    AppendUtf8(static_cast<char32_t>(unit), out);
    return true;
  }
  const bool high = unit >= 0xD800 && unit <= 0xDBFF;
  const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
  if (highSurrogate_ != 0) {
    if (!low) return false;
    AppendUtf8(static_cast<char32_t>(0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00)),
               out);
    highSurrogate_ = 0;
    return true;
  }
  if (low) return false;
  if (high) {
    highSurrogate_ = unit;
    return true;
  }
  AppendUtf8(static_cast<char32_t>(unit), out);
  return true;
}

bool WideDecoder::Decode(std::string_view bytes, std::string& out) {
  const std::size_t unitSize = IsWide(encoding_) ? 4 : 2;
  const bool little = IsLittleEndian(encoding_);
  for (const char byte : bytes) {
    partial_[partialSize_++] = static_cast<unsigned char>(byte);
    if (partialSize_ < unitSize) continue;
    std::uint32_t unit = 0;
    for (std::size_t i = 0; i < unitSize; ++i) {
      const std::uint32_t value = partial_[little ? unitSize - 1 - i : i];
      unit = (unit << 8) | value;
    }
    partialSize_ = 0;
    if (!TakeUnit(unit, out)) return false;
  }
  return true;
}

}  // namespace reader
}  // namespace lotto
