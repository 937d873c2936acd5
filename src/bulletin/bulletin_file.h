// A bulletin file: lines of code page 437 bytes, each followed by CR LF, and nothing else. The
// bytes of a line reach the file unchanged, gathered in a buffer of one block.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "base/limits.h"
#include "base/padded_copy.h"
#include "bulletin/line_builder.h"
#include "platform/host.h"

namespace tiding {

class BulletinFile {
 public:
  explicit BulletinFile(platform::Host& host) : host_(host) {}

  // Opens the file for writing, creating it when it is missing. The old bytes of an existing file
  // are cut off when the first buffer is written, at the latest at Close.
  void Create(std::string_view name);
  // The line's pieces, one after another, then CR LF; `length` is theirs in all.
  void WriteLine(std::span<const LinePiece> pieces, std::size_t length) {
    if (length + kLineEnd.size() > kRoom) return WriteLineInParts(pieces);
    char* end = buffer_.data() + used_;
    for (const LinePiece& piece : pieces) end = CopyPiece(end, piece);
    EndLine(end, length);
  }
  // The same for a line of a few pieces known here, copied without a loop.
  template <typename... Pieces>
  void WriteLineOf(std::size_t length, const Pieces&... pieces) {
    if (length + kLineEnd.size() > kRoom) {
      std::array<LinePiece, sizeof...(Pieces)> all = {pieces...};
      return WriteLineInParts(all);
    }
    char* end = buffer_.data() + used_;
    ((end = CopyPiece(end, pieces)), ...);
    EndLine(end, length);
  }
  void WriteLine(std::string_view line) {
    LinePiece piece(line);
    WriteLine({&piece, 1}, line.size());
  }
  // Bytes as they are, the caller ending its lines with CR LF.
  void Append(std::string_view bytes) {
    if (bytes.size() > kRoom) return Put(bytes);
    std::copy(bytes.begin(), bytes.end(), buffer_.data() + used_);
    Added(bytes.size());
  }
  // Lines of a padded text that each end in CR LF, line k from starts[k] to starts[k + 1], each
  // with the prefix in front. Stops before a line that would be longer than a text, and gives
  // the number of lines written. Kept out of line: made part of the whole run, its loop had no
  // registers left for what it keeps.
  [[gnu::noinline]] std::size_t AppendLines(LinePiece prefix, const char* text,
                                            std::span<const std::uint32_t> starts);
  void WriteBlankLine() { WriteLine(std::string_view()); }
  // Writes out the buffer and closes the file; nothing if it is closed, as it is once a write to
  // it has failed.
  void Close();

 private:
  static constexpr std::string_view kLineEnd = "\r\n";

  static char* CopyPiece(char* end, const LinePiece& piece) {
    return CopyPiece(end, piece.Text, piece.Padded);
  }
  static char* CopyPiece(char* end, std::string_view text, bool padded) {
    if (padded) {
      CopyPadded(end, text.data(), text.size());
    } else {
      std::copy(text.begin(), text.end(), end);
    }
    return end + text.size();
  }

  void EndLine(char* end, std::size_t length) {
    end[0] = '\r';
    end[1] = '\n';
    Added(length + kLineEnd.size());
  }
  // Bytes were copied after the used ones: the blocks they fill are written out.
  void Added(std::size_t count) {
    used_ += count;
    if (used_ - begin_ >= kBlockSize) WriteOutWholeBlocks();
  }
  void WriteOutWholeBlocks();
  // What AppendLines does, a line at a time through Put: from a line longer than the room on,
  // or for a prefix that is not padded or is longer than a step.
  std::size_t AppendLinesOneByOne(LinePiece prefix, const char* text,
                                  std::span<const std::uint32_t> starts);

  // A line longer than the room, written out piece by piece as the buffer fills.
  void WriteLineInParts(std::span<const LinePiece> pieces);
  void Put(std::string_view bytes);
  // Writes out the used bytes.
  void WriteOut();
  void WriteOut(std::string_view bytes);

  platform::Host& host_;
  std::unique_ptr<platform::File> file_;
  bool cut_ = false;
  // The bytes from begin_ to used_ are not written yet, fewer than kBlockSize between calls. A line
  // or a run of lines of at most kRoom bytes is copied whole after them, and the whole blocks then
  // written out: most lines are copied in one step, however the blocks fall. The blocks written
  // move begin_ on through a window of several, and what is left is moved to the front only at
  // the window's end. Then room for padded copies.
  static constexpr std::size_t kRoom = 4 * kBlockSize;
  static constexpr std::size_t kWindow = 16 * kBlockSize;
  std::array<char, kWindow + kBlockSize + kRoom + kCopySlack> buffer_{};
  std::size_t begin_ = 0;
  std::size_t used_ = 0;
};

}  // namespace tiding
