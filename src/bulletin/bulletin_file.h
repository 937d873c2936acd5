// A bulletin file: lines of code page 437 bytes, each followed by CR LF, and nothing else. The
// bytes of a line reach the file unchanged, gathered in a buffer that is written out a block at a
// time.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "base/addresses.h"
#include "base/limits.h"
#include "base/slack_copy.h"
#include "bulletin/bulletin_line.h"
#include "news/news_item.h"
#include "platform/host.h"

namespace tiding {

class BulletinFile {
 public:
  explicit BulletinFile(platform::Host& host) : host_(host) {}

  // Opens the file for writing, creating it when it is missing. The old bytes of an existing file
  // are cut off when the first buffer is written, at the latest at Close.
  void Create(std::string_view name);
  // The line's pieces, one after another, then CR LF.
  template <std::size_t Count>
  [[gnu::always_inline]] void WriteLine(const BulletinLine<Count>& line) {
    char* end = Room();
    line.ForEachPiece([&end](const LinePiece& piece) { end = CopyPiece(end, piece); });
    EndLine(end, line.Length);
  }
  // Lines first to last of the item, the last not included, each behind the prefix. Each is a
  // bulletin line, checked before any of its bytes is copied; one too long fails at `where`,
  // after the lines before it. Most lines of a bulletin are written here, so it is kept out of
  // line: made part of the whole run, its loop had no registers left for what it keeps.
  [[gnu::noinline]] void WriteTextLines(LinePiece prefix, const ItemLines& lines, std::size_t first,
                                        std::size_t last, Address where);
  // Writes out the buffer and closes the file; nothing if it is closed, as it is once a write to
  // it has failed.
  void Close();

 private:
  static constexpr std::string_view kLineEnd = "\r\n";

  // The one way into the buffer: a line, at most kRoom bytes and CR LF included, is copied to
  // Room(), and then Added. Slack may be written after it.
  char* Room() { return buffer_.data() + used_; }
  void Added(std::size_t count) {
    used_ += count;
    if (used_ - begin_ >= kBlockSize) WriteOutWholeBlocks();
  }
  void EndLine(char* end, std::size_t length) {
    end[0] = '\r';
    end[1] = '\n';
    Added(length + kLineEnd.size());
  }
  static char* CopyPiece(char* end, const LinePiece& piece) {
    if (piece.HasSlack) {
      CopyWithSlack(end, piece.Text.data(), piece.Text.size());
    } else {
      std::copy(piece.Text.begin(), piece.Text.end(), end);
    }
    return end + piece.Text.size();
  }
  // WriteTextLines with no prefix.
  void WriteTextLinesAsTheyStand(const ItemLines& lines, std::size_t first, std::size_t last);
  void WriteOutWholeBlocks();
  // Writes out the bytes not written yet.
  void WriteOut();
  void WriteOut(std::string_view bytes);

  platform::Host& host_;
  std::unique_ptr<platform::File> file_;
  bool cut_ = false;
  // The bytes from begin_ to used_ are not written yet, fewer than kBlockSize between lines. A
  // whole line is copied after them, and the whole blocks then written out: a line is copied in
  // one step, however the blocks fall. The blocks written move begin_ on through a window of
  // several, and what is left is moved to the front only at the window's end. After the window
  // and a block, room for the longest line, then slack.
  static constexpr std::size_t kRoom = kLongestBulletinLine + kLineEnd.size();
  static constexpr std::size_t kWindow = 16 * kBlockSize;
  std::array<char, kWindow + kBlockSize + kRoom + kCopySlack> buffer_{};
  std::size_t begin_ = 0;
  std::size_t used_ = 0;
};

}  // namespace tiding
