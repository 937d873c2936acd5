// Reads the news file TIDING.TXT one item at a time.
//
// The line rules are stated once, in ReadLineByTheRules. The file is read in blocks of 512 bytes,
// with one byte of look-ahead, and never asked for its size, so a pipe or a FIFO serves as well
// as a disk file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "base/failure.h"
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

// Where an item breaks a rule of the news file, the reader tells its reporter, as LevelDB's log
// reader does. Without one, as in tiding, the stop fails at once, with nothing read after the
// failing line. A reporter that returns has the reader read on to the item's end by the same
// rules: a line past the longest is counted, not stored, and each further stop is reported too.
class ReadingReporter {
 public:
  // The item breaks a rule: the failure tiding stops with there. For a line too long, the cause's
  // Length is the whole line's, once it has been read.
  virtual void Stopped(const Failure& failure) = 0;
  // Past the first stop, the bytes of each line read on, as the rules keep them, a run at a time,
  // and each line's end; the item keeps the lines read before the stop.
  virtual void ReadOn(std::string_view bytes) = 0;
  virtual void LineEnded() = 0;

 protected:
  ~ReadingReporter() = default;
};

class NewsReader {
 public:
  explicit NewsReader(platform::Host& host, ReadingReporter* reporter = nullptr)
      : host_(host), reporter_(reporter) {}

  void Open(std::string_view name = kNewsFileName);
  // True when nothing more can be read; consumes nothing.
  bool AtEnd() {
    char byte = 0;
    if (!TakeByte(byte)) return true;
    PutBack();
    return false;
  }
  // Reads the next whole item into `item`, which is emptied first, and returns true. A file that
  // ends before the item's end-mark line fails, as does a line too long or too many lines, unless
  // the reporter takes the stop: the reading then goes on to the item's end and returns false.
  bool ReadItem(NewsItem& item);
  // Closes the file if it is open.
  void Close();

 private:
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
  // The item's lines, to its end or to the first stop; false at a stop.
  bool ReadItemLines(NewsItem& item);
  // The reporter's side, away from the item's own reading: a stop reported at tiding's address
  // for it (out of memory for the item's text, where the cause is none of the reader's own), and
  // the rest of the item read on from line `line`.
  [[gnu::cold]] void Stop(FailureCause cause);
  // A line too long, `length` bytes of it so far (none before it was): fails without a reporter,
  // else hands the reporter the bytes and returns the length with them.
  [[gnu::cold]] std::size_t ReadOnLongLine(const ItemLines& lines, std::size_t line,
                                           std::size_t length, std::string_view bytes);
  [[gnu::cold]] void ReadOnFromLine(std::size_t line, bool too_many_reported);

  platform::Host& host_;
  ReadingReporter* reporter_;
  std::unique_ptr<platform::File> file_;
  // With room after the block, for the scans and the copies in steps; the byte after the block is
  // a NUL, before the first read too.
  std::array<char, kBlockSize + kCopySlack> block_{};
  std::size_t block_size_ = 0;
  std::size_t position_ = 0;
  ControlMarks control_marks_{1};  // of the block: at first, of an empty one
  bool ended_ = false;             // set at the physical end or at a 1Ah byte, and never cleared
  bool stopped_ = false;           // a stop of the item being read was reported
};

}  // namespace tiding
