/*
 * Hands out the bytes a peek read ahead first, then the underlying file's, so a reader misses
 * nothing of the start.
 */
#include "show/shown_file.h"

#include <algorithm>
#include <array>

#include "base/limits.h"

namespace tiding::show {

std::string_view ShownFile::Peek(std::size_t count) {
  std::array<char, kBlockSize> block{};
  // Meanwhile the reads go to the file itself.
  peeked_taken_ = peeked_.size();
  while (peeked_.size() < count) {
    std::size_t got = Read(block, Address::kNone);
    if (got == 0) break;
    // A read may bring more than `count`; all of it is kept and returned.
    peeked_.append(block.data(), got);
    // Kept level with the size, or the next read would return these bytes again.
    peeked_taken_ = peeked_.size();
  }
  peeked_taken_ = 0;
  return peeked_;
}

platform::ReadResult ShownFile::TryRead(std::span<char> buffer) {
  if (peeked_taken_ < peeked_.size()) {
    std::size_t count = std::min(buffer.size(), peeked_.size() - peeked_taken_);
    std::copy_n(peeked_.data() + peeked_taken_, count, buffer.data());
    peeked_taken_ += count;
    return {count, platform::Fault::kNone};
  }
  return Underlying().TryRead(buffer);
}

}  // namespace tiding::show
