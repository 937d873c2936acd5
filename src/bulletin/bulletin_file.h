// A bulletin file: lines of code page 437 bytes, each followed by CR LF, and nothing else. The
// bytes of a line reach the file unchanged, gathered in a 512-byte buffer.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/host.h"

namespace tiding {

class BulletinFile {
 public:
  explicit BulletinFile(platform::Host& host) : host_(host) {}

  // Opens the file for writing, creating it when it is missing. The old bytes of an existing file
  // are cut off when the first buffer is written, at the latest at Close.
  void Create(std::string_view name);
  void WriteLine(std::string_view line);
  void WriteBlankLine() { WriteLine({}); }
  // Writes out the buffer and closes the file; nothing if it is closed.
  void Close();

 private:
  void Put(std::string_view bytes);
  void WriteOut();

  platform::Host& host_;
  std::unique_ptr<platform::File> file_;
  bool cut_ = false;
  std::array<char, 512> buffer_{};
  std::size_t used_ = 0;
};

}  // namespace tiding
