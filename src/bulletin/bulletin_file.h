// A bulletin file: lines of code page 437 bytes, each followed by CR LF, and nothing else. The
// bytes of a line reach the file unchanged, gathered in a buffer of one block.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "base/limits.h"
#include "base/padded_copy.h"
#include "platform/host.h"

namespace tiding {

class BulletinFile {
 public:
  explicit BulletinFile(platform::Host& host) : host_(host) {}

  // Opens the file for writing, creating it when it is missing. The old bytes of an existing file
  // are cut off when the first buffer is written, at the latest at Close.
  void Create(std::string_view name);
  // The line's pieces, one after another, then CR LF.
  void WriteLine(std::span<const std::string_view> pieces) {
    std::size_t length = kLineEnd.size();
    for (std::string_view piece : pieces) length += piece.size();
    if (length >= kBlockSize - used_) return WriteLineFillingTheBuffer(pieces);
    char* end = buffer_.data() + used_;
    for (std::string_view piece : pieces) end = std::copy(piece.begin(), piece.end(), end);
    std::copy(kLineEnd.begin(), kLineEnd.end(), end);
    used_ += length;
  }
  void WriteLine(std::string_view line) { WriteLine({&line, 1}); }
  // Bytes as they are, the caller ending its lines with CR LF; kCopySlack bytes after them must
  // be there to read.
  void AppendPadded(std::string_view bytes) {
    if (bytes.size() >= kBlockSize - used_) return Put(bytes);
    CopyPadded(buffer_.data() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  void WriteBlankLine() { WriteLine(std::string_view()); }
  // Writes out the buffer and closes the file; nothing if it is closed, as it is once a write to
  // it has failed.
  void Close();

 private:
  static constexpr std::string_view kLineEnd = "\r\n";

  // A line that fills the buffer, written out piece by piece as the buffer fills.
  void WriteLineFillingTheBuffer(std::span<const std::string_view> pieces);
  void Put(std::string_view bytes);
  void WriteOut();

  platform::Host& host_;
  std::unique_ptr<platform::File> file_;
  bool cut_ = false;
  // One block, and room after it for padded copies.
  std::array<char, kBlockSize + kCopySlack> buffer_{};
  std::size_t used_ = 0;
};

}  // namespace tiding
