// Copying runs of bytes sixteen at a time, inline and without a call: a line of the news file is
// about fifty bytes, and a call of memcpy costs as much as the copy. The copy may read, and
// write, up to kCopySlack - 1 bytes past the run, so the source and the destination must both
// have that much room after it.
#pragma once

#include <cstddef>
#include <cstring>

namespace tiding {

inline constexpr std::size_t kCopySlack = 16;

inline void CopyPadded(char* destination, const char* source, std::size_t count) {
  for (std::size_t at = 0; at < count; at += kCopySlack) {
    std::memcpy(destination + at, source + at, kCopySlack);
  }
}

}  // namespace tiding
