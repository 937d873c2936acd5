// One news item of the news file: its date line, its headline and its body lines, the last of
// which is the end-mark line.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "base/slack_copy.h"

namespace tiding {

// The five bytes that begin the line that ends an item.
inline constexpr std::string_view kEndMark = "/***/";

// An item holds at most this many body lines, its end-mark line included.
inline constexpr std::size_t kMaxBodyLines = 1000;

// The lines before the body: the date line and the headline.
inline constexpr std::size_t kHeadingLines = 2;

// The most lines an item holds.
inline constexpr std::size_t kMostItemLines = kHeadingLines + kMaxBodyLines;

// True when the line's first five bytes are kEndMark, byte for byte; the rest does not matter.
inline bool IsEndMark(std::string_view line) {
  return line.size() >= kEndMark.size() && line[0] == kEndMark[0] &&
         line.substr(0, kEndMark.size()) == kEndMark;
}

// Whether line `line` of an item (0 for the date line), holding `text`, ends the item as the reader
// reads it: the first end-mark line among the body lines does. This is where an item ends for
// tiding, the checker, its mends and their tests alike.
inline bool EndsItem(std::size_t line, std::string_view text) {
  return line >= kHeadingLines && IsEndMark(text);
}

// The lines of an item in file order, kept together in one block of text, each followed by CR LF
// as a bulletin holds it: a writer can take runs of lines whole. The block keeps kCopySlack bytes
// of slack after its text, so that it can be copied from, and into, in steps. There is room for
// kMostItemLines lines and one more, the line beyond them that is read before an item fails.
class ItemLines {
 public:
  std::size_t Count() const { return count_; }
  // Without its CR LF.
  std::string_view operator[](std::size_t index) const {
    return {text_.get() + starts_[index], starts_[index + 1] - kLineEnd.size() - starts_[index]};
  }
  // Lines first to last, the last not included, each followed by CR LF; kCopySlack bytes after
  // them can be read.
  std::string_view WithLineEnds(std::size_t first, std::size_t last) const {
    return {text_.get() + starts_[first], starts_[last] - starts_[first]};
  }
  // The text of the lines, each followed by CR LF, kCopySlack bytes after it that can be read.
  const char* Text() const { return text_.get(); }
  // Where a line starts in the text; at Count(), where the next would.
  std::size_t Start(std::size_t line) const { return starts_[line]; }
  // Where lines first to last start in the text, the last not included, and where the one
  // before it ends.
  std::span<const std::uint32_t> Starts(std::size_t first, std::size_t last) const {
    return std::span(starts_).subspan(first, last - first + 1);
  }

  // Adds a whole line, for tests and tools; the item must have room for it.
  void Append(std::string_view line);
  void Clear() {
    count_ = 0;
    open_line_ = 0;
  }

  // The reader adds a line a run of bytes at a time, then ends it. The runs come from where
  // kCopySlack bytes after them can be read.
  void ExtendLine(const char* bytes, std::size_t count) {
    MakeRoom(count);
    CopyWithSlack(text_.get() + Size() + open_line_, bytes, count);
    open_line_ += count;
  }
  std::size_t OpenLineLength() const { return open_line_; }
  const char* OpenLine() const { return text_.get() + Size(); }
  std::string_view EndLine() {
    std::size_t start = Size();
    std::size_t length = open_line_;
    MakeRoom(length + kLineEnd.size());
    text_[start + length] = '\r';
    text_[start + length + 1] = '\n';
    open_line_ = 0;
    starts_[++count_] = static_cast<std::uint32_t>(start + length + kLineEnd.size());
    return {text_.get() + start, length};
  }
  // It can also add whole lines as they stand in its block, each followed by CR LF: it writes
  // where each ends, after its CR LF, counted from the start of the text, to StartsAfterTheLast()
  // [0], [1] and on, then adds them with AddWholeLines from where the first starts.
  std::uint32_t* StartsAfterTheLast() { return &starts_[count_ + 1]; }
  void AddWholeLines(const char* bytes, std::size_t count) {
    if (count == 0) return;
    std::size_t size = Size();
    std::size_t added = starts_[count_ + count] - size;
    MakeRoom(added);
    std::copy_n(bytes, added, text_.get() + size);  // a long run: memcpy is fastest
    count_ += count;
  }
  // The bytes of the ended lines.
  std::size_t Size() const { return starts_[count_]; }

 private:
  static constexpr std::string_view kLineEnd = "\r\n";

  // Room for `count` more bytes after the ended lines and the open one.
  void MakeRoom(std::size_t count) {
    if (Size() + open_line_ + count + kCopySlack > capacity_) Grow(count);
  }
  void Grow(std::size_t count);

  // The text, then room, capacity_ bytes in all; the room is not written until used, so that a
  // large item takes only the memory its text does. An item holds at most 1,003 lines of at most
  // 32,767 bytes: its offsets fit in 32 bits.
  std::unique_ptr<char[]> text_;
  std::size_t capacity_ = 0;
  std::size_t count_ = 0;
  // Where each line starts, and after the last, where the next would.
  std::array<std::uint32_t, kMostItemLines + 2> starts_{};
  std::size_t open_line_ = 0;  // the bytes of the line being extended
};

// One record serves the whole run: the reader fills it, the writer writes it, and the driver
// empties it before the next item, keeping its memory for the next one.
struct NewsItem {
  // The date line, the headline, then the body lines, the end-mark line last.
  ItemLines Lines;

  // Empty while the item has no such line.
  std::string_view DateLine() const { return Lines.Count() > 0 ? Lines[0] : std::string_view(); }
  std::string_view Headline() const { return Lines.Count() > 1 ? Lines[1] : std::string_view(); }
  std::size_t BodyLineCount() const {
    return Lines.Count() > kHeadingLines ? Lines.Count() - kHeadingLines : 0;
  }
  // Index 0 is the first body line.
  std::string_view BodyLine(std::size_t index) const { return Lines[kHeadingLines + index]; }

  void Clear() { Lines.Clear(); }
};

}  // namespace tiding
