// A bulletin file: lines of code page 437 bytes, each followed by CR LF, and nothing else. The
// bytes of a line reach the file unchanged, gathered in a 512-byte buffer.
#pragma once

#include <array>
#include <cstddef>
#include <algorithm>
#include <memory>
#include <span>
#include <string_view>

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
    for (std::string_view piece : pieces) Put(piece);
    if (buffer_.size() - used_ > 2) {
      buffer_[used_++] = '\r';
      buffer_[used_++] = '\n';
    } else {
      PutFillingTheBuffer("\r\n");
    }
  }
  void WriteLine(std::string_view line) { WriteLine({&line, 1}); }
  void WriteBlankLine() { WriteLine(std::string_view()); }
  // Writes out the buffer and closes the file; nothing if it is closed.
  void Close();

 private:
  void Put(std::string_view bytes) {
    if (bytes.size() < buffer_.size() - used_) {
      std::copy(bytes.begin(), bytes.end(), buffer_.data() + used_);
      used_ += bytes.size();
    } else {
      PutFillingTheBuffer(bytes);
    }
  }
  void PutFillingTheBuffer(std::string_view bytes);
  void WriteOut();

  platform::Host& host_;
  std::unique_ptr<platform::File> file_;
  bool cut_ = false;
  std::array<char, 512> buffer_{};
  std::size_t used_ = 0;
};

}  // namespace tiding
