// Copying short runs of bytes in steps of 32, inline and without a call: a line of the news file
// is about fifty bytes, and a call of memcpy costs as much as the copy. A step may read, and
// write, up to kCopySlack - 1 bytes past the run: the source and the destination must both keep
// that much slack after it, room that can be read and written.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace tiding {

inline constexpr std::size_t kCopySlack = 32;

inline void CopyWithSlack(char* destination, const char* source, std::size_t count) {
  // Most runs are shorter than one step: one copy and one test. An empty run may have no
  // address.
  if (count == 0) return;
  std::memcpy(destination, source, kCopySlack);
  for (std::size_t at = kCopySlack; at < count; at += kCopySlack) {
    std::memcpy(destination + at, source + at, kCopySlack);
  }
}

// A copy of a text of at most Capacity bytes, with slack after it; a longer text is cut to
// Capacity bytes.
template <std::size_t Capacity>
class TextWithSlack {
 public:
  constexpr explicit TextWithSlack(std::string_view text) : size_(std::min(text.size(), Capacity)) {
    for (std::size_t at = 0; at < size_; ++at) bytes_[at] = text[at];
  }
  constexpr std::string_view View() const { return {bytes_.data(), size_}; }

 private:
  std::array<char, Capacity + kCopySlack> bytes_{};
  std::size_t size_;
};

}  // namespace tiding
