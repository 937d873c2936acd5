// Reads the news file TIDING.TXT one item at a time.
//
// A line ends at CR or at CR LF; an LF alone is text, and so is a CR that comes right after an LF
// of the text. NUL bytes are dropped. The file ends at its physical end or at its first 1Ah byte,
// and nothing after that byte is read. The file is read in blocks of 512 bytes, with one byte of
// look-ahead, and never asked for its size, so a pipe or a FIFO serves as well as a disk file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "base/limits.h"
#include "base/padded_copy.h"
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
  // item's end-mark line fails.
  void ReadItem(NewsItem& item);
  // Closes the file if it is open.
  void Close();

  // For a program that points at lines of the file: from now on, the offset in the file of the
  // first byte of every line read is appended to `starts` (nothing when it is null).
  void RecordLineStarts(std::vector<std::uint64_t>* starts) { line_starts_ = starts; }
  // For a program that reads on where ReadItem failed: reads one line by the same rules, however
  // long it is, and hands its bytes to `take` a run at a time. At the end of the file it fails
  // as ReadItem does there.
  void ReadLine(const std::function<void(std::string_view)>& take);

 private:
  std::uint64_t Offset() const { return block_offset_ + position_; }
  bool TakeByte(char& byte) {
    if (ended_) return false;
    if (position_ == block_size_ && !ReadBlock()) return false;
    if (block_[position_] == '\x1a') {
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
  // Reads the item's lines that stand whole in the block, each with its CR LF and nothing to drop,
  // into `lines` as they are; true when the end-mark line was among them.
  bool ReadWholeLines(ItemLines& lines);
  struct WholeLines {
    std::size_t Count;
    bool EndMark;
  };
  // Finds those lines from the current byte on, and writes where each ends in the item, after its
  // CR LF, to `ends`: a byte of the block stands at item_offset + its index in the item. Most
  // lines are found here, so it is kept a small function of its own: made part of the whole run
  // by the optimiser, its loop had no registers left for what it keeps.
  [[gnu::noinline]] WholeLines FindWholeLines(std::uint32_t* ends, std::size_t item_offset,
                                              std::size_t lines_before);
  // The line rules for any other line: `store(bytes, count)` takes each run of the line's bytes.
  template <typename Store>
  void ReadLineWith(Store&& store);
  // The same rules for the rest of a line whose first bytes are stored, the last not an LF.
  template <typename Store>
  void ContinueLineWith(Store&& store);
  // Reads the line that runs past the block's end, when its part in the block is all text that
  // does not end in LF; false, having read nothing, for any other.
  template <typename Store>
  bool ReadLineAcrossBlocks(Store&& store);

  platform::Host& host_;
  std::unique_ptr<platform::File> file_;
  // With room after the block, for the scans and padded copies; the byte after the block is a
  // NUL, before the first read too.
  std::array<char, kBlockSize + kCopySlack> block_{};
  std::size_t block_size_ = 0;
  std::size_t position_ = 0;
  std::uint64_t block_offset_ = 0;  // where the block starts in the file
  ControlMarks control_marks_{1};   // of the block: at first, of an empty one
  std::vector<std::uint64_t>* line_starts_ = nullptr;
  bool ended_ = false;  // set at the physical end or at a 1Ah byte, and never cleared
};

}  // namespace tiding
