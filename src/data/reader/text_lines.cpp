// A draw file's bytes to its lines.
#include "data/reader/text_lines.h"

#include <cstring>

#include "data/draw_file_reader.h"

namespace lotto::reader {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string TooLong() {
  return "the line is longer than " + std::to_string(kMaxDrawLineBytes) +
         " bytes; no row of draws is that long";
}

}  // namespace

bool TextLines::Stop() {
  pending_.clear();
  pending_.shrink_to_fit();
  return false;
}

bool TextLines::Feed(std::string_view bytes, LineSink& sink) {
  bytesRead_ += bytes.size();
  if (bytesRead_ > kMaxDrawFileBytes) {
    sink.Fail(0, "the file is larger than " + std::to_string(kMaxDrawFileBytes >> 20) +
                     " MB; no history of draws is that large");
    return Stop();
  }
  while (!bytes.empty()) {
    const void* found = std::memchr(bytes.data(), '\n', bytes.size());
    const std::size_t end =
        found == nullptr ? bytes.size()
                         : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
    // The byte order mark of the first line does not count towards its length.
    const std::size_t allowed =
        kMaxDrawLineBytes + 1 + (lineNumber_ == 0 ? kByteOrderMark.size() : 0);  // +1: a CR
    if (pending_.size() + end > allowed) {
      sink.Fail(lineNumber_ + 1, TooLong());
      return Stop();
    }
    if (found == nullptr) {
      pending_.append(bytes);
      return true;
    }
    bool taken = true;
    if (pending_.empty()) {
      taken = Take(bytes.substr(0, end), sink);
    } else {
      pending_.append(bytes.substr(0, end));
      taken = Take(pending_, sink);
      pending_.clear();
    }
    if (!taken) return Stop();
    bytes.remove_prefix(end + 1);
  }
  return true;
}

bool TextLines::Finish(LineSink& sink) {
  if (pending_.empty()) return true;
  const std::string last = std::move(pending_);
  pending_.clear();
  return Take(last, sink) || Stop();
}

bool TextLines::Take(std::string_view line, LineSink& sink) {
  ++lineNumber_;
  if (lineNumber_ == 1) {
    if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
      line.remove_prefix(kByteOrderMark.size());
    }
    // Spreadsheets save "Unicode text" as UTF-16, which no field of it would read from.
    if (line.substr(0, 2) == "\xFF\xFE" || line.substr(0, 2) == "\xFE\xFF") {
      sink.Fail(lineNumber_,
                "the file is written in UTF-16; save it as UTF-8 text or CSV and import it again");
      return false;
    }
  }
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > kMaxDrawLineBytes) {
    sink.Fail(lineNumber_, TooLong());
    return false;
  }
  return sink.TakeLine(line, lineNumber_);
}

}  // namespace lotto::reader
