// The file tiding-show shows. Its first bytes are read to tell what it holds, and a reader of it
// then gets them again first, and the rest after them: a pipe serves as well as a disk file.
// A read that meets a fault is noted, so that the message can say the file could not be read.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/read_only_file.h"

namespace tiding::show {

class ShownFile final : public platform::ReadOnlyFile {
 public:
  // `met_a_fault` is set when a read meets a fault.
  ShownFile(std::unique_ptr<platform::File> file, bool& met_a_fault)
      : ReadOnlyFile(std::move(file)), met_a_fault_(met_a_fault) {}

  // Reads until `count` bytes are there or the file ends, and gives them without taking them.
  std::string_view Peek(std::size_t count);

  platform::ReadResult TryRead(std::span<char> buffer) override;

 private:
  std::string peeked_;
  std::size_t peeked_taken_ = 0;
  bool& met_a_fault_;
};

}  // namespace tiding::show
