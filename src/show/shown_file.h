// The file tiding-show shows. Its first bytes are read to tell what it holds, and a reader of it
// then gets them again first, and the rest after them: a pipe serves as well as a disk file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/read_only_file.h"

namespace tiding::show {

class ShownFile final : public platform::ReadOnlyFile {
 public:
  explicit ShownFile(std::unique_ptr<platform::File> file) : ReadOnlyFile(std::move(file)) {}

  // Reads until `count` bytes are there or the file ends, and gives them without taking them.
  std::string_view Peek(std::size_t count);

  platform::ReadResult TryRead(std::span<char> buffer) override;

 private:
  std::string peeked_;
  std::size_t peeked_taken_ = 0;
};

}  // namespace tiding::show
