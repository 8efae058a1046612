// SPDX-License-Identifier: GPL-3.0-or-later
// A draw file's bytes to its lines.
#include "data/reader/text_lines.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace lotto::reader {
namespace {

constexpr std::size_t kHeadBytes = 4;  // the longest byte order mark

std::string TooLong() {
  return "the line is longer than " + std::to_string(kMaxDrawLineBytes) +
         " bytes; no row of draws is that long";
}

std::string BrokenText(TextEncoding encoding) {
  return "the file's " + std::string(EncodingName(encoding)) +
         " text holds a character that is none on this line";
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
  if (!started_) {
    const std::size_t taken = std::min(bytes.size(), kHeadBytes - head_.size());
    head_.append(bytes.substr(0, taken));
    bytes.remove_prefix(taken);
    if (head_.size() < kHeadBytes) return true;
    if (!Start(std::exchange(head_, {}), sink)) return false;
  }
  return Text(bytes, sink);
}

bool TextLines::Start(std::string_view head, LineSink& sink) {
  started_ = true;
  const ByteOrderMark mark = ByteOrderMarkOf(head);
  encoding_ = mark.encoding;
  if (encoding_ != TextEncoding::Utf8) wide_.emplace(encoding_);
  return Text(head.substr(mark.length), sink);
}

bool TextLines::Text(std::string_view bytes, LineSink& sink) {
  if (!wide_) return Split(bytes, sink);
  decoded_.clear();
  const bool decoded = wide_->Decode(bytes, decoded_);
  if (!Split(decoded_, sink)) return false;
  if (decoded) return true;
  sink.Fail(lineNumber_ + 1, BrokenText(encoding_));
  return Stop();
}

// Where the first line of the text ends, or npos. The first line end found tells the file's:
// after an LF (alone or after a CR) every line ends at an LF, as nearly every file does, and a
// CR alone stays in the line, as ever; after a CR alone each of CR, LF and CR LF ends a line.
std::size_t TextLines::LineEndIn(std::string_view text) {
  if (lineEnd_ == LineEnd::Lf) {
    const void* found = std::memchr(text.data(), '\n', text.size());
    return found == nullptr
               ? std::string_view::npos
               : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
  }
  const std::size_t end = text.find_first_of("\r\n");
  if (lineEnd_ == LineEnd::Unknown && end != std::string_view::npos) {
    if (text[end] == '\n' || (end + 1 < text.size() && text[end + 1] == '\n')) {
      lineEnd_ = LineEnd::Lf;
      return text[end] == '\n' ? end : end + 1;
    }
    if (end + 1 < text.size()) lineEnd_ = LineEnd::Cr;
  }
  return end;
}

bool TextLines::Split(std::string_view text, LineSink& sink) {
  if (skipLf_ && !text.empty()) {
    skipLf_ = false;
    const bool lf = text.front() == '\n';
    if (lineEnd_ == LineEnd::Unknown) lineEnd_ = lf ? LineEnd::Lf : LineEnd::Cr;
    if (lf) text.remove_prefix(1);
  }
  while (!text.empty()) {
    const std::size_t end = LineEndIn(text);
    const std::size_t length = end == std::string_view::npos ? text.size() : end;
    if (pending_.size() + length > kMaxDrawLineBytes + 1) {  // +1: the CR of a CR LF
      sink.Fail(lineNumber_ + 1, TooLong());
      return Stop();
    }
    if (end == std::string_view::npos) {
      pending_.append(text);
      return true;
    }
    bool taken = true;
    if (pending_.empty()) {
      taken = Take(text.substr(0, end), sink);
    } else {
      pending_.append(text.substr(0, end));
      taken = Take(pending_, sink);
      pending_.clear();
    }
    if (!taken) return Stop();
    std::size_t next = end + 1;
    if (text[end] == '\r') {
      if (next == text.size()) skipLf_ = true;
      if (next < text.size() && text[next] == '\n') ++next;
    }
    text.remove_prefix(next);
  }
  return true;
}

bool TextLines::Finish(LineSink& sink) {
  if (!started_ && !Start(std::exchange(head_, {}), sink)) return false;
  if (wide_ && !wide_->AtCharacterEnd()) {
    sink.Fail(lineNumber_ + 1, "the file ends inside a character of its " +
                                   std::string(EncodingName(encoding_)) + " text");
    return Stop();
  }
  if (pending_.empty()) return true;
  const std::string last = std::move(pending_);
  pending_.clear();
  return Take(last, sink) || Stop();
}

bool TextLines::Take(std::string_view line, LineSink& sink) {
  ++lineNumber_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > kMaxDrawLineBytes) {
    sink.Fail(lineNumber_, TooLong());
    return false;
  }
  if (!wide_ && !IsAscii(line)) {
    if (encoding_ == TextEncoding::Utf8 && !IsUtf8(line)) encoding_ = TextEncoding::Windows1252;
    if (encoding_ == TextEncoding::Windows1252) {
      lineText_.clear();
      AppendWindows1252(line, lineText_);
      line = lineText_;
    }
  }
  return sink.TakeLine(line, lineNumber_);
}

}  // namespace lotto::reader
