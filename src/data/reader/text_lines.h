// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first step of reading a draw file: its bytes, fed in pieces of any size, to numbered lines
// of UTF-8 text. Here are the bounds on the file's size and on a line's length (a line too long
// is refused before it is held whole), the byte order mark, the text's encoding (UTF-16 and
// UTF-32 by their mark; else UTF-8, and from the first line that is not UTF-8 on, Windows-1252),
// and the line ends: LF, CR LF, or CR alone as old Mac files end their lines.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "data/draw_file_reader.h"
#include "data/reader/encodings.h"

namespace lotto::reader {

// Where the lines go: the rest of the reader.
class LineSink {
 public:
  // The next line, without its line end; false stops the reading.
  virtual bool TakeLine(std::string_view line, int number) = 0;
  // A fault of the bytes themselves (line 0: of the file as a whole); the reading stops.
  virtual void Fail(int line, std::string message) = 0;

 protected:
  ~LineSink() = default;
};

class TextLines {
 public:
  // False once the reading stopped, at a fault here or in the sink.
  bool Feed(std::string_view bytes, LineSink& sink);
  // The last line, when the file does not end with a line end.
  bool Finish(LineSink& sink);
  // The lines handed on so far.
  int LinesRead() const { return lineNumber_; }
  // How the text was read: Windows-1252 once a line was not UTF-8.
  TextEncoding Encoding() const { return encoding_; }

 private:
  enum class LineEnd { Unknown, Lf, Cr };

  bool Start(std::string_view head, LineSink& sink);
  bool Text(std::string_view bytes, LineSink& sink);
  bool Split(std::string_view text, LineSink& sink);
  std::size_t LineEndIn(std::string_view text);
  bool Take(std::string_view line, LineSink& sink);
  bool Stop();

  std::string head_;  // the first bytes, until the byte order mark can be told
  bool started_ = false;
  TextEncoding encoding_ = TextEncoding::Utf8;
  std::optional<WideDecoder> wide_;
  std::string decoded_;   // the UTF-8 of a piece of UTF-16 or UTF-32
  std::string pending_;   // the start of a line whose end has not come yet
  std::string lineText_;  // the UTF-8 of a Windows-1252 line
  LineEnd lineEnd_ = LineEnd::Unknown;
  bool skipLf_ = false;  // a CR ended the last piece: an LF that starts the next ends no line
  std::size_t bytesRead_ = 0;
  int lineNumber_ = 0;
};

}  // namespace lotto::reader
