// SPDX-License-Identifier: GPL-3.0-or-later
// The draw file reader's text: the same two draws in every encoding it reads (UTF-8 with and
// without its byte order mark, Windows-1252, UTF-16 and UTF-32 of either byte order by their
// mark) and with every line end (LF, CR LF, CR alone), whole and a byte at a time.
#include <gtest/gtest.h>

#include <string>

#include "data/draw_file_reader.h"

namespace lotto {
namespace {

// Text of Unicode characters as UTF-16 or UTF-32 of either byte order, with its mark.
std::string Wide(std::u32string_view text, int unitSize, bool littleEndian) {
  std::u32string units = U"\uFEFF";
  for (const char32_t c : text) {
    if (unitSize == 2 && c > 0xFFFF) {
      units += static_cast<char32_t>(0xD800 + ((c - 0x10000) >> 10));
      units += static_cast<char32_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      units += c;
    }
  }
  std::string bytes;
  for (const char32_t unit : units) {
    for (int i = 0; i < unitSize; ++i) {
      const int shift = 8 * (littleEndian ? i : unitSize - 1 - i);
      bytes += static_cast<char>((unit >> shift) & 0xFF);
    }
  }
  return bytes;
}

// The two draws with a column of a name beyond ASCII, the lines ending as given.
std::u32string Draws(std::u32string_view lineEnd, std::u32string_view name) {
  std::u32string text = U"Date;N1;N2;N3;N4;N5;N6;";
  text += name;
  for (const std::u32string_view row :
       {U"", U"1997-03-01;3;11;19;27;35;43;x", U"1997-03-05;49;2;30;8;14;41;y"}) {
    text += row;
    text += lineEnd;
  }
  return text;
}

std::string Utf8(std::u32string_view text) {
  std::string bytes;
  for (const char32_t c : text) {
    if (c < 0x80) {
      bytes += static_cast<char>(c);
    } else if (c < 0x800) {
      bytes += static_cast<char>(0xC0 | (c >> 6));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      bytes += static_cast<char>(0xE0 | (c >> 12));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (c >> 18));
      bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return bytes;
}

TEST(ReaderText, ReadsEveryEncodingAndLineEnd) {
  const std::u32string name = U"Gewinn \u00E4 \u20AC";  // "Gewinn ä €"
  const std::u32string far = U"Note \U0001F340";        // beyond UTF-16's first plane
  struct Case {
    const char* name;
    std::string bytes;
    TextEncoding encoding;
    std::u32string leftOut;
  };
  const Case cases[] = {
      {"UTF-8, LF", Utf8(Draws(U"\n", name)), TextEncoding::Utf8, name},
      {"UTF-8 with its mark, CR LF", "\xEF\xBB\xBF" + Utf8(Draws(U"\r\n", name)),
       TextEncoding::Utf8, name},
      {"UTF-8, CR alone", Utf8(Draws(U"\r", name)), TextEncoding::Utf8, name},
      {"Windows-1252, CR LF",
       "Date;N1;N2;N3;N4;N5;N6;Gewinn \xE4 \x80\r\n1997-03-01;3;11;19;27;35;43;x\r\n"
       "1997-03-05;49;2;30;8;14;41;y\r\n",
       TextEncoding::Windows1252, name},
      {"Windows-1252 from its second line on, CR alone",
       "Date;N1;N2;N3;N4;N5;N6;Gewinn\r1997-03-01;3;11;19;27;35;43;\xE4\r"
       "1997-03-05;49;2;30;8;14;41;y\r",
       TextEncoding::Windows1252, U"Gewinn"},
      {"UTF-16 little-endian, CR LF", Wide(Draws(U"\r\n", far), 2, true),
       TextEncoding::Utf16LittleEndian, far},
      {"UTF-16 big-endian, LF", Wide(Draws(U"\n", name), 2, false), TextEncoding::Utf16BigEndian,
       name},
      {"UTF-32 little-endian, LF", Wide(Draws(U"\n", far), 4, true),
       TextEncoding::Utf32LittleEndian, far},
      {"UTF-32 big-endian, CR alone", Wide(Draws(U"\r", name), 4, false),
       TextEncoding::Utf32BigEndian, name},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawFileReader pieces;
    for (const char byte : c.bytes) pieces.Feed(std::string_view(&byte, 1));
    for (DrawFileResult result : {ReadDrawText(c.bytes), pieces.Finish()}) {
      ASSERT_TRUE(std::holds_alternative<DrawFile>(result))
          << DrawFileErrorText(std::get<DrawFileError>(result));
      const DrawFile& file = std::get<DrawFile>(result);
      EXPECT_EQ(file.encoding, c.encoding);
      EXPECT_EQ(file.leftOutColumns, std::vector<std::string>{Utf8(c.leftOut)});
      ASSERT_EQ(file.rows.size(), 2u);
      EXPECT_EQ(file.rows[0].Date(), (CivilDate{1997, 3, 1}));
      EXPECT_EQ(file.rows[1].numbers, (Draw{49, 2, 30, 8, 14, 41}));
      EXPECT_EQ(file.rows[1].line, 3);
    }
  }
}

}  // namespace
}  // namespace lotto
