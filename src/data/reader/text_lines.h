#pragma once
// The first step of reading a draw file: its bytes, fed in pieces of any size, to numbered
// lines. Here are the bounds on the file's size and on a line's length (a line too long is
// refused before it is held whole), the UTF-8 byte order mark that the first line may start
// with, the CR of a Windows line end, and the refusal of a file written in UTF-16.

#include <cstddef>
#include <string>
#include <string_view>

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

 private:
  bool Take(std::string_view line, LineSink& sink);
  bool Stop();

  std::string pending_;  // the start of a line whose end has not come yet
  std::size_t bytesRead_ = 0;
  int lineNumber_ = 0;
};

}  // namespace lotto::reader
