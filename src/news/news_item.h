// One news item of the news file: its date line, its headline and its body lines, the last of
// which is the end-mark line.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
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
  return line.size() >= kEndMark.size() && line[0] == kEndMark[0] &&
         line.substr(0, kEndMark.size()) == kEndMark;
}

// The body lines of an item in file order, kept together in one block of text, each followed
// by CR LF as a bulletin holds it: a writer can take runs of lines whole. The block keeps
// kCopySlack bytes of room after its text, so that it can be copied from, and into, padded.
class BodyLines {
 public:
  std::size_t Count() const { return starts_.empty() ? 0 : starts_.size() - 1; }
  // The line at index 0 is the item's first body line; without its CR LF.
  std::string_view operator[](std::size_t index) const {
    return {text_.get() + starts_[index], starts_[index + 1] - kLineEnd.size() - starts_[index]};
  }
  // Lines first to last, the last not included, each followed by CR LF; kCopySlack bytes after
  // them can be read.
  std::string_view WithLineEnds(std::size_t first, std::size_t last) const {
    return {text_.get() + starts_[first], starts_[last] - starts_[first]};
  }
  // The length of the longest line.
  std::size_t Longest() const { return longest_; }

  void Append(std::string_view line);
  void Clear();

  // The reader empties the lines, then adds a line a run of bytes at a time, then ends it. The
  // runs come from where kCopySlack bytes after them can be read.
  void ExtendLine(const char* bytes, std::size_t count) {
    MakeRoom(count);
    CopyPadded(text_.get() + size_, bytes, count);
    size_ += count;
  }
  // It can also add whole lines, each followed by CR LF, as they stand in its block: it notes
  // each line's length, then copies all the noted lines at once from where the first starts.
  void NoteLine(std::size_t length) {
    noted_ += length + kLineEnd.size();
    starts_.push_back(size_ + noted_);
    longest_ = std::max(longest_, length);
  }
  void CopyNotedLines(const char* bytes) {
    MakeRoom(noted_);
    CopyPadded(text_.get() + size_, bytes, noted_);
    size_ += noted_;
    noted_ = 0;
  }
  std::size_t OpenLineLength() const { return size_ - starts_.back(); }
  std::string_view EndLine() {
    std::size_t start = starts_.back();
    std::size_t length = size_ - start;
    longest_ = std::max(longest_, length);
    MakeRoom(kLineEnd.size());
    text_[size_] = '\r';
    text_[size_ + 1] = '\n';
    size_ += kLineEnd.size();
    starts_.push_back(size_);
    return {text_.get() + start, length};
  }

 private:
  static constexpr std::string_view kLineEnd = "\r\n";

  void MakeRoom(std::size_t count) {
    if (size_ + count + kCopySlack > capacity_) Grow(count);
  }
  void Grow(std::size_t count);

  // size_ bytes of text, then room, capacity_ bytes in all; the room is not written until used,
  // so that a large item takes only the memory its text does.
  std::unique_ptr<char[]> text_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  // Where each line starts, and after the last, where the next would: one more than Count, or
  // none before the first Clear, so that making an item allocates nothing.
  std::vector<std::size_t> starts_;
  std::size_t longest_ = 0;
  std::size_t noted_ = 0;  // bytes of noted lines not yet copied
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
