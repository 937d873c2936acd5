// One news item of the news file: its date line, its headline and its body lines, the last of
// which is the end-mark line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/padded_copy.h"

namespace tiding {

// The five bytes that begin the line that ends an item.
inline constexpr std::string_view kEndMark = "/***/";

// An item holds at most this many body lines, its end-mark line included.
inline constexpr std::size_t kMaxBodyLines = 1000;

// True when the line's first five bytes are kEndMark, byte for byte; the rest does not matter.
inline bool IsEndMark(std::string_view line) {
  if (line.size() < kEndMark.size()) return false;
  for (std::size_t index = 0; index < kEndMark.size(); ++index) {
    if (line[index] != kEndMark[index]) return false;
  }
  return true;
}

// The body lines of an item in file order, kept together in one block of text, each followed
// by CR LF as a bulletin holds it: a writer can take runs of lines whole. The block keeps
// kCopySlack bytes of room after its text, so that it can be copied from, and into, padded.
class BodyLines {
 public:
  std::size_t Count() const { return line_ends_.size(); }
  // The line at index 0 is the item's first body line; without its CR LF.
  std::string_view operator[](std::size_t index) const {
    std::size_t start = Start(index);
    return {text_.data() + start, line_ends_[index] - start};
  }
  // Lines first to last, the last not included, each followed by CR LF; kCopySlack bytes after
  // them can be read.
  std::string_view WithLineEnds(std::size_t first, std::size_t last) const {
    std::size_t start = Start(first);
    return {text_.data() + start, line_ends_[last - 1] + kLineEnd.size() - start};
  }
  // The length of the longest line.
  std::size_t Longest() const { return longest_; }

  void Append(std::string_view line);
  void Clear();

  // The reader adds a line a run of bytes at a time, then ends it. The runs come from where
  // kCopySlack bytes after them can be read.
  void ExtendLine(const char* bytes, std::size_t count) {
    MakeRoom(count);
    CopyPadded(text_.data() + size_, bytes, count);
    size_ += count;
  }
  std::size_t OpenLineLength() const { return size_ - Start(line_ends_.size()); }
  std::string_view EndLine() {
    std::size_t start = Start(line_ends_.size());
    std::size_t end = size_;
    line_ends_.push_back(end);
    longest_ = std::max(longest_, end - start);
    MakeRoom(kLineEnd.size());
    text_[size_++] = '\r';
    text_[size_++] = '\n';
    return {text_.data() + start, end - start};
  }

 private:
  static constexpr std::string_view kLineEnd = "\r\n";

  std::size_t Start(std::size_t index) const {
    return index == 0 ? 0 : line_ends_[index - 1] + kLineEnd.size();
  }
  void MakeRoom(std::size_t count) {
    if (size_ + count + kCopySlack > text_.size()) Grow(count);
  }
  void Grow(std::size_t count);

  std::vector<char> text_;  // size_ bytes of text, then room
  std::size_t size_ = 0;
  std::vector<std::size_t> line_ends_;
  std::size_t longest_ = 0;
};

// One record serves the whole run: the reader fills it, the writer writes it, and the driver
// empties it before the next item, keeping its memory for the next one.
struct NewsItem {
  std::string DateLine;
  std::string Headline;
  BodyLines Body;

  void Clear();
};

}  // namespace tiding
