// Finding, in a block of the news file, the bytes that a line cannot simply store: the CR that
// ends a line, a NUL that is dropped, or the 1Ah that ends the file. Every other byte, LF among
// them, is stored as it is, so a line is stored a run of bytes at a time.
//
// A block's stop bytes are marked once, when it is read, one bit a byte; each line then finds
// the next of them in a few instructions. The build chooses one of three ways to mark them:
// sixteen bytes at a time with SSE2, or with the compiler's vectors of bytes, or one byte at a
// time. All give the same marks.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "base/limits.h"

namespace tiding {

// Bit (i % 64) of word (i / 64) is set when byte i of the block is a stop byte.
using StopMarks = std::array<std::uint64_t, kBlockSize / 64>;

// Marks the stop bytes among bytes[0] to bytes[size - 1], size at most kBlockSize; no bit is set
// from size on. Up to 15 bytes after bytes[size - 1] may be read: they must be there, whatever
// they hold.
void MarkStopBytes(const char* bytes, std::size_t size, StopMarks& marks);

// The index of the first stop byte from `from` on, or `size` when there is none.
inline std::size_t NextStopByte(const StopMarks& marks, std::size_t from, std::size_t size) {
  std::size_t word = from / 64;
  if (word >= marks.size()) return size;
  std::uint64_t bits = marks[word] >> (from % 64);
  if (bits != 0) return from + static_cast<std::size_t>(std::countr_zero(bits));
  for (++word; word < marks.size(); ++word) {
    if (marks[word] != 0)
      return word * 64 + static_cast<std::size_t>(std::countr_zero(marks[word]));
  }
  return size;
}

inline constexpr bool IsStopByte(char byte) {
  return byte == '\r' || byte == '\0' || byte == '\x1a';
}

// Clears the marks of the bytes from `size` on.
inline void ClearMarksFrom(std::size_t size, StopMarks& marks) {
  for (std::size_t word = 0; word < marks.size(); ++word) {
    std::size_t first = word * 64;
    if (first >= size) {
      marks[word] = 0;
    } else if (size - first < 64) {
      marks[word] &= (std::uint64_t{1} << (size - first)) - 1;
    }
  }
}

}  // namespace tiding
