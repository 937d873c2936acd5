// Reads the news file TIDING.TXT one item at a time.
//
// The line rules are stated once, in ReadLineByTheRules. The file is read in blocks of 512 bytes,
// with one byte of look-ahead, and never asked for its size, so a pipe or a FIFO serves as well
// as a disk file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "base/limits.h"
#include "base/slack_copy.h"
#include "news/line_bytes.h"
#include "news/news_item.h"
#include "news/stop_byte_scan.h"
#include "platform/host.h"

namespace tiding {

inline constexpr std::string_view kNewsFileName = "TIDING.TXT";

// The longest line a news file may hold, in bytes: the reader gathers a line with one byte of its
// own, and the whole must be a text.
inline constexpr std::size_t kLongestNewsLine = kLongestText - 1;

class NewsReader {
 public:
  explicit NewsReader(platform::Host& host) : host_(host) {}

  void Open(std::string_view name = kNewsFileName);
  // True when nothing more can be read; consumes nothing.
  bool AtEnd() {
    char byte = 0;
    if (!TakeByte(byte)) return true;
    PutBack();
    return false;
  }
  // Reads the next whole item into `item`, which is emptied first. A file that ends before the
  // item's end-mark line fails. The item records where its lines begin in the file, the line
  // being read when a failure stops the reading included.
  void ReadItem(NewsItem& item);
  // Closes the file if it is open.
  void Close();

  // For a program that reads on where ReadItem failed: reads one line by the same rules, however
  // long it is, and hands its bytes to `take` a run at a time. Only where AtEnd is false.
  void ReadLine(const std::function<void(std::string_view)>& take);

 private:
  std::uint64_t Offset() const { return block_offset_ + position_; }
  bool TakeByte(char& byte) {
    if (ended_) return false;
    if (position_ == block_size_ && !ReadBlock()) return false;
    if (block_[position_] == kEndOfFileByte) {
      ended_ = true;
      return false;
    }
    byte = block_[position_++];
    return true;
  }
  // The byte just taken becomes the next byte taken again.
  void PutBack() { --position_; }
  // Reads the next block; at the end of the file, sets the end state.
  bool ReadBlock();
  // Where the next CR, NUL or 1Ah byte of the block is, from the current byte on.
  std::size_t NextStopByte() const {
    return tiding::NextStopByte(control_marks_, block_.data(), block_size_, position_);
  }

  // The fast path: the item's lines that need none of the rules, in one pass over the block; true
  // when the end-mark line was among them.
  bool ReadPlainLines(ItemLines& lines);
  struct PlainLines {
    std::size_t Count;
    bool EndMark;
  };
  // Finds those lines from the current byte on, and writes where each ends in the item's text,
  // after its CR LF, to `ends`. Most lines are found here, so it is kept a small function of its
  // own: made part of the whole run by the optimiser, its loop had no registers left for what it
  // keeps.
  [[gnu::noinline]] PlainLines FindPlainLines(std::uint32_t* ends, std::size_t text_size,
                                              std::size_t lines_before);
  // The line rules: reads the rest of a line, from the current byte on, giving each run of its
  // bytes to `store(bytes, count)`.
  template <typename Store>
  void ReadLineByTheRules(Store&& store);

  platform::Host& host_;
  std::unique_ptr<platform::File> file_;
  // With room after the block, for the scans and the copies in steps; the byte after the block is
  // a NUL, before the first read too.
  std::array<char, kBlockSize + kCopySlack> block_{};
  std::size_t block_size_ = 0;
  std::size_t position_ = 0;
  std::uint64_t block_offset_ = 0;  // where the block starts in the file
  ControlMarks control_marks_{1};   // of the block: at first, of an empty one
  bool ended_ = false;              // set at the physical end or at a 1Ah byte, and never cleared
};

}  // namespace tiding
